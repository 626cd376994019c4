/*
 * Builds the pause window, slides it in from above and carries out the player's choice. `init`
 * reads the game, the map type and the saved settings once; after that, control runs through the
 * button, switch and message-box callbacks. Resuming slides the window out and then removes it,
 * while restarting and leaving first ask in a box whose answer comes back to a second method here.
 * Disabling `buttons_` is the shared lock: each way out sets it or ends by removing the layer, so
 * that a second press cannot start another exit. The switches apply and save their setting at
 * once.
 */
#include "UI/PauseLayer.h"

#include <string>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/Game.h"
#include "Game/GameDirector.h"
#include "Language/Language.h"
#include "Map/GameMap.h"
#include "Model/CommonSave.h"
#include "Model/DataManager.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/LangText.h"
#include "UI/NormalTip.h"
#include "UI/TouchesSwallower.h"
#include "UI/UtilEx.h"
#include "Utils/AudioManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlSwitch.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

constexpr uint8_t kShade = 180;
constexpr float kShadeFadeSeconds = 0.16f;
const eng::Size kWindow(550, 600);
// Used twice: the window rests this far above the screen's middle, and on closing it travels this
// much further than is needed to hide it.
constexpr float kWindowRaise = 40;
constexpr float kInSeconds = 0.4f, kOutSeconds = 0.3f;
// Measured in the 550 x 600 window from its lower left corner: the music row's middle is at y 600
// - 125 = 475 and the sound row's at 475 - 120 = 355. In both rows the label is at x 86 + 93 = 179
// and the switch at 179 + 188 = 367.
constexpr float kMusicBelowTop = 125, kSoundBelowMusic = 120, kIconX = 86;
constexpr float kLabelRight = 93, kSwitchRight = 188;
constexpr float kLabelSize = 28, kSwitchLabelSize = 26, kOutlineWidth = 2.4f;
constexpr int kLabelZ = 9, kBoxZ = 999;
const eng::Color3B kOutline(10, 10, 10);
const eng::Color3B kOnText(0, 225, 255), kOnOutline(35, 85, 95);
const eng::Color3B kOffText(125, 175, 190), kOffOutline(30, 65, 75);
constexpr int kSwitchPriority = -128;
const eng::Size kButton(420, 62);
constexpr float kFirstButtonY = 230, kButtonStep = 82, kCaptionSize = 28;
const eng::Color3B kCaption(50, 50, 50), kRestartCaption(142, 30, 1);
constexpr float kCostX = 315, kCostBeside = 46, kCostLower = 4;
const eng::Size kCostBox(50, 40);
const eng::Color3B kCyan(0, 255, 255);

const char* fontName() { return gLanguage.getString("font_name"); }

eng::Label* outlined(const char* text, float size, eng::Color3B color, eng::Color3B outline) {
    eng::Label* label = eng::Label::create(text, fontName(), size);
    label->setColor(color);
    UtilEx::createStroke(label, kOutlineWidth, outline);
    return label;
}

// With no running scene the box is not shown, so neither of its answers ever arrives.
void showBox(NormalTip* box) {
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (scene && box) scene->addChild(box, kBoxZ);
}

} // namespace

