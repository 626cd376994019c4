/*
 * Builds the title layer, keeps it moving and turns the player's first tap into a move elsewhere.
 * init assembles the pictures, effects and options button, starts their endless motions and the
 * music, and switches on tilt, frame updates and touches. From then on callbacks drive it: tilt
 * readings are stored and followed by update, a tap goes to the director, and the back key closes
 * the options or asks about quitting. A file-wide pointer names the live layer from a successful
 * init until it exits or is destroyed.
 */
#include "UI/MainMenuScene.h"

#include <cstdio>

#include "Game/GameDirector.h"
#include "Language/Language.h"
#include "Model/CommonSave.h"
#include "Model/DataLoader.h"
#include "UI/BackgroundAdorn.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/NormalTip.h"
#include "UI/Options.h"
#include "Utils/AudioManager.h"
#include "Utils/ConvertEscape.h"
#include "Utils/HostCalls.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/ui/Menu.h"

namespace {

MainMenuScene* gInstance = nullptr;

constexpr const char* kBackground = "img/background_main.png";
constexpr const char* kCloud = "img/cloud_2.png";
constexpr const char* kOptionsIcon = "img/icons/main_icon_option.png";
// The result is the source times what lies below, plus what lies below: 0.5 over 0.4 gives 0.6,
// while black stays black. The clouds and the button's glow thus brighten the picture under them
// without covering it.
const eng::BlendFunc kAddBlend(eng::BlendFactor::DstColor, eng::BlendFactor::One);
constexpr float kUpperGradientY = 450;
constexpr float kBob = 2;                    // seconds per leg of every bobbing motion
constexpr float kWingAngle = 1.7f;
constexpr float kOptionsInset = 65;
constexpr float kOptionsScale = 0.55f;
const eng::Color3B kOptionsTint(185, 185, 185);
constexpr uint8_t kOptionsGlowOpacity = 160;
constexpr int kFrontZ = 20;
constexpr int kStarsZ = 99999;
constexpr float kSparkleY = 35;
constexpr float kSparkleScaleY = 1.1f;

float sparkleScaleX(int lan) { return lan == kLangZh ? 0.61f : 0.84f; }

// Any code but Chinese shows the English picture.
std::string enterTextFile(int lan) {
    char path[64];
    std::snprintf(path, sizeof path, "img/image_text/into_space_station_%d.png", lan == kLangZh ? 1 : 0);
    return path;
}

// Back and forth between two heights, from where the node is now.
void bob(eng::Node* node, float down, float up) {
    // Both targets are absolute heights worked out here, so the node must already be in its place.
    // With -8 and 8 the first leg covers 8 units and the later ones 16 in the same 2 s.
    const eng::Vec2 p = node->position();
    node->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::MoveTo::create(kBob, eng::Vec2(p.x, p.y + down)),
        eng::MoveTo::create(kBob, eng::Vec2(p.x, p.y + up)),
    })));
}

// Swings between first and its opposite, both absolute angles; the two wings get opposite signs
// and so mirror each other.
void rock(eng::Node* wing, float first) {
    wing->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::RotateTo::create(kBob, first),
        eng::RotateTo::create(kBob, -first),
    })));
}

// Takes the whole picture of another file, keeping the sprite's place and motion.
void showPicture(eng::Sprite* sprite, const std::string& file) {
    if (!sprite) return;
    eng::Texture* texture = eng::TextureCache::instance().addImage(file);
    sprite->setTexture(texture);
    // The rectangle has to follow the new picture's size, or the old one would go on being used
    // for a picture of other dimensions.
    const eng::Size size = texture->contentSize();
    sprite->setTextureRect(eng::Rect(0, 0, size.width, size.height));
}

eng::ParticleSystem* effect(const char* file) {
    eng::ParticleSystem* p = eng::ParticleSystem::create(file);
    if (!p) eng::log("MainMenuScene: no effect %s", file);
    return p;
}

} // namespace

eng::Scene* MainMenuScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    MainMenuScene* layer = initLayer();
    if (!scene || !layer) return nullptr;
    scene->setTraceName(kTraceName);
    scene->addChild(layer);
    return scene;
}

// A failed init is undone by releasing the one reference that new gave. The instance pointer is
// set after that test, so a layer that failed is not published.
MainMenuScene* MainMenuScene::initLayer() {
    auto* layer = new MainMenuScene();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    gInstance = layer;
    return layer;
}

MainMenuScene* MainMenuScene::getInstance() { return gInstance; }

// A newer title may already hold the slot when an older one is destroyed, and it must keep it.
MainMenuScene::~MainMenuScene() {
    if (gInstance == this) gInstance = nullptr;
}

