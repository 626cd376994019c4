/*
 * Shows each galaxy's achievements as one page of a paged reward list and pays out their rewards.
 * init picks the first page, and showAchievementList builds a row per achievement, numbered k from
 * 1. Views are found again by tags made of a base plus k, while rowIds_ remembers for each list
 * layer which achievement id stands in which row. reloadShowAchievement refreshes existing rows in
 * place, and touchGetBonusEnd goes from button to row to record, marks the claim and books the
 * gains. The base class moves between pages through list_ and nextList_.
 */
#include "UI/Achievement.h"

#include <algorithm>
#include <cstdio>

#include "GameObject/AchievementGalaxy.h"
#include "GameObject/AchievementType.h"
#include "Language/Language.h"
#include "Model/Data.h"
#include "Model/DataManager.h"
#include "Model/GalaxyManager.h"
#include "Model/MainInterfaceManager.h"
#include "UI/GetBounsTip.h"
#include "UI/ScreenLinks.h"
#include "UI/UtilEx.h"
#include "Utils/FormatInts.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/ui/ControlButton.h"

namespace {

Achievement* gInstance = nullptr;

// The pages whose unseen counts the save keeps.
constexpr int kCountedPages = 3;

const eng::Color3B kKeyColor(255, 230, 145), kKeyOutline(70, 30, 2);
constexpr float kKeyX = 21;
const eng::Size kBarFrame(156, 26);
constexpr float kBarFrameRight = 21, kBarFrameBelowTop = 8;
constexpr uint8_t kBarFrameOpacity = 155;
constexpr float kBarFillWidth = 149, kBarFillMinWidth = 3, kBarFillHeight = 22, kBarFillX = 2;
const eng::Color3B kBarFillColor(0, 255, 255);
constexpr float kProgressX = 76;
const eng::Color3B kProgressColor(255, 255, 255), kProgressOutline(25, 25, 25);
const eng::Size kDescriptionBox(300, 70);
constexpr float kDescriptionBelowTop = 63;
const eng::Color3B kDescriptionColor(230, 230, 230), kDescriptionOutline(0, 40, 45);
const eng::Size kBadge(158, 51);
constexpr float kBadgeRight = 25, kBadgeY = 22;
constexpr uint8_t kBadgeOpacity = 50;
const eng::Color3B kBadgeText(120, 175, 200), kBadgeOutline(5, 50, 70);
constexpr float kOutlineWidth = 2.4f;

// Longer targets get smaller type to fit the bar: 999,999 is drawn at 18, 1,000,000 at 17 and
// 10,000,000 at 14.5.
float progressFontSize(int target) {
    if (target > 9999999) return 14.5f;
    if (target > 999999) return 17;
    return 18;
}

// The page the panel opens on: the first counted page with unseen completed
// achievements, else the galaxy the player is in.
int firstPage() {
    int counts[kCountedPages] = {0, 0, 0};
    // Pages count from 1 and the array from 0. With counts of 0, 2 and 5 the panel opens on page
    // 2.
    if (gData.getHaveAchievementCount(counts[0], counts[1], counts[2]))
        for (int g = 1; g <= kCountedPages; ++g)
            if (counts[g - 1] >= 1) return g;
    // Starts at 1 so that there is a valid page even if the call below leaves it alone.
    int current = 1;
    gData.getCurrentGalaxy(current);
    return current;
}

} // namespace

Achievement* Achievement::initLayer() {
    auto* page = new Achievement();
    if (!page->init()) {
        // Drops the reference from new; gInstance is changed only after init has succeeded.
        page->release();
        return nullptr;
    }
    page->autorelease();
    gInstance = page;
    return page;
}

Achievement* Achievement::getInstance() { return gInstance; }

Achievement::Achievement() { eng::log("Achievement::Achievement"); }

Achievement::~Achievement() {
    if (gInstance == this) gInstance = nullptr;
    eng::log("Achievement::~Achievement");
}