// The new object holds one reference: release gives it up when `init` fails, and autorelease hands
// it to the pool on success, so the caller must add the layer to a parent or retain it before the
// pool is drained.
PauseLayer* PauseLayer::initLayer() {
    auto* window = new PauseLayer();
    if (!window->init()) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool PauseLayer::init() {
    const eng::Size win = eng::Director::instance().winSize();
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    // With no game or no map the window behaves as on a finite map.
    endless_ = map && map->isEndless();

    // The shade is the image of a menu item without a handler, so pressing it does nothing. The
    // selected image has the same colour and opacity, so a press does not change the look once the
    // fade is over. Only the normal image fades in from 0.
    eng::ColorLayer* shade = eng::ColorLayer::create(eng::Color4B(0, 0, 0, kShade));
    backdrop_ = eng::MenuItemSprite::create(shade, eng::ColorLayer::create(eng::Color4B(0, 0, 0, kShade)));
    backdrop_->setAnchorPoint(eng::Vec2(0, 0));
    backdrop_->setPosition(0, 0);
    shade->setOpacity(0);
    shade->runAction(eng::FadeTo::create(kShadeFadeSeconds, kShade));
    eng::Menu* shadeMenu = eng::Menu::create({backdrop_});
    shadeMenu->setPosition(0, 0);
    addChild(shadeMenu, -10);

    window_ = eng::Scale9Sprite::create("img/window_box.png");
    window_->setPreferredSize(kWindow);
    // The window starts with its lower edge on the screen's top edge: on a screen 960 high its
    // middle is at 960 + 300 = 1260.
    window_->setPosition(win.width * 0.5f, win.height + kWindow.height / 2);
    addChild(window_);

    eng::Sprite* musicIcon = eng::Sprite::create("img/icons/icon_music.png");
    musicIcon->setPosition(kIconX, kWindow.height - kMusicBelowTop);
    window_->addChild(musicIcon);
    eng::Sprite* soundIcon = eng::Sprite::create("img/icons/icon_sound.png");
    soundIcon->setPosition(kIconX, musicIcon->position().y - kSoundBelowMusic);
    window_->addChild(soundIcon);
    musicLabel_ = eng::Label::create(gLanguage.getString("music"), fontName(), kLabelSize);
    musicLabel_->setPosition(musicIcon->position() + eng::Vec2(kLabelRight, 0));
    window_->addChild(musicLabel_, kLabelZ);
    UtilEx::createStroke(musicLabel_, kOutlineWidth, kOutline);
    soundLabel_ = eng::Label::create(gLanguage.getString("sound"), fontName(), kLabelSize);
    soundLabel_->setPosition(soundIcon->position() + eng::Vec2(kLabelRight, 0));
    window_->addChild(soundLabel_, kLabelZ);
    UtilEx::createStroke(soundLabel_, kOutlineWidth, kOutline);
    musicSwitch_ = makeSwitch("img/buttons/bt_switch_thumb.png", gCommonSave.getInt(kSettingMusic) > 0, musicLabel_);
    soundSwitch_ = makeSwitch("img/buttons/bt_switch_thumb_2.png", gCommonSave.getInt(kSettingSound) > 0, soundLabel_);
    // The handlers are attached only after `makeSwitch` has set the saved state, so showing that
    // state cannot run them, which would write the setting again and play the click.
    if (musicSwitch_) musicSwitch_->addTarget(this, &PauseLayer::musicValueChanged, eng::ControlEvent::ValueChanged);
    if (soundSwitch_) soundSwitch_->addTarget(this, &PauseLayer::soundValueChanged, eng::ControlEvent::ValueChanged);

    // Menu items pass themselves to their handler; this wraps a method without parameters so that
    // it can serve as one.
    auto on = [this](void (PauseLayer::*member)()) {
        return eng::MenuItem::Handler([this, member](eng::MenuItem*) { (this->*member)(); }, this);
    };
    closeButton_ = CreaterEx::createItemSprite("img/buttons/close.png", eng::Vec2(kWindow.width + 15, kWindow.height + 9),
                                               on(&PauseLayer::touchBackToGame));
    // Anchored by its upper right corner at (565, 609), the button overhangs the window's corner
    // by 15 and 9.
    closeButton_->setAnchorPoint(eng::Vec2(1, 1));
    // `caption` receives the label created inside the button, so that it can be changed
    // afterwards, as the restart caption's colour is.
    auto button = [&](const char* key, float y, void (PauseLayer::*member)(), eng::Label** caption) {
        return CreaterEx::createS9ItemSprite("img/buttons/bt_common.png", kButton, eng::Vec2(kWindow.width * 0.5f, y),
                                             on(member), gLanguage.getString(key), kCaption, kCaptionSize, caption);
    };
    // The three buttons stand at y 230, 148 and 66, one step of 82 apart.
    backButton_ = button("back_to_game", kFirstButtonY, &PauseLayer::touchBackToGame, &backLabel_);
    restartButton_ = button("restart", kFirstButtonY - kButtonStep, &PauseLayer::touchRestartGame, &restartLabel_);
    if (restartLabel_) restartLabel_->setColor(kRestartCaption);
    leaveButton_ = button(endless_ ? "exit_blackhole" : "back_to_spacestation", kFirstButtonY - 2 * kButtonStep,
                          &PauseLayer::touchBackToSpaceStation, &leaveLabel_);
    // One menu holds all four buttons, so a single setEnabled(false) locks them together. The two
    // switches are not part of it.
    buttons_ = eng::Menu::create({closeButton_, backButton_, restartButton_, leaveButton_});
    buttons_->setPosition(0, 0);
    window_->addChild(buttons_);

    // A free restart shows no price and leaves `restartEnergyIcon_` null, which
    // `restartGameCallBack` has to allow for.
    const int cost = gGame ? gGame->getEnergyToRestart() : 0;
    if (cost > 0) {
        restartEnergyIcon_ =
            CreaterEx::createEnergyIcon(restartButton_, eng::Vec2(kCostX, kButton.height / 2), true, true);
        eng::Label* price = eng::Label::create(std::to_string(cost), fontName(), kLabelSize, kCostBox,
                                               eng::TextHAlign::Left, eng::TextVAlign::Center);
        price->setColor(kCyan);
        price->setPosition(restartEnergyIcon_->position() + eng::Vec2(kCostBeside, -kCostLower));
        restartButton_->addChild(price, kLabelZ);
        UtilEx::createStroke(price, kOutlineWidth, kOutline);
    }

    // Sent while the window is still being built, so before any of its buttons can restart or
    // leave the battle.
    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
    window_->runAction(eng::EaseExponentialOut::create(
        eng::MoveTo::create(kInSeconds, eng::Vec2(win.width * 0.5f, win.height * 0.5f + kWindowRaise))));
    return true;
}

// Needs `window_` to exist and `beside` to have its final position, as the switch is placed from
// it; both are children of the window and share its coordinates. Null when the control cannot be
// made, which `init` checks before attaching a handler.
eng::ControlSwitch* PauseLayer::makeSwitch(const char* thumb, bool on, eng::Node* beside) {
    eng::ControlSwitch* toggle = eng::ControlSwitch::create(
        eng::Sprite::create("img/buttons/bt_switch_mask.png"), eng::Sprite::create("img/buttons/bt_switch_on.png"),
        eng::Sprite::create("img/buttons/bt_switch_off.png"), eng::Sprite::create(thumb),
        outlined(gLanguage.getString("on"), kSwitchLabelSize, kOnText, kOnOutline),
        outlined(gLanguage.getString("off"), kSwitchLabelSize, kOffText, kOffOutline));
    if (!toggle) return nullptr;
    toggle->setOn(on);
    toggle->setPosition(beside->position() + eng::Vec2(kSwitchRight, 0));
    toggle->setTouchPriority(kSwitchPriority);
    window_->addChild(toggle);
    return toggle;
}

// Null for both answers makes the box a plain notice, after which nothing here is called.
void PauseLayer::ask(const char* key, void (PauseLayer::*ok)(), void (PauseLayer::*cancel)()) {
    showBox(NormalTip::initLayer(gLanguage.getString(key), false, this, ok, cancel));
}

void PauseLayer::touchBackToGame() {
    // The menu's enabled state doubles as the "already closing" flag: a second call during the
    // slide would otherwise queue a second `onLayerClosed` and resume the battle twice. The click
    // sound is outside the check and plays either way.
    if (buttons_->isEnabled()) {
        // One press: the close button and "back to game" both lead here.
        buttons_->setEnabled(false);
        backdrop_->setVisible(false);
        // The target y is -300 - 40 = -340, so the window's top edge ends 40 below the screen. The
        // battle stays paused until the slide is over, as only the callback resumes it.
        window_->runAction(eng::Sequence::create({
            eng::EaseExponentialOut::create(eng::MoveTo::create(
                kOutSeconds, eng::Vec2(window_->position().x, -(kWindow.height / 2) - kWindowRaise))),
            eng::CallFunc::create(this, &PauseLayer::onLayerClosed),
        }));
    }
    playButtonSound();
}

void PauseLayer::onLayerClosed() {
    // Removal may drop the last reference to the layer while its own method is still running;
    // `keep` holds it until the method returns.
    eng::Retained<PauseLayer> keep(this);
    removeFromParent();
    if (gGame) {
        gGame->resumeGame();
        gGame->checkTutorialEnd();
    }
}

void PauseLayer::touchRestartGame() {
    // Until the first tutorial's setting reaches 1 the player only gets a notice, and the restart
    // cannot be confirmed. The way to the station is barred in the same way, but closing the
    // window is not.
    if (gCommonSave.getInt(kSettingTutorial1) < 1) ask("please_finishe_guide", nullptr, nullptr);
    else ask("are_you_sure_restart_game", &PauseLayer::restartGameCallBack, &PauseLayer::restartGameCancel);
    playButtonSound();
}

void PauseLayer::restartGameCallBack() {
    // The cost is read again at the moment of the answer, so what is charged is the current cost
    // and not the price drawn when the window was built.
    const int cost = gGame ? gGame->getEnergyToRestart() : 0;
    if (cost < 1) {
        buttons_->setEnabled(false);
        gGameDirector.restartGame(2);
        return;
    }
    const int paid = gDataManager.spendEnergy(cost, true);
    // Too little energy leads to another question, and any other failure is only logged. In both
    // cases the buttons stay enabled, so the player can still choose something else.
    if (paid == DataManager::kTooFew) {
        showBox(NormalTip::initLayer(langText("not_enough_energy_tip2").c_str(), false, this,
                                     &PauseLayer::onEnergyNotEnough, &PauseLayer::restartGameCancel));
        return;
    }
    if (paid != DataManager::kDone) {
        eng::log("PauseLayer: the energy could not be spent (%d)", paid);
        return;
    }
    // The energy is spent from here on: the lock keeps a second press from paying again, and every
    // path below must end in `onReadyForRestart`.
    buttons_->setEnabled(false);
    eng::Scene* scene = eng::Director::instance().runningScene();
    // Without a scene there is nothing to fly the icon across, so the paid restart follows at
    // once.
    if (!scene) {
        onReadyForRestart();
        return;
    }
    if (TouchesSwallower* swallower = TouchesSwallower::create()) scene->addChild(swallower, kBoxZ);
    const eng::Size size = scene->contentSize();
    eng::Sprite* flying = CreaterEx::createEnergyIcon(scene, eng::Vec2(size.width * 0.5f, size.height), false, true);
    // The flight ends on the price icon. That icon's position is in the restart button's
    // coordinates, so it is converted to world and then to scene coordinates. The scene's middle
    // serves when there is no icon, as when the cost was 0 at building time and has risen since.
    eng::Vec2 to(size.width * 0.5f, size.height * 0.5f);
    if (restartEnergyIcon_ && restartEnergyIcon_->parent())
        to = scene->convertToNodeSpace(restartEnergyIcon_->parent()->convertToWorldSpace(restartEnergyIcon_->position()));
    flying->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::MoveTo::create(kEnergyFlySeconds, to)),
        eng::CallFunc::create(eng::Callback<>(
            [this, flying] {
                // Removing the icon from inside its own action may free the icon and, with it, the
                // action holding this lambda and its captured `this`. The extra reference keeps
                // them alive until `onReadyForRestart` has been called.
                eng::Retained<eng::Node> keep(flying);
                flying->removeFromParent();
                onReadyForRestart();
            },
            this)),
    }));
}

