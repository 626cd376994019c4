/*
 * Builds the settings panel in one of two forms and turns taps on it into saved settings, volume
 * changes and language switches. The stored settings lead: the switch pictures are drawn from
 * them, and a tap is judged by the stored number, not by the picture shown. Both forms keep their
 * rows under content_, which in the popup is a plain node put in place of the page container, so
 * the same code fills either one. Create it through initLayer, which also records the instance
 * that getInstance hands out until the layer leaves the stage or is destroyed.
 */
#include "UI/Options.h"

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/GameDirector.h"
#include "Language/Language.h"
#include "Model/CommonSave.h"
#include "Model/DataLoader.h"
#include "UI/AboutLayer.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/HelpLayer.h"
#include "UI/ScreenLinks.h"
#include "UI/UtilEx.h"
#include "Utils/AudioManager.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/label/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

// Holds no reference of its own, so both onExit and the destructor clear it to keep it from
// dangling.
Options* gInstance = nullptr;

constexpr const char* kSwitchOn = "img/buttons/btn_on.png";
constexpr const char* kSwitchOff = "img/buttons/btn_off.png";
constexpr uint8_t kPopupBackdropOpacity = 120;
const eng::Size kPopupWindow(544, 400);
// The rows and the window hang below the layer's origin, which is why their y values are negative
// in both forms.
constexpr float kPopupWindowLeftOfCentre = 2, kPopupWindowY = -200;
constexpr int kCloseZ = 200;
const eng::Size kPageArea(624, 704);
const eng::Vec2 kPageAreaAt(0, -684);
constexpr uint8_t kPageDim = 125;
constexpr float kPageDimSeconds = 0.3f;
const eng::Vec2 kPageMusicIcon(125, -65);
constexpr float kPopupMusicIconLeftOfCentre = 195, kPopupMusicIconY = -80;
constexpr float kSoundBelowMusic = 120;
// Chained offsets: the label sits 93 right of the icon and the switch 188 right of the label. On
// the page that gives x 125, 218 and 406.
constexpr float kLabelRight = 93, kSwitchRight = 188;
constexpr float kLabelSize = 28;
constexpr int kLabelZ = 9;
constexpr float kOutlineWidth = 2.4f;
const eng::Color3B kLabelOutline(10, 10, 10);
const eng::Size kTextButton(420, 62);
const eng::Color3B kTextButtonColor(50, 50, 50);
constexpr float kTextButtonSize = 28;
const eng::Vec2 kPageFirstButton(312, -292);
// The page's four buttons therefore sit at y -292, -370, -448 and -526.
constexpr float kButtonPitch = 78;
constexpr float kPopupLanguageY = -322;

// The captions the language switch takes again, by label slot.
const char* const kButtonKeys[Options::kButtonLabels] = {"choose_language", "game_help", "about_ous",
                                                         "give_void_mantle_II_rate", "back_to_main_menu"};

} // namespace

// The result is autoreleased, so the caller must add it to a parent or retain it. A failed init
// frees the object and leaves the recorded instance as it was; after a success the newest object
// is the recorded one.
Options* Options::initLayer(bool popup) {
    auto* options = new Options();
    if (!options->init(popup)) {
        options->release();
        return nullptr;
    }
    options->autorelease();
    gInstance = options;
    return options;
}

Options* Options::getInstance() { return gInstance; }

// The comparison matters when a newer object has already taken the pointer: destroying the older
// one must not wipe it.
Options::~Options() {
    if (gInstance == this) gInstance = nullptr;
}

// The order decides: the title wins over the station, and a battle is assumed when neither exists.
const char* Options::currentScreenTune() {
    if (screenlinks::titleExists()) return "Sounds/music_title.mp3";
    if (screenlinks::statusbarExists()) return "Sounds/music_spacestation.mp3";
    return screenlinks::battleIsEndless() ? "Sounds/music_blackhole.mp3" : "Sounds/music_galaxy.mp3";
}

