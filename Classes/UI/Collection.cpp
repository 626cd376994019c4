/*
 * Shows the article sets of one galaxy per page and exchanges a complete set for its reward.
 * initLayer opens the panel on the page firstPage picks; showCollectionList then builds a row per
 * set from the configured types and the saved counts. touchGetBonusEnd finds the set again from
 * the button's tag and the current page, grants the reward, takes one of each article and updates
 * the touched row in place. Both sides share the tag scheme of the row's children, so a change to
 * tags or nesting in one must be made in the other.
 */
#include "UI/Collection.h"

#include <algorithm>
#include <string>

#include "GameObject/CollectionGalaxy.h"
#include "GameObject/CollectionType.h"
#include "Language/Language.h"
#include "Model/ArticlesNum.h"
#include "Model/Data.h"
#include "Model/DataManager.h"
#include "Model/FragmentManager.h"
#include "Model/GalaxyManager.h"
#include "Model/MainInterfaceManager.h"
#include "UI/CreaterEx.h"
#include "UI/GetBounsTip.h"
#include "UI/ScreenLinks.h"
#include "UI/UtilEx.h"
#include "engine/base/Log.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/ControlButton.h"

namespace {

// A plain pointer that owns nothing; the latest page made by initLayer replaces the one before.
Collection* gInstance = nullptr;

// Both ends count as fragment codes.
constexpr int kFirstFragmentCode = 100, kLastFragmentCode = 401;
const eng::Color3B kNameColor(215, 255, 120);
constexpr float kNameX = 18;
const eng::Size kNameBox(320, 50);
// Distances named LeftOfEnd are subtracted from the title bar's width, so the reward keeps its
// place at the right end when the bar's width changes.
constexpr float kRewardIconLeftOfEnd = 163, kRewardAmountLeftOfEnd = 140;
constexpr float kRewardDigitsScale = 0.74f;
const eng::Color3B kRewardDigits(255, 255, 0);
// The count is placed from the fragment name, not from the bar's end: with a bar of width w the
// name is at w - 178 and the count at w - 178 + 134 = w - 44.
constexpr float kFragNameLeftOfEnd = 178, kFragCountRight = 134;
const eng::Size kFragNameBox(150, 40);
const eng::Color3B kFragOutline(20, 20, 20), kFragCountOutline(0, 30, 40);
const eng::Size kCellFrame(57, 57);
// Cell j starts at 19 + 60 * j; with frames 57 wide this leaves a gap of 3 between neighbours.
constexpr float kFirstCellX = 19, kCellPitch = 60, kCellY = 27;
constexpr int kCellZ = 3;
const eng::Size kCountPlate(53, 53);
constexpr uint8_t kCountPlateOpacity = 200;
constexpr float kCountPlateDrop = 19;
constexpr float kCountDigitsScale = 0.48f;
const eng::Color3B kCountDigits(230, 230, 230);
constexpr float kOutlineWidth = 2.4f;

int savedCount(int articleId) {
    // Stays 0 when the lookup writes nothing, so an article without a saved number counts as not
    // held.
    int n = 0;
    gData.getCollectionNumber(articleId, n);
    return n;
}

bool isFragment(int code) { return code >= kFirstFragmentCode && code <= kLastFragmentCode; }

// The page the panel opens on: the first with a set ready to exchange, else the galaxy
// the player is in.
int firstPage() {
    const int pages = gMainInterfaceManager.getCollectionGalaxyCount();
    for (int page = 1; page <= pages; ++page)
        if (Collection::censorNewCollection(page)) return page;
    // Galaxy 1 is the fallback if the call leaves the value alone.
    int current = 1;
    gData.getCurrentGalaxy(current);
    return current;
}

} // namespace

Collection* Collection::initLayer() {
    auto* page = new Collection();
    if (!page->init()) {
        page->release();
        return nullptr;
    }
    page->autorelease();
    // Set only after init has succeeded, so getInstance never returns a page that failed to open.
    gInstance = page;
    return page;
}

Collection* Collection::getInstance() { return gInstance; }

Collection::Collection() = default;