bool Achievement::init() {
    return initList("achievement", gMainInterfaceManager.getAchievementGalaxyCount(), firstPage());
}

void Achievement::onExit() {
    // Cleared on leaving the stage, not just on destruction, because other references can keep the
    // object alive longer.
    if (gInstance == this) gInstance = nullptr;
    PagedRewardList::onExit();
}

std::string Achievement::pageNameKey(int page) const {
    const AchievementGalaxy* galaxy = gMainInterfaceManager.findAchievementGalaxy(page);
    return galaxy ? galaxy->getName() : std::string();
}

// Looks only in the list now on show, not in one sliding in. Returns 0 for an unknown row, which
// cannot clash with an id since ids start at 1. With ids 1, 3 and 4 listed, row 2 gives 3.
int Achievement::achievementIdOfRow(int row) const {
    auto it = rowIds_.find(list_);
    if (it == rowIds_.end() || row < 1 || row > static_cast<int>(it->second.size())) return 0;
    return it->second[row - 1];
}

int Achievement::showAchievementList(eng::Node* layer, int page) {
    std::vector<int>& ids = rowIds_[layer];
    // A layer filled a second time must not keep its old ids, or the row numbers would point at
    // the wrong achievements.
    ids.clear();
    const AchievementGalaxy* galaxy = gMainInterfaceManager.findAchievementGalaxy(page);
    const bool zh = chinese();
    const char* font = gLanguage.getString("font_name");
    int k = 0;
    for (int id = 1; galaxy && id <= galaxy->getCount(); ++id) {
        const AchievementType* record = galaxy->findAchievementType(id);
        // Ids may have gaps. A missing one is skipped before k advances, so rows stay contiguous:
        // ids 1 and 3 become rows 1 and 2.
        if (!record) continue;
        ++k;
        ids.push_back(id);
        eng::Scale9Sprite* row = addRowBackground(layer, k, kRowTag + k);
        eng::Scale9Sprite* title = addRowTitleBar(row, kTitleTag + k);

        eng::Label* key = outlinedLabel(gLanguage.getString(record->getKey().c_str()), zh ? 28 : 24, kKeyColor,
                                        kKeyOutline, eng::Size(), eng::TextHAlign::Left);
        key->setAnchorPoint(eng::Vec2(0, 0.5f));
        key->setPosition(kKeyX, title->contentSize().height / 2);
        title->addChild(key);
        showProgress(row, k, *record);

        std::string text = gLanguage.getString(record->getText().c_str());
        // Only texts with a %d placeholder take the target; others are shown as they are.
        if (text.find("%d") != std::string::npos) text = formatInts(text, {record->getTarget()});
        eng::Label* description = eng::Label::create(text, font, zh ? 24 : 20, kDescriptionBox,
                                                     eng::TextHAlign::Left, eng::TextVAlign::Top);
        description->setColor(kDescriptionColor);
        description->setAnchorPoint(eng::Vec2(0, 1));
        description->setPosition(kKeyX, row->contentSize().height - kDescriptionBelowTop);
        row->addChild(description);
        UtilEx::createStroke(description, kOutlineWidth, kDescriptionOutline);

        // A claimed achievement gets the badge and has no button. An unclaimed one always gets a
        // button, which looks claimable only when its condition is met.
        if (record->getExchanged() != 0) addBadge(row, k);
        else addClaimButton(row, k, "get_bonus", kClaimLabelTag + k, record->getIsMeetExchangeConditions());
    }
    // Only logged: the rows are already built and stay.
    if (galaxy && (!gGalaxyManager || !gGalaxyManager->findGalaxyData(galaxy->getName().c_str())))
        eng::log("Null GalaxyData!");
    finishRows();
    // The number of rows really made, which is below the galaxy's count when ids are missing. An
    // unknown galaxy gives 0.
    return k;
}

