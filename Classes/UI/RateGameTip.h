#pragma once
// A dialog asking the player to rate the game in the store for a bonus, with a rate
// button and a refusal button. Nothing in the game opens it.

#include "engine/scene/Layer.h"

namespace eng {
class Label;
class Menu;
class MenuItemSprite;
class Node;
} // namespace eng

class RateGameTip : public eng::Layer {
public:
    // The store listing the rating goes to; this platform has none (rateGame does nothing).
    static constexpr unsigned kStoreAppId = 0;
    // The bonus the message promises.
    static constexpr int kBonusGems = 8000;
    static constexpr float kFinishSeconds = 1;

    // On a station page (the caller adds it to the page) or over the whole window.
    static RateGameTip* initLayer(bool onPage, bool secondText);

    virtual bool init(bool onPage, bool secondText);
    virtual void touchRateGame();
    virtual void touchClose();

    eng::Node* window() const { return window_; }
    eng::Label* message() const { return message_; }
    eng::MenuItemSprite* rateButton() const { return rateButton_; }
    eng::MenuItemSprite* refuseButton() const { return refuseButton_; }
    eng::MenuItemSprite* closeButton() const { return closeButton_; }

private:
    void rateFinished(float dt);
    bool answer();   // false when the player already answered

    eng::Node* window_ = nullptr;
    eng::Label* message_ = nullptr;
    eng::Menu* buttons_ = nullptr;
    eng::MenuItemSprite* rateButton_ = nullptr;
    eng::MenuItemSprite* refuseButton_ = nullptr;
    eng::MenuItemSprite* closeButton_ = nullptr;
    bool answered_ = false;
};
