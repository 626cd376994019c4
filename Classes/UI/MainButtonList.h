#pragma once
// The station's carousel of panel buttons: an arrow, the five panel buttons (hangar,
// galaxy map, collection, achievements, options) and a second arrow. Coming to rest on a
// panel button loads that panel into the status bar's stand. It also carries the "new"
// badges of the collection and achievements buttons. One live instance while on stage.

#include "engine/scene/Layer.h"
#include "engine/ui/Control.h"

class ListLayer;

namespace eng {
class ControlButton;
}

class MainButtonList : public eng::Layer {
public:
    static constexpr int kNameTag = 991;
    static constexpr int kCollectionBadgeTag = 12406;
    static constexpr int kAchievementBadgeTag = 12806;
    static constexpr float kSwipeTapLimit = 30;   // a shorter swipe counts as a tap
    static constexpr float kDownY = -300;

    static MainButtonList* initLayer();   // autoreleased; it becomes the live instance
    static MainButtonList* getInstance();

    virtual bool init();
    ~MainButtonList() override;

    virtual void moveToDown();
    virtual void moveToUp();
    // Touches on the carousel and its five panel buttons; doing it twice changes nothing.
    virtual void setListEnabled(bool enabled);
    virtual void changeLanguage();
    virtual void setArrowButtonEnabled(bool enabled);
    // Panel p's button turns white, the others blue.
    virtual void tintButtonToWhite(int panel);
    virtual void hideAllLabel() {}
    virtual void listMoveFinishedCallBack(eng::Node* list, void* item);
    virtual void mainButtonTouchDown(eng::Control* sender, eng::ControlEvent event);
    virtual void mainButtonTouchEnd(eng::Control* sender, eng::ControlEvent event);
    virtual void mainButtonTouchCancle(eng::Control* sender, eng::ControlEvent event);
    virtual void mainButtonTouchUpOutSide(eng::Control* sender, eng::ControlEvent event);
    virtual void mainButtonTouchCancleOther(eng::Control* sender, eng::ControlEvent event);
    virtual void touchLeftButton(eng::Control* sender, eng::ControlEvent event);
    virtual void touchRightButton(eng::Control* sender, eng::ControlEvent event);
    virtual void flushButtonName(int languageCode);
    virtual void onMoveFinished();
    virtual void setAllButtonEnabled(bool enabled);

    void censorNewCollection();
    void censorNewAchievement();

    void onExit() override;

    ListLayer* carousel() const { return carousel_; }
    eng::ControlButton* panelButton(int panel) const;   // null outside 1 to 5
    eng::ControlButton* arrowButton(bool mirrored) const;

private:
    // A serial the carousel can rest at, 1 to 5.
    static unsigned restingPlace(int serial);

    ListLayer* carousel_ = nullptr;   // a child
    bool smallWindow_ = false;
};