Collection::~Collection() {
    // The test matters when a newer page has already taken the pointer: the old one going away
    // must not clear it. onExit makes the same test, so the pointer is dropped as soon as the page
    // leaves the stage, even if something still retains it.
    if (gInstance == this) gInstance = nullptr;
}

bool Collection::init() {
    return initList("collection_showroom", gMainInterfaceManager.getCollectionGalaxyCount(), firstPage());
}

void Collection::onExit() {
    if (gInstance == this) gInstance = nullptr;
    PagedRewardList::onExit();
}

// Pages count from 1; a page out of range or a missing galaxy gives an empty string.
std::string Collection::pageNameKey(int page) const {
    const int pages = gMainInterfaceManager.getCollectionGalaxyCount();
    const CollectionGalaxy* galaxy =
        page >= 1 && page <= pages ? gMainInterfaceManager.getCollectionGalaxy(page) : nullptr;
    return galaxy ? galaxy->getName() : std::string();
}

// Only the first listed article is read, and the rest are taken to follow it without gaps: a first
// id of 41 gives 41, 42, 43 and so on up to kArticlesPerSet ids. An empty list gives no ids, which
// callers treat as a set that cannot be exchanged.
std::vector<int> Collection::articlesOf(const CollectionType& set) {
    std::vector<int> ids;
    if (set.getArticles().empty()) return ids;
    const int first = set.getArticles().front();
    for (int j = 0; j < kArticlesPerSet; ++j) ids.push_back(first + j);
    return ids;
}

// Tells whether the page has at least one set with every article held. It derives the ids from the
// set's position and not from articlesOf, so the two agree only while articles are numbered from 1
// without gaps, in galaxy and set order.
bool Collection::censorNewCollection(int page) {
    const int pages = gMainInterfaceManager.getCollectionGalaxyCount();
    if (page < 1 || page > pages) return false;
    int before = 0;
    for (int g = 1; g < page; ++g)
        if (const CollectionGalaxy* galaxy = gMainInterfaceManager.getCollectionGalaxy(g))
            before += galaxy->getCollectionTypeCount();
    const CollectionGalaxy* galaxy = gMainInterfaceManager.getCollectionGalaxy(page);
    const int sets = galaxy ? galaxy->getCollectionTypeCount() : 0;
    // The set index counts from 0 across all galaxies. If galaxy 1 has 4 sets, galaxy 2 starts at
    // index 4, and its first article is 4 * kArticlesPerSet + 1.
    for (int set = before; set < before + sets; ++set) {
        bool held = true;
        for (int j = 1; j <= kArticlesPerSet && held; ++j) held = savedCount(set * kArticlesPerSet + j) > 0;
        if (held) return true;
    }
    return false;
}

