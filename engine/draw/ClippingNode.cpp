/*
 * Clips a node's children by drawing a stencil tree into one bit of the stencil buffer, then
 * testing that bit while the children draw. visit() takes a level, clears its bit, draws the
 * stencil, and switches to the content test before Node::visit(). The level counter is shared by
 * all clippers, so nested ones get different bits. Stage hooks are forwarded to the stencil by
 * hand because it is not a child.
 */
#include "engine/draw/ClippingNode.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

namespace {

int gLevels = 0;   // clip levels open in the visit under way (main thread)

// Gives a tree a program for one draw and hands back what it had.
void swapPrograms(Node* node, ShaderProgram* program, std::vector<std::pair<Node*, Retained<ShaderProgram>>>& saved) {
    // Parents are saved before their children, and the Retained keeps the old program alive while
    // the node holds the other one.
    saved.emplace_back(node, node->program());
    node->setProgram(program);
    for (Node* c : node->children()) swapPrograms(c, program, saved);
}

} // namespace

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* c = new ClippingNode();
    c->autorelease();
    c->setStencil(stencil);
    return c;
}

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    // Keeps the old stencil alive for the exit hooks after stencil_ lets go of it.
    Retained<Node> old = stencil_;
    stencil_ = stencil;
    // A stencil swapped on a running node has missed this node's hooks, so both trees are brought
    // in step here.
    if (isRunning()) {
        if (old) {
            old->onExitTransitionStart();
            old->onExit();
        }
        if (stencil_) {
            stencil_->onEnter();
            stencil_->onEnterTransitionFinished();
        }
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    threshold_ = threshold;
    // At 1 or above any existing program stays for later reuse; visit() checks the threshold
    // before using it.
    if (threshold_ < 1) {
        if (!alphaTest_) alphaTest_ = ShaderProgram::createAlphaTest(threshold_);
        else alphaTest_->setAlphaThreshold(threshold_);
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // Entering runs this node first and the stencil second; the exit hooks reverse that order.
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionFinished() {
    Node::onEnterTransitionFinished();
    if (stencil_) stencil_->onEnterTransitionFinished();
}

void ClippingNode::onExitTransitionStart() {
    if (stencil_) stencil_->onExitTransitionStart();
    Node::onExitTransitionStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

int ClippingNode::enterLevel(int stencilBits) {
    // With 8 bits the levels are 0 to 7, and a ninth nested clip gets -1. Only a successful call
    // may be paired with leaveLevel().
    if (gLevels >= stencilBits) return -1;
    return gLevels++;
}

void ClippingNode::leaveLevel() {
    ENG_ASSERT(gLevels > 0, "ClippingNode::leaveLevel without enterLevel");
    if (gLevels > 0) --gLevels;
}

int ClippingNode::levelsInUse() { return gLevels; }

StencilState ClippingNode::clearState(int level, bool inverted) {
    StencilState s;
    s.enabled = true;
    // Limits writes to this level's bit, so outer clips keep theirs. Level 2 has mask 4 and clears
    // to 0, or to 4 when inverted.
    s.writeMask = 1u << level;
    s.clearValue = inverted ? static_cast<int>(1u << level) : 0;
    return s;
}

StencilState ClippingNode::maskState(int level, bool inverted) {
    // Every stencil fragment fails the test, so none reaches the colour buffer, and the
    // fail operation marks the bit (or, inverted, unmarks it).
    StencilState s;
    s.enabled = true;
    s.writeMask = 1u << level;
    s.func = StencilFunc::Never;
    // The comparison ignores this value, but Replace writes it, so it must contain the level's
    // bit.
    s.ref = static_cast<int>(1u << level);
    s.valueMask = 1u << level;
    s.fail = inverted ? StencilOp::Zero : StencilOp::Replace;
    return s;
}

StencilState ClippingNode::contentState(int level) {
    // Sets the bits of this level and all outer ones: level 2 gives 7, so a pixel passes only if
    // bits 0, 1 and 2 are all set.
    const unsigned upToHere = (1u << (level + 1)) - 1;
    StencilState s;
    s.enabled = true;
    // Content only tests the stencil; writing could spoil the mask for siblings drawn later.
    s.writeMask = 0;
    s.func = StencilFunc::Equal;
    s.ref = static_cast<int>(upToHere);
    s.valueMask = upToHere;
    return s;
}

void ClippingNode::visit(VisitContext& ctx) {
    if (!isVisible()) return;
    Renderer* r = ctx.renderer;
    // A missing renderer counts as having no stencil bits.
    const int bits = r ? r->stencilBits() : 0;
    if (bits <= 0) {
        if (!warnedNoStencil_) {
            warnedNoStencil_ = true;
            log("Stencil buffer is not enabled.");
        }
        Node::visit(ctx);
        return;
    }
    const int level = enterLevel(bits);
    if (level < 0) {
        // The flag belongs to this node, so the message appears once per node, not every frame.
        if (!warnedDepth_) {
            warnedDepth_ = true;
            log("ClippingNode: more than %d clips nested; this one and its children draw unclipped", bits);
        }
        Node::visit(ctx);
        return;
    }

    // Restores the outer state and frees the level even if a draw below throws.
    struct Restore {
        Renderer* r;
        StencilState saved;
        ~Restore() {
            // The outer state returns before the level is freed for the next clipper.
            r->setStencilState(saved);
            leaveLevel();
        }
    } restore{r, r->stencilState()};

    r->setStencilState(clearState(level, inverted_));
    r->clearStencil();

    r->setStencilState(maskState(level, inverted_));
    // If this is skipped the bit keeps its cleared value: 0 hides all content, while 1, when
    // inverted, lets it all through.
    if (stencil_ && stencil_->isVisible()) {
        const Affine parentWorld = ctx.world;
        // The stencil lives in this node's space, so its parent transform is this node's world.
        ctx.world = parentWorld * nodeToParentTransform();
        std::vector<std::pair<Node*, Retained<ShaderProgram>>> programs;
        if (threshold_ < 1 && alphaTest_) swapPrograms(stencil_.get(), alphaTest_.get(), programs);
        stencil_->visit(ctx);
        // Puts the saved programs back, so the swap lasts for this draw only.
        for (auto& p : programs) p.first->setProgram(p.second.get());
        // Node::visit() below must start from the parent's world, as it does on the unclipped
        // paths.
        ctx.world = parentWorld;
    }

    r->setStencilState(contentState(level));
    Node::visit(ctx);
}

} // namespace eng