bool MainMenuScene::init() {
    const eng::Size win = eng::Director::instance().winSize();
    const int lan = gLanguage.getLanCode();

    // From back to front: gradients at 1 and 2, the parallax group at 5, the adornment at 6, the
    // invitation and the options button at 20, and the stars above them at 99999.
    eng::GradientLayer* upper = eng::GradientLayer::create(eng::Color4B(0, 0, 0, 255), eng::Color4B(0, 0, 0, 0));
    upper->setPosition(0, kUpperGradientY);
    addChild(upper, 2);
    addChild(eng::GradientLayer::create(eng::Color4B(8, 66, 87, 255), eng::Color4B(0, 0, 0, 255)), 1);

    parallax_ = eng::ParallaxNode::create();
    addChild(parallax_, 5);
    eng::Sprite* background = eng::Sprite::create(kBackground);
    background->setScale(1.1f);
    // The first vector is the share of the group's movement a child takes: when tilt shifts the
    // group 100 sideways, the background goes 75 and the first cloud 230, which gives depth.
    parallax_->addChild(background, 1, eng::Vec2(0.75f, 0.45f), eng::Vec2(win.width / 2, win.height / 2));
    eng::Sprite* cloud = eng::Sprite::create(kCloud);
    cloud->setBlendFunc(kAddBlend);
    parallax_->addChild(cloud, 10, eng::Vec2(2.3f, 2.2f), eng::Vec2(250, 500));
    cloud->runAction(eng::RepeatForever::create(eng::RotateBy::create(110, 360)));
    eng::Sprite* second = eng::Sprite::create(kCloud);
    second->setBlendFunc(kAddBlend);
    second->setRotation(160);
    parallax_->addChild(second, 10, eng::Vec2(2.4f, 2.9f), eng::Vec2(150, -550));
    second->runAction(eng::RepeatForever::create(eng::RotateBy::create(200, -360)));

    if (BackgroundAdorn* adorn = BackgroundAdorn::initLayer()) addChild(adorn, 6);
    if (eng::ParticleSystem* stars = effect("effects/space_station_effect.plist")) {
        stars->setPosition(0, win.height * 0.5f);
        addChild(stars, kStarsZ);
    }

    logo_ = TitleLogo::create();
    addChild(logo_.group, TitleLogo::kZOrder);
    if (eng::ParticleSystem* glow = effect("effects/logo_effect_3.plist")) {
        glow->setScale(0.5f);
        glow->setPosition(logo_.planet->contentSize().width * 0.5f, 150);
        logo_.planet->addChild(glow);
    }
    sparkle_ = effect("effects/logo_effect_2.plist");
    if (sparkle_) {
        sparkle_->setScale(sparkleScaleX(lan), kSparkleScaleY);
        sparkle_->setPosition(logo_.productLogo->contentSize().width * 0.5f, kSparkleY);
        logo_.productLogo->addChild(sparkle_);
    }
    // The group sets off downwards and the three pictures upwards. This comes after their placing,
    // because bob takes its heights from the current position.
    bob(logo_.group, -8, 8);
    bob(logo_.planet, 5, -5);
    bob(logo_.productLogo, 3, -3);
    bob(logo_.galaxyLogo, 5, -5);

    optionsButton_ = CreaterEx::createItemSprite(kOptionsIcon, eng::Vec2(win.width - kOptionsInset, kOptionsInset),
                                                 eng::MenuItem::Handler([this](eng::MenuItem*) { touchOptions(); }, this));
    optionsButton_->setScale(kOptionsScale);
    optionsButton_->normalImage()->setColor(kOptionsTint);
    eng::Sprite* glow = eng::Sprite::create(kOptionsIcon);
    glow->setBlendFunc(kAddBlend);
    glow->setOpacity(kOptionsGlowOpacity);
    glow->setPosition(optionsButton_->contentSize().width / 2, optionsButton_->contentSize().height / 2);
    optionsButton_->addChild(glow);
    eng::Menu* menu = eng::Menu::create({optionsButton_});
    menu->setPosition(0, 0);
    addChild(menu, kFrontZ);

    enterText_ = eng::Sprite::create(enterTextFile(lan));
    enterText_->setPosition(win.width * 0.5f, win.height * 0.3f);
    addChild(enterText_, kFrontZ);
    // One blink lasts 2.2 s: a second down to opacity 20, a second back to 255 and a hold of 0.2
    // s.
    enterText_->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::FadeTo::create(1, 20),
        eng::FadeTo::create(1, 255),
        eng::DelayTime::create(0.2f),
    })));

    logoAnimationFinished();
    setTiltEnabled(true);
    scheduleUpdate();
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    playTitleMusic();
    return true;
}

// The saved volumes are applied first because the choices below read them back. At volume 0 the
// music is paused and the title track is loaded but not started; otherwise music that is not
// playing is resumed before the track starts.
void MainMenuScene::playTitleMusic() {
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    gAudioManager.setMusicVolume(static_cast<float>(gCommonSave.getInt(kSettingMusic)));
    gAudioManager.setEffectsVolume(static_cast<float>(gCommonSave.getInt(kSettingSound)));
    if (gAudioManager.getMusicVolume() <= 0) audio.pauseMusic();
    else if (!audio.isMusicPlaying()) audio.resumeMusic();
    audio.preloadEffect(kButtonTapSound);
    audio.preloadMusic(kMusic);
    if (gAudioManager.getMusicVolume() > 0) audio.playMusic(kMusic, true);
}