// Serves both building and refreshing: each part is looked up by tag, made if absent and otherwise
// updated, so repeated calls do not stack up bars. Needs the title bar from addRowTitleBar and
// does nothing without it.
void Achievement::showProgress(eng::Node* row, int k, const AchievementType& record) {
    eng::Node* title = row->getChildByTag(kTitleTag + k);
    if (!title) return;
    eng::Node* frame = title->getChildByTag(kBarFrameTag + k);
    if (!frame) {
        eng::Scale9Sprite* box = eng::Scale9Sprite::create("img/black_fillet_3px.png");
        box->setPreferredSize(kBarFrame);
        box->setAnchorPoint(eng::Vec2(1, 1));
        const eng::Size t = title->contentSize();
        box->setPosition(t.width - kBarFrameRight, t.height - kBarFrameBelowTop);
        box->setOpacity(kBarFrameOpacity);
        title->addChild(box, 0, kBarFrameTag + k);
        frame = box;
    }
    const int target = record.getTarget();
    const int progress = record.getCurrentProgress();
    // A goal without a target is met from the start; a saved progress above its target
    // (a starting balance, say) fills the bar and no more.
    const float done = target > 0 ? std::clamp(static_cast<float>(progress) / static_cast<float>(target), 0.0f, 1.0f)
                                  : 1.0f;
    auto* fill = frame->getChildByTagAs<eng::Scale9Sprite>(kBarFillTag + k);
    if (!fill) {
        fill = eng::Scale9Sprite::create("img/blue_fillet_2px.png");
        fill->setColor(kBarFillColor);
        fill->setAnchorPoint(eng::Vec2(0, 0.5f));
        fill->setPosition(kBarFillX, frame->contentSize().height / 2);
        frame->addChild(fill, 0, kBarFillTag + k);
    }
    // The extra 3 keeps a sliver visible at zero progress. Half done gives 0.5 * 149 + 3 = 77.5.
    // Full gives 152, which from x = 2 ends at 154, inside the 156 wide frame.
    fill->setPreferredSize(eng::Size(done * kBarFillWidth + kBarFillMinWidth, kBarFillHeight));

    char text[32];
    // The text shows the raw progress, so it can read "120 / 100" while the bar is merely full.
    // Two ints of up to 11 characters, the separator and the terminator take 26 bytes at most.
    std::snprintf(text, sizeof text, "%d / %d", progress, target);
    auto* label = frame->getChildByTagAs<eng::Label>(kProgressTag + k);
    if (!label) {
        label = eng::Label::create(text, gLanguage.getString("font_name"), progressFontSize(target));
        label->setColor(kProgressColor);
        label->setPosition(kProgressX, frame->contentSize().height / 2);
        frame->addChild(label, 1, kProgressTag + k);
    } else {
        label->setString(text);
        label->setFontSize(progressFontSize(target));
    }
    // Runs after both branches, so that the outline is made for the text and size just set.
    UtilEx::createStroke(label, kOutlineWidth, kProgressOutline);
}

void Achievement::addBadge(eng::Node* row, int k) {
    eng::Scale9Sprite* badge = eng::Scale9Sprite::create("img/blue_corners.png");
    badge->setPreferredSize(kBadge);
    badge->setAnchorPoint(eng::Vec2(1, 0));
    badge->setPosition(row->contentSize().width - kBadgeRight, kBadgeY);
    badge->setOpacity(kBadgeOpacity);
    row->addChild(badge, 1, kBadgeTag + k);
    eng::Label* label = outlinedLabel(gLanguage.getString("have_received"), 28, kBadgeText, kBadgeOutline);
    label->setPosition(kBadge.width / 2, kBadge.height / 2);
    badge->addChild(label, 1, kBadgeLabelTag + k);
}

// During a page change two lists exist, and either may show the page, so both are checked.
void Achievement::reloadShowAchievement(int page) {
    if (list_ && listPage_ == page) reloadRows(list_, page);
    if (nextList_ && nextListPage_ == page) reloadRows(nextList_, page);
}