void PauseLayer::onReadyForRestart() { gGameDirector.restartGame(2); }

// Reached when the player accepts the box about missing energy; nothing has been spent. The
// director gets 3 here and 2 from the ordinary way out, so the two arrivals can be told apart.
void PauseLayer::onEnergyNotEnough() {
    buttons_->setEnabled(false);
    gGameDirector.enterSpaceStation(3);
}

void PauseLayer::touchBackToSpaceStation() {
    if (gCommonSave.getInt(kSettingTutorial1) < 1) ask("please_finishe_guide", nullptr, nullptr);
    else
        ask(endless_ ? "exit_blackhole_tip" : "are_you_sure_back_to_spacestation", &PauseLayer::backToSpaceStationCallBack,
            &PauseLayer::backToSpaceStationCancel);
    playButtonSound();
}

void PauseLayer::backToSpaceStationCallBack() {
    // Locked before the scene change is requested, so that no other button can ask for a different
    // one.
    buttons_->setEnabled(false);
    if (!endless_) {
        gGameDirector.enterSpaceStation(2);
        return;
    }
    // Leaving the black hole ends the run; the judged result follows.
    eng::Retained<PauseLayer> keep(this);
    // The layer goes first and the run ends after it. Unlike `onLayerClosed`, this path does not
    // call `resumeGame`.
    removeFromParent();
    if (gGame) gGame->gameOver();
}

