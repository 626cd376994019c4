#pragma once
// The options: switches for music and sound, a toggle between English and Chinese, and
// (on the station page) help, credits and the way back to the title. The station shows
// it as its fifth page; the title screen shows the popup form, which has only the two
// switches and the language button. Every choice is kept in the settings.

#include "UI/CropLayer.h"

namespace eng {
class ColorLayer;
class Label;
class MenuItem;
class MenuItemSprite;
class Node;
} // namespace eng

class Options : public CropLayer {
public:
    static constexpr int kMusicSwitchTag = 1000;
    static constexpr int kSoundSwitchTag = 1001;
    static constexpr int kPanelZ = 999;           // help and credits, over the options
    // Where the title screen puts the popup.
    static constexpr float kPopupX = 8, kPopupY = 700;
    static constexpr int kPopupZ = 9999;

    // The page (popup false) or the popup; null when it cannot be built.
    static Options* initLayer(bool popup);
    static Options* getInstance();   // the live options, else null
    ~Options() override;

    virtual bool init(bool popup);

    void onSwitchButtonPressed(eng::MenuItem* item);
    // The switch shows on or off.
    void setSwitch(eng::MenuItem* item, bool on);
    void touchChooesLanguage();
    void touchHelp();
    void touchAbout();
    void touchBackMainMenu();
    void touchClose();

    void onExit() override;

    // The looping tune of the screen the player is on: the title's, the station's, or in
    // a battle the finite or the endless map's.
    static const char* currentScreenTune();

    bool isPopup() const { return popup_; }
    eng::Node* getContentNode() const { return content_; }
    eng::MenuItemSprite* getMusicSwitch() const { return musicSwitch_; }
    eng::MenuItemSprite* getSoundSwitch() const { return soundSwitch_; }
    eng::MenuItemSprite* getLanguageButton() const { return languageButton_; }
    eng::MenuItemSprite* getHelpButton() const { return helpButton_; }
    eng::MenuItemSprite* getAboutButton() const { return aboutButton_; }
    eng::MenuItemSprite* getBackButton() const { return backButton_; }
    eng::MenuItemSprite* getCloseButton() const { return closeButton_; }
    eng::Label* getMusicLabel() const { return musicLabel_; }
    eng::Label* getSoundLabel() const { return soundLabel_; }
    eng::Label* getButtonLabel(int i) const { return i >= 0 && i < kButtonLabels ? buttonLabels_[i] : nullptr; }

    // The text buttons' label slots, in this order (the rating button is never made).
    enum ButtonLabel { kLanguageLabel, kHelpLabel, kAboutLabel, kRateLabel, kBackLabel, kButtonLabels };

private:
    eng::MenuItemSprite* textButton(const char* key, eng::Vec2 at, void (Options::*touch)(), ButtonLabel slot);

    bool popup_ = false;
    bool leaving_ = false;   // the way back to the title was taken
    eng::Node* content_ = nullptr;
    eng::ColorLayer* dim_ = nullptr;
    eng::Label* musicLabel_ = nullptr;
    eng::Label* soundLabel_ = nullptr;
    eng::Label* buttonLabels_[kButtonLabels] = {};
    eng::MenuItemSprite* musicSwitch_ = nullptr;
    eng::MenuItemSprite* soundSwitch_ = nullptr;
    eng::MenuItemSprite* languageButton_ = nullptr;
    eng::MenuItemSprite* helpButton_ = nullptr;
    eng::MenuItemSprite* aboutButton_ = nullptr;
    eng::MenuItemSprite* backButton_ = nullptr;
    eng::MenuItemSprite* closeButton_ = nullptr;
    eng::Node* menu_ = nullptr;
};
