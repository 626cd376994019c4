#pragma once
// The shared body of the achievements and collection pages: one galaxy per page of rows
// that scroll vertically, each row with a claim button; a title bar with the page's name
// and two arrows that slide to the neighbouring page behind a short loading overlay.
//
// A claim counts only for a tap: the page's own touch handler (priority 0, not
// swallowing) sees each touch and its end before the row buttons do, and notes whether
// it was a tap. Main thread only.

#include <string>

#include "UI/CropLayer.h"
#include "UI/KineticScroll.h"
#include "engine/label/Label.h"

namespace eng {
class ColorLayer;
class Control;
class ControlButton;
class MenuItem;
class MenuItemSprite;
class Node;
class Scale9Sprite;
} // namespace eng

class PagedRewardList : public CropLayer {
public:
    static constexpr float kPageWidth = 624;
    static constexpr float kRowPitch = 148;
    static constexpr float kVisibleRows = 572;     // the height the rows scroll in
    static constexpr int kArrowIconTag = 1829;
    static constexpr int kLoadingOverlayTag = 1123;
    static constexpr int kLoadingOverlayZ = 9993;
    static constexpr int kStaleTag = 1230;         // removed whenever a page is built
    static constexpr int kTitleBarZ = 9999;
    static constexpr int kRewardDialogZ = 9999;
    static constexpr int kListZ = 9;

    // Arrows.
    virtual void touchLeftButton(eng::MenuItem* item);
    virtual void touchRightButton(eng::MenuItem* item);
    // A row's claim button: pressed, released inside (the claim), dragged off or cancelled.
    virtual void touchGetBonusDown(eng::Control* button);
    virtual void touchGetBonusEnd(eng::Control* button) = 0;
    virtual void touchGetBonusCancle(eng::Control* button);
    // max(0, 148 x rows - 572): the list's highest y.
    virtual float maxPosY() const;
    // The left arrow is disabled on page 1 and the right one on the last page.
    virtual void censorArrowButtonState();
    virtual void startLoadingList(float dt);
    virtual void listLoading(float dt);
    virtual void listLoadingAnimation(float dt);
    virtual void listAnimationEnd();

    void onExit() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void onTouchCancelled(eng::Touch* touch) override;
    void update(float dt) override;

    int getPage() const { return page_; }
    int getPageCount() const { return pageCount_; }
    int getRowCount() const { return rowCount_; }
    eng::Node* getList() const { return list_; }
    eng::Node* getTitleBar() const { return titleBar_; }
    eng::Label* getPageNameLabel() const { return pageName_; }
    eng::MenuItemSprite* getLeftArrow() const { return leftArrow_; }
    eng::MenuItemSprite* getRightArrow() const { return rightArrow_; }
    bool isTap() const { return tap_; }
    bool isPaging() const { return paging_; }
    float getVelocity() const { return scroll_.velocity(); }

protected:
    // Builds the page on the page base: pageCount pages, the first one shown, the title
    // text under titleKey. Subclasses call it from their init.
    bool initList(const char* titleKey, int pageCount, int firstPage);
    // Fills the layer with the page's rows; the number of rows.
    virtual int showList(eng::Node* layer, int page) = 0;
    // The language key of a page's name.
    virtual std::string pageNameKey(int page) const = 0;

    // The end of the rows' build: the stale child goes, touch comes back, the page sound.
    void finishRows();
    // Whether the release that just ended on a claim button may pay: touch on, a tap that
    // began on the page, and no page change under way.
    bool claimAllowed() const;

    // Row pieces shared by both pages.
    static eng::Scale9Sprite* addRowBackground(eng::Node* layer, int row, int tag);
    static eng::Scale9Sprite* addRowTitleBar(eng::Node* rowBackground, int tag);
    // A 158 x 51 claim button at the row's lower right, wired to the touch handlers.
    eng::ControlButton* addClaimButton(eng::Node* rowBackground, int tag, const char* captionKey, int captionTag,
                                       bool enabled);
    // The claimable look (enabled) or the disabled one.
    static void setClaimButtonLook(eng::ControlButton* button, int captionTag, bool enabled);
    static eng::Label* outlinedLabel(const std::string& text, float size, eng::Color3B color, eng::Color3B outline,
                                     eng::Size box = eng::Size(),
                                     eng::TextHAlign hAlign = eng::TextHAlign::Center);
    static bool chinese();

    int rowCount_ = 0;
    int page_ = 1;
    int pageCount_ = 0;
    eng::MenuItemSprite* leftArrow_ = nullptr;
    eng::MenuItemSprite* rightArrow_ = nullptr;
    eng::ColorLayer* background_ = nullptr;
    eng::Node* list_ = nullptr;          // the shown rows
    int listPage_ = 0;                   // the page list_ shows
    eng::Node* nextList_ = nullptr;      // the rows sliding in while the page changes
    int nextListPage_ = 0;
    int nextRowCount_ = 0;
    bool pagingLeft_ = false;
    eng::Node* titleBar_ = nullptr;
    eng::Label* pageName_ = nullptr;
    KineticScroll scroll_;
    float lowerTouchBound_ = 0;
    bool touchEnabled_ = true;
    bool tap_ = true;
    bool paging_ = false;

private:
    void onLeftArrow(eng::MenuItem* item) { touchLeftButton(item); }
    void onRightArrow(eng::MenuItem* item) { touchRightButton(item); }
    void turnPage(int page, bool left);
    void setArrowEnabled(eng::MenuItemSprite* arrow, bool enabled);
    void releaseList(KineticScroll::Release release, bool cancelled);
};