// Makes the button but does not put it in a menu; init does that. The caption label is stored in
// buttonLabels_[slot], where touchChooesLanguage finds it again, so the slot must match the entry
// of kButtonKeys that holds the same key.
eng::MenuItemSprite* Options::textButton(const char* key, eng::Vec2 at, void (Options::*touch)(), ButtonLabel slot) {
    return CreaterEx::createS9ItemSprite("img/buttons/bt_common.png", kTextButton, at,
                                         eng::MenuItem::Handler([this, touch](eng::MenuItem*) { (this->*touch)(); }, this),
                                         gLanguage.getString(key), kTextButtonColor, kTextButtonSize,
                                         &buttonLabels_[slot]);
}

// On false the half-built object is left to initLayer, which releases it. The popup form can fail
// on its backdrop, either form on the base class.
bool Options::init(bool popup) {
    const eng::Size win = eng::Director::instance().winSize();
    if (popup) {
        // Under the popup's own offset, so that it covers the whole window.
        eng::ColorLayer* shade = eng::ColorLayer::create(eng::Color4B(0, 0, 0, kPopupBackdropOpacity));
        eng::MenuItemSprite* backdrop = eng::MenuItemSprite::create(shade);
        if (!backdrop) return false;
        backdrop->setAnchorPoint(eng::Vec2(0, 0));
        backdrop->setPosition(0, 0);
        eng::Menu* backdropMenu = eng::Menu::create({backdrop});
        // Cancels the popup's placement: with the layer at (8, 700) in its parent, this menu at
        // (-8, -700) lands on the parent's origin.
        backdropMenu->setPosition(-kPopupX, -kPopupY);
        addChild(backdropMenu, -10);
    }
    if (!CropLayer::init()) return false;
    popup_ = popup;

    if (popup) {
        eng::Node* content = eng::Node::create();
        // Must come before content_ is read from getPageContainer below, or the popup's rows would
        // go into the container that was replaced.
        replacePageContainer(content);
        eng::Scale9Sprite* window = eng::Scale9Sprite::create("img/window_box.png");
        window->setPreferredSize(kPopupWindow);
        window->setPosition(win.width / 2 - kPopupWindowLeftOfCentre, kPopupWindowY);
        content->addChild(window);
        // With the top right anchor set below, this point is the button's corner: (559, 409) on a
        // 544 by 400 window, so the button sticks out 15 to the right and 9 above.
        closeButton_ = CreaterEx::createItemSprite(
            "img/buttons/close.png", eng::Vec2(kPopupWindow.width + 15, kPopupWindow.height + 9),
            eng::MenuItem::Handler([this](eng::MenuItem*) { touchClose(); }, this));
        closeButton_->setAnchorPoint(eng::Vec2(1, 1));
        eng::Menu* closeMenu = eng::Menu::create({closeButton_});
        closeMenu->setPosition(0, 0);
        window->addChild(closeMenu, kCloseZ);
    }
    content_ = getPageContainer();

    // Starts fully transparent. The page fades it in at the end of init; the popup leaves it
    // clear, since it has its own shade.
    dim_ = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 0), kPageArea.width, kPageArea.height);
    dim_->setPosition(kPageAreaAt);
    addChild(dim_, -1);

    const eng::Vec2 musicIcon =
        popup ? eng::Vec2(win.width / 2 - kPopupMusicIconLeftOfCentre, kPopupMusicIconY) : kPageMusicIcon;
    const eng::Vec2 soundIcon(musicIcon.x, musicIcon.y - kSoundBelowMusic);
    eng::Sprite* music = eng::Sprite::create("img/icons/icon_music.png");
    music->setPosition(musicIcon);
    content_->addChild(music);
    eng::Sprite* sound = eng::Sprite::create("img/icons/icon_sound.png");
    sound->setPosition(soundIcon);
    content_->addChild(sound);

    const char* font = gLanguage.getString("font_name");
    musicLabel_ = eng::Label::create(gLanguage.getString("music"), font, kLabelSize);
    musicLabel_->setPosition(musicIcon.x + kLabelRight, musicIcon.y);
    content_->addChild(musicLabel_, kLabelZ);
    UtilEx::createStroke(musicLabel_, kOutlineWidth, kLabelOutline);
    soundLabel_ = eng::Label::create(gLanguage.getString("sound"), font, kLabelSize);
    soundLabel_->setPosition(soundIcon.x + kLabelRight, soundIcon.y);
    content_->addChild(soundLabel_, kLabelZ);
    UtilEx::createStroke(soundLabel_, kOutlineWidth, kLabelOutline);

    // Both switches start with the off picture and share one handler, which tells them apart by
    // tag. The saved settings correct the pictures below.
    musicSwitch_ = CreaterEx::createItemSprite(kSwitchOff, eng::Vec2(musicLabel_->position().x + kSwitchRight, musicIcon.y),
                                               this, &Options::onSwitchButtonPressed);
    musicSwitch_->setTag(kMusicSwitchTag);
    soundSwitch_ = CreaterEx::createItemSprite(kSwitchOff, eng::Vec2(soundLabel_->position().x + kSwitchRight, soundIcon.y),
                                               this, &Options::onSwitchButtonPressed);
    soundSwitch_->setTag(kSoundSwitchTag);
    // Zero or less counts as off, which agrees with the "< 1" test in onSwitchButtonPressed.
    if (gCommonSave.getInt(kSettingMusic) > 0) setSwitch(musicSwitch_, true);
    if (gCommonSave.getInt(kSettingSound) > 0) setSwitch(soundSwitch_, true);
    eng::Menu* menu = eng::Menu::create({musicSwitch_, soundSwitch_});
    menu->setPosition(0, 0);
    content_->addChild(menu, kLabelZ);
    menu_ = menu;

    if (popup) {
        languageButton_ = textButton("choose_language", eng::Vec2(win.width / 2, kPopupLanguageY),
                                     &Options::touchChooesLanguage, kLanguageLabel);
        menu->addChild(languageButton_);
    } else {
        // No button is made for the rating slot, so its label stays null and the back button takes
        // the fourth place, at y -526.
        eng::Vec2 at = kPageFirstButton;
        languageButton_ = textButton("choose_language", at, &Options::touchChooesLanguage, kLanguageLabel);
        at.y -= kButtonPitch;
        helpButton_ = textButton("game_help", at, &Options::touchHelp, kHelpLabel);
        at.y -= kButtonPitch;
        aboutButton_ = textButton("about_ous", at, &Options::touchAbout, kAboutLabel);
        at.y -= kButtonPitch;
        backButton_ = textButton("back_to_main_menu", at, &Options::touchBackMainMenu, kBackLabel);
        for (eng::MenuItemSprite* item : {languageButton_, helpButton_, aboutButton_, backButton_}) menu->addChild(item);
        dim_->runAction(eng::FadeTo::create(kPageDimSeconds, kPageDim));
    }
    return true;
}