// Returns the number of the last row built, or 0 for a page without a galaxy. The counts of the
// whole page are loaded first, then the rows are laid out from them.
int Collection::showCollectionList(eng::Node* layer, int page) {
    const int pages = gMainInterfaceManager.getCollectionGalaxyCount();
    const CollectionGalaxy* galaxy =
        page >= 1 && page <= pages ? gMainInterfaceManager.getCollectionGalaxy(page) : nullptr;
    const int count = galaxy ? galaxy->getCollectionTypeCount() : 0;
    eng::log("[showCollectionList] code = %d", page);
    eng::log("getCollectionCount: %d", count);
    const bool zh = chinese();
    const char* font = gLanguage.getString("font_name");

    ArticlesNum held;
    for (int i = 1; i <= count; ++i) {
        const CollectionType* set = galaxy->getCollectionType(i);
        if (!set) {
            eng::log("Null CollectionType!");
            continue;
        }
        held.load(articlesOf(*set));
    }

    int rows = 0;
    for (int i = 1; i <= count; ++i) {
        const CollectionType* set = galaxy->getCollectionType(i);
        if (!set) continue;
        // The set's own number and not a running count: if set 2 of 3 is null, rows ends as 3 and
        // the others keep their numbers.
        rows = i;
        eng::Scale9Sprite* row = addRowBackground(layer, i, kRowTag + i);
        eng::Scale9Sprite* title = addRowTitleBar(row, -1);
        const eng::Size t = title->contentSize();

        eng::Label* name = eng::Label::create(gLanguage.getString(set->getName().c_str()), font, zh ? 28 : 23,
                                              kNameBox, eng::TextHAlign::Left, eng::TextVAlign::Center);
        name->setColor(kNameColor);
        name->setAnchorPoint(eng::Vec2(0, 0.5f));
        name->setPosition(kNameX, t.height / 2);
        title->addChild(name);

        const int code = set->getRewardCode(), amount = set->getRewardAmount();
        const eng::Vec2 iconAt(t.width - kRewardIconLeftOfEnd, t.height / 2);
        eng::Sprite* icon = nullptr;
        if (code == CollectionType::kRewardGems) icon = CreaterEx::createGemIcon(title, iconAt, false, false);
        else if (code == CollectionType::kRewardDiamonds) icon = CreaterEx::createDiamonIcon(title, iconAt, false, false);
        else if (code == CollectionType::kRewardEnergy) icon = CreaterEx::createEnergyIcon(title, iconAt, false, false);
        // Gems, diamonds and energy have an icon with digits beside it; any other code is shown as
        // a fragment, by name and "x" amount.
        if (icon) {
            CreaterEx::createAtlasText(title, std::to_string(amount).c_str(), eng::Vec2(0, 0.5f),
                                       eng::Vec2(t.width - kRewardAmountLeftOfEnd, t.height / 2), kRewardDigitsScale,
                                       255, kRewardDigits, true);
        } else {
            eng::Label* fragment = eng::Label::create(FragmentManager::getFragName(code), font, zh ? 26 : 18,
                                                      kFragNameBox, eng::TextHAlign::Center, eng::TextVAlign::Center);
            fragment->setColor(UtilEx::getFragColor(code));
            fragment->setPosition(t.width - kFragNameLeftOfEnd, t.height / 2);
            title->addChild(fragment);
            UtilEx::createStroke(fragment, kOutlineWidth, kFragOutline);
            eng::Label* times = eng::Label::create("x" + std::to_string(amount), font, 26);
            times->setPosition(fragment->position().x + kFragCountRight, t.height / 2);
            title->addChild(times);
            UtilEx::createStroke(times, kOutlineWidth, kFragCountOutline);
        }

        const std::vector<int> articles = articlesOf(*set);
        for (int j = 0; j < static_cast<int>(articles.size()); ++j) {
            const int n = held.getArticleNum(articles[j]);
            eng::Scale9Sprite* frame = eng::Scale9Sprite::create("img/black_blue_stroke.png");
            frame->setPreferredSize(kCellFrame);
            frame->setAnchorPoint(eng::Vec2(0, 0));
            frame->setPosition(kFirstCellX + kCellPitch * static_cast<float>(j), kCellY);
            // The claim finds the frame by this tag on the row and the icon by its tag on the
            // frame, to dim the icon when the last copy is spent.
            row->addChild(frame, kCellZ, kCellFrameTag + j);
            eng::Sprite* article = eng::Sprite::create(_getArticleIcon(articles[j]));
            article->setPosition(kCellFrame.width / 2, kCellFrame.height / 2);
            if (n < 1) article->setOpacity(kMissingArticleOpacity);
            frame->addChild(article, 0, kCellIconTag);

            eng::Scale9Sprite* plate = eng::Scale9Sprite::create("img/black_fillet_3px.png");
            plate->setPreferredSize(kCountPlate);
            plate->setOpacity(kCountPlateOpacity);
            // For j = 2 the frame is at 139, 27, so the plate goes to 167.5, 36.5: the frame's
            // middle lowered by 19. Its lower z order puts it behind the frame.
            plate->setPosition(frame->position().x + kCellFrame.width / 2,
                               frame->position().y + kCellFrame.height / 2 - kCountPlateDrop);
            row->addChild(plate, 0, kCountPlateTag + j);
            // Created without a parent, so that it can be added below with the tag the claim uses
            // to rewrite the number.
            eng::DigitLabel* digits = CreaterEx::createAtlasText(nullptr, std::to_string(n).c_str(), eng::Vec2(0.5f, 0),
                                                                 eng::Vec2(kCountPlate.width / 2, 0), kCountDigitsScale,
                                                                 255, kCountDigits, true);
            if (digits) plate->addChild(digits, 0, kCountDigitsTag);
        }

        // A set that lists no article has nothing to exchange.
        const bool complete = !articles.empty() && held.checkCollected(articles);
        // The touch handler reads the button's tag as the set number, so it has to be the same i
        // that getCollectionType takes.
        addClaimButton(row, i, "exchange", kButtonLabelTag, complete);
    }
    // This only logs; the rows are built whether or not the galaxy's data is found.
    if (galaxy && (!gGalaxyManager || !gGalaxyManager->findGalaxyData(galaxy->getName().c_str())))
        eng::log("Null GalaxyData!");
    finishRows();
    return rows;
}

