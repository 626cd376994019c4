#pragma once
// Shows its children only where its stencil draws (inverted: only where it does not).
// The stencil is any node tree, drawn into the renderer's stencil buffer and never to the
// screen. Each nesting level owns one stencil bit, and the renderer's stencil state is
// saved and restored around the node, so an outer clip still holds after an inner one.
// Without stencil bits it says so once ("Stencil buffer is not enabled.") and draws its
// children unclipped.

#include "engine/base/Object.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Node.h"

namespace eng {

class Renderer;
class ShaderProgram;

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    // Not a child: it is drawn in this node's space but only into the stencil. It takes
    // part in this node's stage hooks, so its actions run. Null (or an invisible stencil)
    // clips everything away, or nothing when inverted.
    void setStencil(Node* stencil);
    Node* stencil() const { return stencil_.get(); }
    // 1 (the default) counts every fragment the stencil draws. Below 1 the stencil draws
    // with the alpha-test program, and fragments with alpha at or below it do not count.
    void setAlphaThreshold(float threshold);
    float alphaThreshold() const { return threshold_; }
    void setInverted(bool on) { inverted_ = on; }
    bool isInverted() const { return inverted_; }

    void onEnter() override;
    void onEnterTransitionFinished() override;
    void onExitTransitionStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(VisitContext& ctx) override;

    // The stencil levels in use. Any other node that clips on the stencil takes its bit
    // (1 << level) from here, so nested clippers of different kinds never share a bit.
    // enterLevel gives -1, taking nothing, when every bit of `stencilBits` is in use.
    static int enterLevel(int stencilBits);
    static void leaveLevel();
    static int levelsInUse();

    // The three stencil states of one level: clearing its bit, drawing the stencil shape
    // into it, and drawing the content where it and every outer level's bit are set.
    static StencilState clearState(int level, bool inverted);
    static StencilState maskState(int level, bool inverted);
    static StencilState contentState(int level);

private:
    ClippingNode() = default;

    Retained<Node> stencil_;
    float threshold_ = 1;
    bool inverted_ = false;
    Retained<ShaderProgram> alphaTest_;
    bool warnedNoStencil_ = false;
    bool warnedDepth_ = false;
};

} // namespace eng