void PauseLayer::musicValueChanged(eng::Control* sender, eng::ControlEvent) {
    auto* toggle = dynamic_cast<eng::ControlSwitch*>(sender);
    // A sender that is not a switch counts as off.
    const bool on = toggle && toggle->isOn();
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    gAudioManager.setMusicVolume(on ? 1.0f : 0.0f);
    // Music that is already playing is left alone, so switching on only takes up music that had
    // stopped. Switching off pauses as well as muting, which lets a later resume go on from the
    // same place.
    if (on && !audio.isMusicPlaying()) audio.resumeMusic();
    if (!on) audio.pauseMusic();
    // Stored as 1 or 0; `init` shows the switch as on for anything above 0.
    gCommonSave.setInt(kSettingMusic, on ? 1 : 0);
    playButtonSound();
}

void PauseLayer::soundValueChanged(eng::Control* sender, eng::ControlEvent) {
    auto* toggle = dynamic_cast<eng::ControlSwitch*>(sender);
    const bool on = toggle && toggle->isOn();
    // The volume is set before the click is requested, so the click already comes under the new
    // setting.
    gAudioManager.setEffectsVolume(on ? 1.0f : 0.0f);
    gCommonSave.setInt(kSettingSound, on ? 1 : 0);
    playButtonSound();
}