// The instance is cleared here as well as in the destructor, because a removed layer lives on
// while something retains it. Entering the stage again does not restore the pointer.
void Options::onExit() {
    if (gInstance == this) gInstance = nullptr;
    unscheduleUpdate();
    setTouchEnabled(false);
    CropLayer::onExit();
}

// Changes the picture and nothing else; the caller stores the setting and sets the volume. A null
// item, or one that is not a MenuItemSprite, is ignored.
void Options::setSwitch(eng::MenuItem* item, bool on) {
    auto* sprite = dynamic_cast<eng::MenuItemSprite*>(item);
    if (sprite) sprite->setNormalImage(eng::Sprite::create(on ? kSwitchOn : kSwitchOff));
}

// Flips the setting behind the tapped switch and brings volume, stored value and picture into
// line. An item with another tag changes nothing but still clicks.
void Options::onSwitchButtonPressed(eng::MenuItem* item) {
    if (!item) return;
    if (item->tag() == kMusicSwitchTag) {
        if (gCommonSave.getInt(kSettingMusic) < 1) {
            // The volume has to be raised first: the next line reads it back and starts the tune
            // only when it is above zero.
            gAudioManager.setMusicVolume(1);
            if (gAudioManager.getMusicVolume() > 0) eng::AudioEngine::instance().playMusic(currentScreenTune(), true);
            gCommonSave.setInt(kSettingMusic, 1);
            setSwitch(item, true);
        } else {
            // The music is silenced by volume alone, without a stop call. Switching it on again
            // asks for the tune of the screen the player is on by then.
            gAudioManager.setMusicVolume(0);
            gCommonSave.setInt(kSettingMusic, 0);
            setSwitch(item, false);
        }
    } else if (item->tag() == kSoundSwitchTag) {
        if (gCommonSave.getInt(kSettingSound) < 1) {
            gAudioManager.setEffectsVolume(1);
            gCommonSave.setInt(kSettingSound, 1);
            item->unselected();
            setSwitch(item, true);
        } else {
            gAudioManager.setEffectsVolume(0);
            gCommonSave.setInt(kSettingSound, 0);
            setSwitch(item, false);
        }
    }
    // After the change: the click is heard only when sound has just been switched on.
    playButtonSound(kButtonTapSound);
}

