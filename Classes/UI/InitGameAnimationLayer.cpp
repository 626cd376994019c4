/*
 * Plays the opening and then replaces it with the title. init places the backdrop and both logos,
 * onEnterTransitionFinished starts the studio logo's sequence, and the last step of that sequence
 * calls animationFinished, which builds the title scene and fades to it.
 */
#include "UI/InitGameAnimationLayer.h"

#include "UI/MainMenuScene.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/app/Transition.h"
#include "engine/base/Log.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

namespace {

constexpr int kZ = 200;
const eng::Color4B kBackdrop(235, 235, 235, 255);

} // namespace

eng::Scene* InitGameAnimationLayer::scene() {
    eng::Scene* scene = eng::Scene::create();
    InitGameAnimationLayer* layer = create();
    if (!scene || !layer) return nullptr;
    scene->setTraceName(kTraceName);
    scene->addChild(layer);
    return scene;
}

InitGameAnimationLayer* InitGameAnimationLayer::create() {
    auto* layer = new InitGameAnimationLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool InitGameAnimationLayer::init() {
    const eng::Size win = eng::Director::instance().winSize();
    // The backdrop and the logos share one z, so the order of adding decides what is drawn on top;
    // the backdrop must come first.
    addChild(eng::ColorLayer::create(kBackdrop), kZ);
    studioLogo_ = eng::Sprite::create("img/logo_tervane.png");
    studioLogo_->setPosition(win.width * 0.5f, win.height * 0.7f);
    // Starts transparent, because the later fade only runs up to 255 from the opacity it finds.
    studioLogo_->setOpacity(0);
    addChild(studioLogo_, kZ);
    makerLogo_ = eng::Sprite::create("img/zq_logo.png");
    // Anchoring at the picture's lower right corner keeps it flush with the window's corner at any
    // size.
    makerLogo_->setAnchorPoint(eng::Vec2(1, 0));
    makerLogo_->setPosition(win.width, 0);
    addChild(makerLogo_, kZ);
    return true;
}

void InitGameAnimationLayer::onEnterTransitionFinished() {
    Layer::onEnterTransitionFinished();
    // The title is asked for after 1.8 s: 1.2 s of fading in and 0.6 s of holding.
    studioLogo_->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::FadeTo::create(kLogoFadeSeconds, 255)),
        eng::DelayTime::create(kLogoHoldSeconds),
        eng::CallFunc::create(this, &InitGameAnimationLayer::animationFinished),
    }));
}

void InitGameAnimationLayer::animationFinished() {
    // A second call would build another title and start another transition.
    if (finished_) return;
    finished_ = true;
    eng::Scene* title = MainMenuScene::scene();
    eng::TransitionFade* fade = title ? eng::TransitionFade::create(kToTitleSeconds, title) : nullptr;
    if (!fade) {
        eng::log("InitGameAnimationLayer: the title could not be built");
        return;
    }
    eng::Director::instance().replaceScene(fade);
}
