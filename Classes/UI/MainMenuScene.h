#pragma once
// The title screen: the game's logo bobbing over a drifting space backdrop that leans with
// the phone, fighter icons flying past, a blinking invitation and the options button. The
// first tap goes to the station, or into the tutorial battle for a player who has not
// finished it; the back key asks whether to quit. One live instance.

#include "UI/TitleLogo.h"
#include "engine/scene/Layer.h"

namespace eng {
class MenuItemSprite;
class ParallaxNode;
class ParticleSystem;
class Scene;
class Sprite;
} // namespace eng

class MainMenuScene : public eng::Layer {
public:
    static constexpr const char* kTraceName = "title";
    static constexpr const char* kMusic = "Sounds/music_title.mp3";
    static constexpr int kQuitTipZ = 999;
    static constexpr int kUpdateTipTag = 201;     // the update prompt, which nothing shows
    static constexpr int kTouchPriority = 1;      // after menus and popups, which swallow
    static constexpr float kTiltReach = 240;      // how far a full tilt moves the backdrop
    static constexpr float kTiltFollow = 0.06f;   // the share of the way it goes each frame

    // A new scene holding a new title (autoreleased), or null.
    static eng::Scene* scene();
    // Autoreleased; it becomes the live instance. Null when it cannot be made.
    static MainMenuScene* initLayer();
    static MainMenuScene* getInstance();

    virtual bool init();
    ~MainMenuScene() override;

    // The pictures that change with the language, after the options switched it.
    virtual void changeLanguage();
    // Opens the options popup, or closes it when open.
    virtual void touchOptions();
    // Starts the wings rocking.
    virtual void logoAnimationFinished();
    virtual void quitGameOK();
    virtual void quitGameCancel();
    virtual void dealUpdateConfirmed();
    virtual void dealUpdateCanceled();

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void onTilt(float x, float y, float z, int64_t timestampMs) override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onBackKey() override;

    bool hasEntered() const { return entered_; }
    bool hasActed() const { return acted_; }
    const TitleLogo& logo() const { return logo_; }
    eng::Sprite* enterText() const { return enterText_; }
    eng::ParticleSystem* logoSparkle() const { return sparkle_; }
    eng::MenuItemSprite* optionsButton() const { return optionsButton_; }
    eng::ParallaxNode* parallax() const { return parallax_; }

private:
    void playTitleMusic();

    TitleLogo logo_;                               // the group and its pictures: children
    eng::Sprite* enterText_ = nullptr;
    eng::ParticleSystem* sparkle_ = nullptr;
    eng::MenuItemSprite* optionsButton_ = nullptr;
    eng::ParallaxNode* parallax_ = nullptr;
    bool hasReading_ = false;
    float tiltX_ = 0, tiltY_ = 0;
    bool entered_ = false;
    bool acted_ = false;   // the first tap has gone to the director
};