// Any language other than English leads to English, so the button toggles between two. The new
// strings are loaded before the other screens and the captions here are refreshed, since the
// captions are read from gLanguage. Without a data loader the choice is still saved.
void Options::touchChooesLanguage() {
    playButtonSound(kButtonTapSound);
    const int next = gLanguage.getLanCode() == kLangEn ? kLangZh : kLangEn;
    gCommonSave.setInt(kSettingLan, next);
    if (gDataLoader) gDataLoader->loadBuiltinLanguage(next);

    screenlinks::changeLanguage();

    const auto retext = [](eng::Label* label, const char* key) {
        // Skips captions this form does not have: in the popup, slots 1 to 4 are null.
        if (label) label->setString(gLanguage.getString(key));
    };
    retext(musicLabel_, "music");
    retext(soundLabel_, "sound");
    for (int slot = 0; slot < kButtonLabels; ++slot) retext(buttonLabels_[slot], kButtonKeys[slot]);
    // The two row labels were outlined in init, so the outline is made again for the new text. The
    // button captions get none here.
    if (musicLabel_) UtilEx::createStroke(musicLabel_, kOutlineWidth, kLabelOutline);
    if (soundLabel_) UtilEx::createStroke(soundLabel_, kOutlineWidth, kLabelOutline);
}

void Options::touchHelp() {
    playButtonSound(kButtonTapSound);
    // Help and credits share one place at the same depth, so either of them being open blocks both
    // buttons. The click has already sounded, even for a blocked tap.
    if (HelpLayer::getInstance() || AboutLayer::getInstance() || !content_) return;
    if (HelpLayer* help = HelpLayer::initLayer()) content_->addChild(help, kPanelZ);
}

void Options::touchAbout() {
    playButtonSound(kButtonTapSound);
    if (HelpLayer::getInstance() || AboutLayer::getInstance() || !content_) return;
    if (AboutLayer* about = AboutLayer::initLayer()) content_->addChild(about, kPanelZ);
}

void Options::touchBackMainMenu() {
    playButtonSound(kButtonTapSound);
    // The title is loading: a second tap must not start a second load.
    if (leaving_) return;
    // Not reset anywhere, so one Options object starts the way back at most once. The save event
    // goes out before the director is asked to change screens.
    leaving_ = true;
    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
    gGameDirector.backToHome();
}

void Options::touchClose() {
    playButtonSound(kButtonTapSound);
    // Must stay the last statement: if the parent held the last reference, this object is gone
    // afterwards.
    removeFromParent();
}