void Achievement::reloadRows(eng::Node* layer, int page) {
    const AchievementGalaxy* galaxy = gMainInterfaceManager.findAchievementGalaxy(page);
    auto ids = rowIds_.find(layer);
    if (!galaxy || ids == rowIds_.end()) return;
    // Walks the ids recorded when the layer was built, so that row k is matched with the same
    // achievement even where ids have gaps.
    for (size_t i = 0; i < ids->second.size(); ++i) {
        const int k = static_cast<int>(i) + 1;
        const AchievementType* record = galaxy->findAchievementType(ids->second[i]);
        eng::Node* row = layer->getChildByTag(kRowTag + k);
        if (!record || !row) continue;
        showProgress(row, k, *record);
        // The claim button's tag is the bare k, without a base; touchGetBonusEnd reads the row
        // number back from it.
        auto* button = row->getChildByTagAs<eng::ControlButton>(k);
        // Only ever switches a button on. A claimed row has had its button removed, so none is
        // found there.
        if (button && !button->isEnabled() && record->getExchanged() == 0 && record->getIsMeetExchangeConditions())
            setClaimButtonLook(button, kClaimLabelTag + k, true);
    }
}

void Achievement::listAnimationEnd() {
    // Kept only as a map key. The base call may destroy this layer, so it must not be dereferenced
    // afterwards.
    const eng::Node* old = list_;
    PagedRewardList::listAnimationEnd();
    // If the list was replaced, its ids would otherwise stay under a dead pointer. If it is still
    // the same list, its ids are still needed.
    if (old != list_) rowIds_.erase(old);
}

void Achievement::touchGetBonusEnd(eng::Control* button) {
    if (!button) return;
    // Done before the checks below, so that a refused touch does not leave the button tinted.
    button->setColor(eng::Color3B(255, 255, 255));
    if (!claimAllowed()) return;
    eng::Node* row = button->parent();
    // listPage_ and achievementIdOfRow describe list_ alone. A button on the other list would be
    // matched with the wrong achievement.
    if (!row || row->parent() != list_) return;
    const int k = button->tag();
    AchievementGalaxy* galaxy = gMainInterfaceManager.findAchievementGalaxy(listPage_);
    AchievementType* record = galaxy ? galaxy->findAchievementType(achievementIdOfRow(k)) : nullptr;
    // The record decides, not the look of the button, so an achievement already claimed or not yet
    // met pays nothing.
    if (!record || record->getExchanged() != 0 || !record->getIsMeetExchangeConditions()) return;
    const int page = listPage_;

    // Removal may free the button, so it is not used after this; k, row and page were taken
    // beforehand.
    button->removeFromParent();
    addBadge(row, k);

    const int fragmentId = record->getFragmentRewardId();
    const int fragments = record->getFragmentAmount(fragmentId);
    const int gems = record->getGemReward(), energy = record->getEnergyReward(), diamonds = record->getDiamondReward();
    // The dialog only displays the reward. If it cannot be made, the claim goes on all the same.
    if (GetBonusTip* dialog = GetBonusTip::initLayer(gLanguage.getString("get_bonus_tip"), true, gems, energy,
                                                     diamonds, fragments, fragmentId))
        addChild(dialog, kRewardDialogZ);

    // Marked as claimed before any gain is booked, so a row refresh set off by the gains already
    // sees it as claimed.
    record->setExchange(page, 1);
    // Uses the page the record came from, as firstPage chooses by these per-page counts.
    gData.delHaveAchievementCount(page);

    if (gems > 0) gDataManager.gainGem(gems, true);
    if (energy > 0) gDataManager.gainEnergy(energy, true);
    if (diamonds > 0) gDataManager.gainDiamon(diamonds, true);
    if (fragments > 0) gDataManager.gainTatter(fragmentId, fragments, true);

    // Comes last, once the claim and all gains are recorded, so that it works from the new state.
    screenlinks::censorNewAchievement();
}
