#pragma once
// The game's own stencil clipping node: its children show only where its stencil draws
// (inverted: only where it does not), and below an alpha threshold only the stencil's
// pixels above that threshold count, so a picture's shape can cut out a widget. Each
// nesting level takes its own stencil bit from the levels the engine's clipping nodes
// use, so the two kinds nest inside each other freely.

#include "engine/base/Object.h"
#include "engine/scene/Node.h"

namespace eng {
class ShaderProgram;
}

class ClippingNodeAlpha : public eng::Node {
public:
    static ClippingNodeAlpha* create();                      // no stencil yet
    static ClippingNodeAlpha* create(eng::Node* stencil);    // null when init fails
    ~ClippingNodeAlpha() override;

    virtual bool init();
    virtual bool init(eng::Node* stencil);

    // Not a child: drawn in this node's space into the stencil only, never to the screen.
    // It follows this node on and off the stage. Null (or a hidden stencil) shows nothing,
    // or everything when inverted.
    eng::Node* getStencil() const { return stencil_.get(); }
    void setStencil(eng::Node* stencil);
    // 1 counts every pixel the stencil draws; below 1, pixels at or below it do not count.
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold);
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void onEnter() override;
    void onEnterTransitionFinished() override;
    void onExitTransitionStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(eng::VisitContext& ctx) override;

private:
    void drawStencil(eng::VisitContext& ctx);

    eng::Retained<eng::Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
    eng::Retained<eng::ShaderProgram> alphaTest_;
    bool warnedNoStencil_ = false;
    bool warnedNesting_ = false;
};

// Gives a node and every node below it the same program (null: the standard one).
void setProgramRecursively(eng::Node* node, eng::ShaderProgram* program);
