/*
 * Turns touches on the build bar into builds and slot selections in the battle world. While the
 * finger is down, touchTest keeps the lit button under it in selected_. When the finger lifts,
 * onTouchEnded asks the world's builder about that button's slot and then schedules a build,
 * selects or releases the guardian slot, or shows a tip. An ordinary button leaves selected_ by
 * the end of its touch, but a guardian's can stay there across touches while it waits for a place
 * on the map.
 */
#include "Layers/FighterListView.h"

#include <cstdio>

#include "Game/FighterBuilder.h"
#include "Game/FighterSlot.h"
#include "Game/Game.h"
#include "GameObject/FighterType.h"
#include "Layers/FighterSlotView.h"
#include "Layers/GameLayer.h"
#include "UI/LangText.h"
#include "UI/TextFormat.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr const char* kBackgroundImage = "img/battle_ui/plain_box.png";
} // namespace

FighterListView* FighterListView::create(eng::Size size) {
    auto* list = new FighterListView();
    if (!list->init(size)) {
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool FighterListView::init(eng::Size) {
    if (!gGame) return false;
    eng::Sprite* background = eng::Sprite::create(kBackgroundImage);
    background->setAnchorPoint(eng::Vec2(0, 0));
    background->setPosition(kBackgroundX, 0);
    addChild(background);
    setContentSize(background->contentSize());

    float x = 0;
    // Slot indices start at 1. A slot without a view is skipped and leaves no gap, so a position
    // in views_ need not match a slot index; getView compares slot pointers for that reason.
    for (int i = 1; i <= gGame->fighterSlotCount(); ++i) {
        FighterSlotView* view = FighterSlotView::create(gGame->getFighterSlot(i));
        if (!view) continue;
        view->setAnchorPoint(eng::Vec2(0, 0));
        view->setPosition(x, 2);
        addChild(view);
        views_.push(view);
        // With views 95 wide and a gap of 2, the buttons start at x = 0, 97, 194 and so on.
        x += view->contentSize().width + kViewGap;
    }
    setSwallowsTouches(true);
    return true;
}

void FighterListView::onEnter() {
    setTouchEnabled(true);
    eng::Layer::onEnter();
}

FighterSlotView* FighterListView::getView(int index) const {
    FighterSlot* slot = gGame ? gGame->getFighterSlot(index) : nullptr;
    if (!slot) return nullptr;
    for (FighterSlotView* view : views_)
        if (view->getSlot() == slot) return view;
    return nullptr;
}

void FighterListView::cancelSelected() { selected_ = nullptr; }

void FighterListView::setSelected(int index) { selected_ = getView(index); }

// A call for any slot other than the selected guardian's is ignored, so it cannot disturb a button
// the player has picked since.
void FighterListView::onGuardianLocationSet(FighterSlot* slot) {
    if (!selected_ || !selected_->isGuardian() || selected_->getSlot() != slot) return;
    // The placed guardian's button no longer looks chosen.
    selected_->normalState();
    selected_ = nullptr;
}

void FighterListView::releaseLook(FighterSlotView* view) {
    view->normalState();
    if (view->isGuardian() && view->getSlot()->readyForNextBuild()) view->enableBuild(true);
}

bool FighterListView::touchTest(eng::Vec2 worldPoint) {
    const eng::Vec2 p = convertToNodeSpace(worldPoint);
    const eng::Size s = contentSize();
    const bool inside = p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
    // Sliding off the bar drops an ordinary button, so lifting the finger there builds nothing. A
    // guardian stays in selected_, because the touch that places it lands outside the bar.
    if (!inside || views_.empty()) {
        if (selected_) {
            selected_->normalState();
            if (!selected_->isGuardian()) {
                selected_ = nullptr;
            } else if (selected_->getSlot()->readyForNextBuild()) {
                selected_->enableBuild(true);
            }
        }
        return false;
    }
    FighterSlotView* candidate = nullptr;
    // Dark buttons cannot be picked. A slot held back by a cap keeps its light, so it still gets
    // here and can have its tip shown in onTouchEnded.
    for (FighterSlotView* view : views_)
        if (view->isLightOn() && view->hitTest(worldPoint)) {
            candidate = view;
            break;
        }
    // Over a gap or a dark button the previous choice stands. The selected button itself also
    // returns here, so its press animation does not restart with every move.
    if (!candidate || candidate == selected_) return true;
    candidate->touchState();
    if (selected_) releaseLook(selected_);
    selected_ = candidate;
    return true;
}

bool FighterListView::onTouchBegan(eng::Touch* touch) {
    moved_ = false;
    start_ = touch->location();
    return touchTest(touch->location());
}

void FighterListView::onTouchMoved(eng::Touch* touch) {
    moved_ = true;
    touchTest(touch->location());
}

void FighterListView::onTouchEnded(eng::Touch* touch) {
    if (!selected_ || !gGame) return;
    FighterSlot* slot = selected_->getSlot();
    // Drift is the straight distance from the first point to the last: a finger that wanders but
    // comes back within 6 points still taps, while one lifted 8 points away cancels, even on the
    // same button.
    if (moved_ && touch->location().distance(start_) > kTapDrift) {
        eng::log("move too much");
        if (slot == gGame->getSelectedSlot()) gGame->cancelSelecteSlot();
        selected_->normalState();
        selected_ = nullptr;
        return;
    }
    FighterBuilder& builder = gGame->getBuilder();
    GameLayer* layer = gGame->getGameLayer();
    if (builder.readyForNextBuild(slot)) {
        if (!selected_->isGuardian()) {
            builder.tryScheduleBuild(slot);
            selected_->normalState();
            gGame->onSelectSlot(slot);
            selected_ = nullptr;
        } else if (slot == gGame->getSelectedSlot()) {
            gGame->cancelSelecteSlot();
            selected_->normalState();
            selected_ = nullptr;
        } else {
            // The button stays pressed until the guardian is placed or released.
            gGame->onSelectSlot(slot);
        }
        if (layer) layer->closeTip();
        return;
    }
    if (layer) {
        // The type's own cap is reported only while the overall cap leaves room; otherwise the
        // overall message below is shown. A slot blocked for another reason, such as a cooldown,
        // gets no tip.
        if (builder.canBuildMore() && slot->hasFlag(kSlotFlagTypeMax)) {
            const FighterType* type = slot->getType();
            const char* name = type ? FighterType::getFtName(type->type) : nullptr;
            const std::string word = langText(formatText("%s_w", name ? name : "").c_str());
            layer->displayTip(formatText(langText("fighter_build_max").c_str(), word.c_str(),
                                         static_cast<int>(slot->getTypeCap()))
                                  .c_str());
        }
        if (!builder.canBuildMore()) layer->displayTip(langText("build_max").c_str());
    }
    selected_->normalState();
    selected_ = nullptr;
}

void FighterListView::onTouchCancelled(eng::Touch*) {
    if (!selected_) return;
    releaseLook(selected_);
    selected_ = nullptr;
}
