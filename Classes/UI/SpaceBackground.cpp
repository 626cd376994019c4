/*
 * Builds the layered backdrop and lets it follow the phone's tilt. onTilt only stores the latest
 * reading; update then eases the parallax node, and the status bar if there is one, towards the
 * matching offset.
 */
#include "UI/SpaceBackground.h"

#include "UI/Statusbar.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/render/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/sprite/Sprite.h"

namespace {

// Not an owning reference: onExit and the destructor clear it, but only while it still points to
// the layer that is going, so a newer backdrop stays registered.
SpaceBackground* gInstance = nullptr;

constexpr const char* kBackground = "img/background.png";
constexpr const char* kCloud = "img/cloud_2.png";
// How far a full tilt moves the backdrop, and how much of the way it goes each frame.
constexpr float kTiltReach = 160;
// A fixed share per frame, whatever dt is: towards 160 from 0 the steps reach 9.6, then about
// 18.6.
constexpr float kFollow = 0.06f;
constexpr float kStatusbarShare = 0.08f;
// Adds the cloud multiplied by what lies beneath, so bright areas gain light and black stays
// black.
const eng::BlendFunc kCloudBlend(eng::BlendFactor::DstColor, eng::BlendFactor::One);

} // namespace

SpaceBackground* SpaceBackground::initLayer() {
    auto* layer = new SpaceBackground();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    gInstance = layer;
    return layer;
}

SpaceBackground* SpaceBackground::getInstance() { return gInstance; }

SpaceBackground::~SpaceBackground() {
    if (gInstance == this) gInstance = nullptr;
}

bool SpaceBackground::init() {
    const eng::Size win = eng::Director::instance().winSize();
    addChild(eng::GradientLayer::create(eng::Color4B(8, 66, 88, 255), eng::Color4B(0, 0, 0, 255)), 0);

    parallax_ = eng::ParallaxNode::create();
    addChild(parallax_, 1);
    eng::Sprite* picture = eng::Sprite::create(kBackground);
    picture->setScale(1.1f);
    // The smaller ratio makes the picture shift less than the clouds and seem farther away: at
    // -160 it moves -96 across, the clouds -224 and -304.
    parallax_->addChild(picture, 1, eng::Vec2(0.6f, 0.5f), eng::Vec2(win.width / 2, win.height / 2));
    eng::Sprite* cloud = eng::Sprite::create(kCloud);
    cloud->setBlendFunc(kCloudBlend);
    parallax_->addChild(cloud, 10, eng::Vec2(1.4f, 1.4f), eng::Vec2(250, 500));
    cloud->runAction(eng::RepeatForever::create(eng::RotateBy::create(110, 360)));
    eng::Sprite* second = eng::Sprite::create(kCloud);
    second->setBlendFunc(kCloudBlend);
    second->setRotation(160);
    parallax_->addChild(second, 10, eng::Vec2(1.9f, 1.9f), eng::Vec2(150, 300));
    second->runAction(eng::RepeatForever::create(eng::RotateBy::create(200, -360)));

    setTiltEnabled(true);
    scheduleUpdate();
    return true;
}

void SpaceBackground::onTilt(float x, float y, float, int64_t) {
    tiltX_ = x;
    tiltY_ = y;
    hasReading_ = true;
}

void SpaceBackground::update(float) {
    // Before the first reading nothing moves, so the status bar keeps its place.
    if (!hasReading_) return;
    const eng::Vec2 p = parallax_->position();
    parallax_->setPosition(p.x + (-(tiltX_ * kTiltReach) - p.x) * kFollow, p.y + (-(tiltY_ * kTiltReach) - p.y) * kFollow);
    if (Statusbar* statusbar = Statusbar::getInstance()) {
        const float x = statusbar->position().x;
        // The sign is opposite to the backdrop's, and a tilt of 1 aims at only 160 * 0.08 = 12.8.
        statusbar->setPositionX(x + (tiltX_ * kTiltReach * kStatusbarShare - x) * kFollow);
    }
}

void SpaceBackground::onExit() {
    if (gInstance == this) gInstance = nullptr;
    setTiltEnabled(false);
    unscheduleUpdate();
    eng::TextureCache::instance().remove(kBackground);
    eng::TextureCache::instance().remove(kCloud);
    Layer::onExit();
}
