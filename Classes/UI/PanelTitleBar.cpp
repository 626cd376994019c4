/*
 * Builds a bar with a title and a back tab, and slides it in and out of its panel. `create` adds
 * the nodes to one another and returns plain pointers to them, so the struct owns nothing and its
 * pointers serve only while those nodes live. Nothing here joins the back tab to `slideOut`: the
 * caller's `onBack` handler has to start the closing.
 */
#include "UI/PanelTitleBar.h"

#include "Language/Language.h"
#include "UI/CreaterEx.h"
#include "UI/UtilEx.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

// Where the middle of the bar's bottom edge rests, in the panel's coordinates: 600 wide and 90
// high, the bar covers x 12 to 612 and y -674 to -584.
const eng::Vec2 kAt(312, -674);
const eng::Size kLabelBox(320, 50);
constexpr float kTitleX = 183, kTitleRaise = 7;
const eng::Color3B kTitleColor(0, 255, 255), kTitleOutline(0, 40, 55);
constexpr float kBackRight = 10;
constexpr float kBackLabelX = 120, kBackArrowX = 200;
constexpr float kBackSize = 28;
const eng::Color3B kBackColor(0, 215, 255), kBackOutline(0, 25, 30);
constexpr float kOutlineWidth = 2.4f;

} // namespace

PanelTitleBar PanelTitleBar::create(eng::Node* panel, const char* titleKey, float titleSize,
                                    eng::Callback<eng::MenuItem*> onBack) {
    PanelTitleBar out;
    const char* font = gLanguage.getString("font_name");
    eng::Scale9Sprite* bar = eng::Scale9Sprite::create("img/blue_stroke.png");
    bar->setPreferredSize(eng::Size(kWidth, kHeight));
    bar->setAnchorPoint(eng::Vec2(0.5f, 0));
    // The start is y -674 - 90 = -764, which puts the bar's top edge exactly where its bottom edge
    // will rest.
    bar->setPosition(kAt.x, kAt.y - kHeight);
    if (panel) panel->addChild(bar, kZOrder);
    bar->runAction(eng::EaseExponentialOut::create(eng::MoveTo::create(kSlideSeconds, kAt)));
    out.bar = bar;

    out.title = eng::Label::create(gLanguage.getString(titleKey), font, titleSize, kLabelBox, eng::TextHAlign::Center,
                                   eng::TextVAlign::Center);
    out.title->setColor(kTitleColor);
    out.title->setPosition(kTitleX, kHeight / 2 + kTitleRaise);
    bar->addChild(out.title);
    UtilEx::createStroke(out.title, kOutlineWidth, kTitleOutline);

    out.back = CreaterEx::createItemSprite("img/buttons/bt_below.png", eng::Vec2(kWidth - kBackRight, kHeight),
                                           std::move(onBack));
    out.back->setAnchorPoint(eng::Vec2(1, 1));
    // The label and the arrow are children of the tab, so they are placed from the tab's own
    // corner, not the bar's.
    const float labelY = out.back->contentSize().height / 2;
    eng::Label* label = eng::Label::create(gLanguage.getString("back"), font, kBackSize, kLabelBox,
                                           eng::TextHAlign::Center, eng::TextVAlign::Center);
    label->setColor(kBackColor);
    label->setPosition(kBackLabelX, labelY);
    out.back->addChild(label, 1);
    UtilEx::createStroke(label, kOutlineWidth, kBackOutline);
    eng::Sprite* arrow = eng::Sprite::create("img/arrow_green.png");
    arrow->setPosition(kBackArrowX, labelY);
    out.back->addChild(arrow, 1);
    eng::Menu* menu = eng::Menu::create({out.back});
    menu->setPosition(0, 0);
    bar->addChild(menu);
    return out;
}

void PanelTitleBar::slideOut(eng::Callback<> done) const {
    // Without a bar `done` is not run either.
    if (!bar) return;
    // A slide-up still running would go on setting the position against the new move. MoveBy is
    // relative, so the bar ends 90 below wherever it was stopped.
    bar->stopAllActions();
    bar->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::MoveBy::create(kSlideSeconds, eng::Vec2(0, -kHeight))),
        eng::CallFunc::create(std::move(done)),
    }));
}