void Collection::touchGetBonusEnd(eng::Control* button) {
    if (!button) return;
    // Comes before the checks, so the button gets its plain colour back even when the claim is
    // turned down.
    button->setColor(eng::Color3B(255, 255, 255));
    if (!claimAllowed()) return;
    eng::Node* row = button->parent();
    // The tag only has meaning together with listPage_. A button whose row is not in the current
    // list could name a set of another page, so it is ignored.
    if (!row || row->parent() != list_) return;
    const int tag = button->tag();
    eng::log("touch bouns button - %d", tag);
    const int pages = gMainInterfaceManager.getCollectionGalaxyCount();
    const CollectionGalaxy* galaxy =
        listPage_ >= 1 && listPage_ <= pages ? gMainInterfaceManager.getCollectionGalaxy(listPage_) : nullptr;
    const CollectionType* set = galaxy ? galaxy->getCollectionType(tag) : nullptr;
    if (!set) return;
    const std::vector<int> articles = articlesOf(*set);
    if (articles.empty()) return;
    eng::log("--- cID=%d", articles.front());

    const int code = set->getRewardCode(), amount = set->getRewardAmount();
    // One code picks one kind, so at most one of the four amounts becomes non-zero; fragmentId is
    // set only along with fragments.
    int gems = 0, energy = 0, diamonds = 0, fragments = 0, fragmentId = 0;
    if (code == CollectionType::kRewardEnergy) energy = amount;
    else if (code == CollectionType::kRewardGems) gems = amount;
    else if (code == CollectionType::kRewardDiamonds) diamonds = amount;
    else if (isFragment(code)) fragments = amount, fragmentId = code;
    // The dialog only displays the amounts. The gains below do not depend on it and run even when
    // it could not be created.
    if (GetBonusTip* dialog = GetBonusTip::initLayer(gLanguage.getString("exchange_collection_tip"), true, gems,
                                                     energy, diamonds, fragments, fragmentId))
        addChild(dialog, kRewardDialogZ);
    if (energy > 0) gDataManager.gainEnergy(energy, true);
    if (gems > 0) gDataManager.gainGem(gems, true);
    if (diamonds > 0) gDataManager.gainDiamon(diamonds, true);
    if (fragments > 0) gDataManager.gainTatter(fragmentId, fragments, true);

    auto* exchange = dynamic_cast<eng::ControlButton*>(button);
    for (int j = 0; j < static_cast<int>(articles.size()); ++j) {
        // Reads the saved number afresh and takes one copy, never going below 0: 3 becomes 2 and
        // the cell stays lit, 1 becomes 0 and the steps below dim it.
        const int n = std::max(0, savedCount(articles[j]) - 1);
        gData.setCollectionNumber(articles[j], n);
        if (eng::Node* plate = row->getChildByTag(kCountPlateTag + j))
            if (auto* digits = plate->getChildByTagAs<eng::DigitLabel>(kCountDigitsTag))
                digits->setString(std::to_string(n));
        if (n >= 1) continue;
        // One article at 0 is enough to make the set incomplete. The cast gives null for a control
        // of another type, whose look is then left alone.
        if (exchange && exchange->isEnabled()) setClaimButtonLook(exchange, kButtonLabelTag, false);
        if (eng::Node* frame = row->getChildByTag(kCellFrameTag + j))
            if (eng::Node* icon = frame->getChildByTag(kCellIconTag)) icon->setOpacity(kMissingArticleOpacity);
    }

    // Runs after the loop, when all the lowered counts are stored; the readiness check in this
    // class reads those same saved counts.
    screenlinks::censorNewCollection();
}
