/*
 * Clips page content with a rectangular stencil made at initialisation, then swaps in a second
 * stencil on entering the stage if the layer's grandparent is the status bar's node. Both stencils
 * come from filledBox and differ in where the rectangle lies. A page that put another kind of node
 * in the container's place keeps it as it is, because the entry step goes on only with a
 * ClippingNodeAlpha.
 */
#include "UI/CropLayer.h"

#include "UI/ClippingNodeAlpha.h"
#include "UI/StatusbarLink.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/draw/DrawNode.h"

namespace {

// The frame's inner edge sits this far right of the content box's.
constexpr float kContentBoxInset = 6;

// The corners must follow one another around the edge. Fill and border have zero alpha, so the box
// adds no colour of its own.
eng::DrawNode* filledBox(const eng::Vec2 (&corners)[4]) {
    eng::DrawNode* d = eng::DrawNode::create();
    const eng::Color4F clear(0, 0, 0, 0);
    d->drawPolygon(corners, 4, clear, 1, clear);
    return d;
}

} // namespace

bool CropLayer::init() {
    const eng::Director& director = eng::Director::instance();
    const eng::Size frame = director.frameSize();
    const eng::Size win = director.winSize();
    smallFrame = frame.height == 480;
    winHeight960 = win.height == 960;
    winHeight1024 = win.height == 1024;
    doubleFrame = frame.height == 2048;

    // Everything is laid out in design units, which do not depend on the frame's pixels.
    if (winHeight960) {
        layoutTop = 44, layoutShift = 150, layoutWidth = 550, layoutHeight = 663;
    } else if (winHeight1024) {
        layoutTop = 108, layoutShift = 215, layoutWidth = 550, layoutHeight = 663;
    } else {
        layoutTop = 44, layoutShift = 327, layoutWidth = 550, layoutHeight = 663;
    }

    ClippingNodeAlpha* clip = ClippingNodeAlpha::create();
    if (!clip) return false;
    clip->setContentSize(eng::Size(kContainerWidth, kContainerHeight));
    // This first stencil mostly hangs below the clip's origin: x runs from 40 to 588 and y from
    // -658 to 10.
    const float left = 40, top = 10, right = 40 + kContainerWidth - 2, bottom = 10 - kContainerHeight;
    const eng::Vec2 corners[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    clip->setStencil(filledBox(corners));
    clip->setInverted(false);
    replacePageContainer(clip);
    return true;
}

void CropLayer::replacePageContainer(eng::Node* node) {
    // Passing the current container again has to stop here, or the next step would remove it with
    // cleanup before adding it back.
    if (!node || node == pageContainer_) return;
    if (pageContainer_) removeChild(pageContainer_, true);
    pageContainer_ = node;
    addChild(node, kContainerZ);
}

void CropLayer::onEnter() {
    Layer::onEnter();
    eng::Node* p = parent();
    eng::Node* grandparent = p ? p->parent() : nullptr;
    auto* clip = dynamic_cast<ClippingNodeAlpha*>(pageContainer_);
    if (!grandparent || !clip) return;
    StatusbarLink* statusbar = StatusbarLink::current();
    if (!statusbar || statusbar->statusbarNode() != grandparent) return;
    eng::Node* box = statusbar->contentBox();
    if (!box) return;
    eng::log("CropLayer Parent: %p", static_cast<void*>(p));
    eng::log("ContentBox: %p", static_cast<void*>(box));

    eng::Vec2 corner = box->parent() ? box->parent()->convertToWorldSpace(box->position()) : box->position();
    const eng::Size boxSize = box->contentSize();
    // A node's position is where its anchor sits, so the anchor's share of the size is taken off
    // to reach the lower left corner. A 600 by 700 box anchored in its middle at (320, 480) starts
    // at (20, 130).
    corner -= eng::Vec2(box->anchorPoint().x * boxSize.width, box->anchorPoint().y * boxSize.height);
    const eng::Vec2 at = clip->convertToNodeSpace(corner) + eng::Vec2(kContentBoxInset, 0);

    const eng::Size s = clip->contentSize();
    const eng::Vec2 corners[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
    eng::DrawNode* stencil = filledBox(corners);
    stencil->setPosition(at);
    clip->setStencil(stencil);
}