void MainMenuScene::logoAnimationFinished() {
    rock(logo_.leftWing, -kWingAngle);
    rock(logo_.rightWing, kWingAngle);
}

void MainMenuScene::changeLanguage() {
    const int lan = gLanguage.getLanCode();
    showPicture(enterText_, enterTextFile(lan));
    showPicture(logo_.productLogo, TitleLogo::productLogoFile(lan));
    showPicture(logo_.galaxyLogo, TitleLogo::galaxyLogoFile(lan));
    // Comes after the swap, since the sparkle is centred on the new picture's width.
    if (sparkle_ && logo_.productLogo) {
        sparkle_->setScaleX(sparkleScaleX(lan));
        sparkle_->setPosition(logo_.productLogo->contentSize().width * 0.5f, kSparkleY);
    }
}

void MainMenuScene::touchOptions() {
    if (Options* open = Options::getInstance()) {
        open->removeFromParent();
    } else if (Options* options = Options::initLayer(true)) {
        options->setPosition(Options::kPopupX, Options::kPopupY);
        addChild(options, Options::kPopupZ);
    }
    playButtonSound(kButtonTapSound);
}

void MainMenuScene::quitGameOK() { quitApplication(); }

// Gives back the key that onBackKey turned off while the box was up.
void MainMenuScene::quitGameCancel() { setBackKeyEnabled(true); }

// The update prompt is never shown, and nothing gives it an address to open.
void MainMenuScene::dealUpdateConfirmed() { removeChildByTag(kUpdateTipTag); }

void MainMenuScene::dealUpdateCanceled() { removeChildByTag(kUpdateTipTag); }

void MainMenuScene::onEnter() {
    Layer::onEnter();
    entered_ = true;
    setBackKeyEnabled(true);
}

// Switches off what init switched on. onEnter restores the back key but not tilt, updates or
// touches, so showing the title again takes a new layer.
void MainMenuScene::onExit() {
    eng::TextureCache::instance().removeAll();
    setTiltEnabled(false);
    unscheduleUpdate();
    setTouchEnabled(false);
    if (gInstance == this) gInstance = nullptr;
    setBackKeyEnabled(false);
    Layer::onExit();
    eng::TextureCache::instance().removeUnused();
    eng::SpriteFrameCache::instance().removeUnused();
}

void MainMenuScene::onTilt(float x, float y, float, int64_t) {
    tiltX_ = x;
    tiltY_ = y;
    hasReading_ = true;
}

// Closes 6 % of the remaining distance per call, which eases the backdrop towards its target. With
// tiltX_ at 0.5 the target is -120: from 0 the first frame reaches -7.2 and the second about
// -13.97. The elapsed time is not used, so the pace follows the frame rate.
void MainMenuScene::update(float) {
    if (!hasReading_) return;
    const eng::Vec2 p = parallax_->position();
    parallax_->setPosition(p.x + (-(tiltX_ * kTiltReach) - p.x) * kTiltFollow,
                           p.y + (-(tiltY_ * kTiltReach) - p.y) * kTiltFollow);
}

// Claiming the touch is what brings its end to onTouchEnded.
bool MainMenuScene::onTouchBegan(eng::Touch*) { return true; }

void MainMenuScene::onTouchEnded(eng::Touch*) {
    // Only the first tap counts: a second one would start a second move.
    if (!entered_ || acted_) return;
    acted_ = true;
    if (gCommonSave.getInt(kSettingTutorial1) != 0) {
        gGameDirector.enterSpaceStation(0);
        return;
    }
    // Both loads come before the battle is started; without a loader they are skipped and the
    // battle is started all the same.
    if (gDataLoader) {
        gDataLoader->loadFighterList();
        gDataLoader->loadGalaxyMap();
    }
    gGameDirector.startGame(2, 15);
}

// An open options popup takes the key press for itself, so closing it and then asking to quit
// needs two presses.
void MainMenuScene::onBackKey() {
    if (Options* open = Options::getInstance()) {
        open->removeFromParent();
        return;
    }
    std::string text;
    const char* tip = gLanguage.getString("exit_game_tip");
    convertEscape(tip, static_cast<unsigned>(std::char_traits<char>::length(tip)), text);
    NormalTip* box = NormalTip::initLayer(text.c_str(), false, this, &MainMenuScene::quitGameOK,
                                          &MainMenuScene::quitGameCancel);
    // Without a box the key stays on, so a later press can try again.
    if (!box) return;
    addChild(box, kQuitTipZ);
    // Off while the box is up, or a second press would stack another one on it; quitGameCancel
    // turns it on again.
    setBackKeyEnabled(false);
}
