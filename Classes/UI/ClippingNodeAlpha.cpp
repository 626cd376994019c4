/*
 * Clips children by stencil bits: visit takes a nesting level, resets that level's bit, has
 * drawStencil draw the shape into it, then draws the children where the bit and those of all outer
 * levels are set. The stencil node is held outside the child list, so the stage callbacks are
 * passed on to it by hand. With an alpha threshold below 1, the stencil's subtree borrows an alpha
 * test program for the one draw. Where no stencil bit is to be had, the children are drawn
 * unclipped.
 */
#include "UI/ClippingNodeAlpha.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/draw/ClippingNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"

namespace {

using ProgramList = std::vector<std::pair<eng::Node*, eng::Retained<eng::ShaderProgram>>>;

// Keeps a counted reference to each program, so that swapping it out on the node cannot free it
// before it is put back. The nodes are plain pointers: the stencil's tree must stay unchanged
// until the restore.
void rememberPrograms(eng::Node* node, ProgramList& saved) {
    saved.emplace_back(node, node->program());
    for (eng::Node* c : node->children()) rememberPrograms(c, saved);
}

} // namespace

void setProgramRecursively(eng::Node* node, eng::ShaderProgram* program) {
    if (!node) return;
    node->setProgram(program);
    for (eng::Node* c : node->children()) setProgramRecursively(c, program);
}

ClippingNodeAlpha* ClippingNodeAlpha::create() {
    auto* node = new ClippingNodeAlpha();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

ClippingNodeAlpha* ClippingNodeAlpha::create(eng::Node* stencil) {
    auto* node = new ClippingNodeAlpha();
    if (!node->init(stencil)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

ClippingNodeAlpha::~ClippingNodeAlpha() = default;

bool ClippingNodeAlpha::init() { return init(nullptr); }

bool ClippingNodeAlpha::init(eng::Node* stencil) {
    setStencil(stencil);
    alphaThreshold_ = 1;
    inverted_ = false;
    return true;
}

void ClippingNodeAlpha::setStencil(eng::Node* stencil) {
    if (stencil == stencil_.get()) return;
    // Holds the old stencil past the assignment below, which drops the member's reference; its
    // exit calls still need it alive.
    eng::Retained<eng::Node> old = stencil_;
    stencil_ = stencil;
    // Off the stage there is nothing to balance: onEnter will start whichever stencil is set by
    // then.
    if (!isRunning()) return;
    if (old) {
        old->onExitTransitionStart();
        old->onExit();
    }
    if (stencil_) {
        stencil_->onEnter();
        stencil_->onEnterTransitionFinished();
    }
}

void ClippingNodeAlpha::setAlphaThreshold(float threshold) {
    alphaThreshold_ = threshold;
    // At 1 or more drawStencil leaves the programs alone, so none is made; one made earlier stays
    // for a later lower threshold.
    if (threshold >= 1) return;
    if (alphaTest_) alphaTest_->setAlphaThreshold(threshold);
    else alphaTest_ = eng::ShaderProgram::createAlphaTest(threshold);
}

void ClippingNodeAlpha::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNodeAlpha::onEnterTransitionFinished() {
    Node::onEnterTransitionFinished();
    if (stencil_) stencil_->onEnterTransitionFinished();
}

void ClippingNodeAlpha::onExitTransitionStart() {
    // Leaving mirrors entering: the stencil goes first here, while on entering this node goes
    // first.
    if (stencil_) stencil_->onExitTransitionStart();
    Node::onExitTransitionStart();
}

void ClippingNodeAlpha::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNodeAlpha::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNodeAlpha::visit(eng::VisitContext& ctx) {
    if (!isVisible()) return;
    eng::Renderer* r = ctx.renderer;
    if (!r) {
        Node::visit(ctx);   // headless: nothing is drawn, the walk still runs
        return;
    }
    const int bits = r->stencilBits();
    if (bits <= 0) {
        if (!warnedNoStencil_) {
            warnedNoStencil_ = true;
            eng::log("Stencil buffer is not enabled.");
        }
        Node::visit(ctx);
        return;
    }
    if (!stencil_ || !stencil_->isVisible()) {
        // An empty shape clips everything away; inverted, it clips nothing (outer clips still hold).
        if (inverted_) Node::visit(ctx);
        return;
    }
    // Each level taken must be given back once. The failing path below returns before Restore
    // exists, so it gives nothing back.
    const int level = eng::ClippingNode::enterLevel(bits);
    if (level < 0) {
        if (!warnedNesting_) {
            warnedNesting_ = true;
            eng::log("Nesting more than %d stencils is not supported. Everything will be drawn without stencil "
                     "for this node and its childs.",
                     bits);
        }
        Node::visit(ctx);
        return;
    }

    // Gives the level back and restores the outer state even if a draw below throws.
    struct Restore {
        eng::Renderer* r;
        eng::StencilState saved;
        ~Restore() {
            r->setDepthWriteMask(true);
            r->setStencilState(saved);
            eng::ClippingNode::leaveLevel();
        }
    } restore{r, r->stencilState()};

    const unsigned m = 1u << level;
    // At level 2, m is 4 and upToHere is 7, the bits of levels 0, 1 and 2. The children then pass
    // only where the stencil value masked with 7 equals 7.
    const unsigned upToHere = m | (m - 1);

    // Reset this level's bit everywhere: 1 when inverted (the shape will clear it), else 0.
    eng::StencilState s;
    s.enabled = true;
    s.writeMask = m;
    // The write mask limits the clear to this level's bit, so all ones here leaves the outer
    // levels' bits as they were.
    s.clearValue = inverted_ ? ~0 : 0;
    r->setStencilState(s);
    r->clearStencil();

    // Draw the shape into the bit only: every fragment fails, and failing writes the bit.
    r->setDepthWriteMask(false);
    s.func = eng::StencilFunc::Never;
    // Replace writes the reference under the write mask, which sets just this bit.
    s.ref = static_cast<int>(m);
    s.valueMask = m;
    s.fail = inverted_ ? eng::StencilOp::Zero : eng::StencilOp::Replace;
    s.depthFail = eng::StencilOp::Keep;
    s.pass = eng::StencilOp::Keep;
    r->setStencilState(s);
    drawStencil(ctx);
    r->setDepthWriteMask(true);

    // The children show where this bit and every outer level's bit are set.
    s.func = eng::StencilFunc::Equal;
    s.ref = static_cast<int>(upToHere);
    s.valueMask = upToHere;
    s.fail = eng::StencilOp::Keep;
    r->setStencilState(s);
    Node::visit(ctx);
}

void ClippingNodeAlpha::drawStencil(eng::VisitContext& ctx) {
    const eng::Affine parentWorld = ctx.world;
    // The stencil is no child, so this node's transform has to be applied here before its visit,
    // as Node::visit is not run for it.
    ctx.world = parentWorld * nodeToParentTransform();
    ProgramList saved;
    const bool alphaTest = alphaThreshold_ < 1 && alphaTest_;
    if (alphaTest) {
        rememberPrograms(stencil_.get(), saved);
        setProgramRecursively(stencil_.get(), alphaTest_.get());
    }
    stencil_->visit(ctx);
    // The list is empty when no alpha test ran, which makes this a no-op.
    for (auto& p : saved) p.first->setProgram(p.second.get());
    ctx.world = parentWorld;
}
