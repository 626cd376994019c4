#pragma once
// The credits panel the options page opens over itself: the studio's logo and name and
// the credit lines, with a title bar whose "back" tab slides the panel away.

#include "UI/PanelTitleBar.h"
#include "engine/scene/Layer.h"

class AboutLayer : public eng::Layer {
public:
    static constexpr int kBackdropZ = -10;
    static constexpr int kContentZ = 9;

    static AboutLayer* initLayer();
    static AboutLayer* getInstance();   // the panel on stage (or just made), else null
    ~AboutLayer() override;

    virtual bool init();
    // No button calls these two: a mail to the studio, and the store's rating page.
    virtual void touchEmail();
    virtual void touchRateGame();
    virtual void touchClose();

    void onEnter() override;
    void onExit() override;

    eng::Node* getContent() const { return content_; }
    eng::Node* getTitleBar() const { return titleBar_.bar; }
    eng::MenuItemSprite* getBackButton() const { return titleBar_.back; }
    eng::Node* getBackdrop() const { return backdrop_; }

private:
    void rateGameFinishedLater(float dt);

    PanelTitleBar titleBar_;
    eng::Node* content_ = nullptr;
    eng::Node* backdrop_ = nullptr;
    bool closing_ = false;
};
