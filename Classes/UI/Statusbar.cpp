/*
 * Runs the station's status bar: a sliding stand that carries the captain's head, the energy and
 * gem readouts, the back button, the content panels and the notice banners. touchCaptainHead,
 * touchEnergybar and touchGembar lower the stand and open the captain screen or the shop behind
 * it; touchBack raises it, which moves those screens out and works out the level-up tip again. The
 * end of each slide turns the menu back on. The widgets belong to the stand, so onExit removes it
 * and clears the pointers to them, and the methods that test those pointers then do nothing.
 */
#include "UI/Statusbar.h"

#include <cstdio>
#include <string>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/GameDirector.h"
#include "GameObject/Captain.h"
#include "Language/Language.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/MainInterfaceManager.h"
#include "UI/ButtonSound.h"
#include "UI/CreaterEx.h"
#include "UI/LangText.h"
#include "UI/MainButtonList.h"
#include "UI/MiniLoading.h"
#include "UI/MissionList.h"
#include "UI/NormalTip.h"
#include "UI/StationBadges.h"
#include "UI/StationScreens.h"
#include "UI/UtilEx.h"
#include "Utils/HostCalls.h"
#include "Utils/UpgradeAppManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"

namespace {

// Set by initLayer once init has succeeded, and cleared by onExit or the destructor, but only by
// the bar it points to.
Statusbar* gInstance = nullptr;

constexpr const char* kSlideSound = "Sounds/sound_stage_list2.mp3";
const eng::Color3B kPressed(155, 155, 155);
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kReadout(12, 100, 99);

constexpr float kDownSeconds = 0.45f, kUpSeconds = 0.62f;
constexpr float kHeadWait = 0.6f, kShopSwitchWait = 0.3f, kShopOpenWait = 0.6f;
const eng::Size kBarSize(340, 51);
const eng::Vec2 kEnergyBarAt(628 - 31 - 54, 98);
constexpr float kGemBarBelow = 62;
const eng::Size kCellFrame(225, 32);
constexpr float kFirstCellX = 11, kCellStep = 16;

// Order inside the stand, from back to front: content box 9900, upper frame 9990, lower frame
// 9999, menu 10001, icons 10002, then the grid lines and the light. A new child has to fit into
// this order or a frame will cover it.
constexpr int kStandDownZ = 9999, kStandUpZ = 9990, kLightZ = 99999, kGridZ = 99999, kContentBoxZ = 9900;
constexpr int kMenuZ = 10001;
constexpr int kIconZ = 10002;
constexpr int kExitTipZ = 999;
constexpr int kUpdateShadeTag = 600, kUpdateShadeZ = 100000, kUpdateTipZ = 100001;

// Picks the picture variant and the font sizes: 1 for Chinese, 0 for every other language.
int languageCode() { return gLanguage.getLanCode() == kLangZh ? 1 : 0; }

// The pattern must hold exactly one %d and give fewer than 128 characters, or the path is cut.
// With Chinese set, "back_text_%d.png" becomes "back_text_1.png".
std::string withLanguage(const char* pattern) {
    char path[128];
    std::snprintf(path, sizeof path, pattern, languageCode());
    return path;
}

int savedCaptainOnDuty() {
    // Captain 1 is the fallback when getCaptainOnDuty leaves the id unwritten.
    int id = 1;
    gData.getCaptainOnDuty(id);
    return id;
}

// '.'-free digits of a version, as an integer; 0 for none.
long versionNumber(const std::string& version) {
    long n = 0;
    for (char c : version) {
        if (c == '.') continue;
        // A character other than a digit or dot makes the whole version 0. The size limit is
        // tested before the next digit is added, so the result is at most 1000000009 and fits even
        // a 32-bit long. "2.4.1" goes 2, 24, 241.
        if (c < '0' || c > '9' || n > 100000000L) return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The match is case-sensitive and needs at least one character after the prefix. A shorter or
// empty string simply compares unequal.
bool isHttps(const std::string& url) { return url.compare(0, 8, "https://") == 0 && url.size() > 8; }

} // namespace

// Returns an autoreleased bar, so the caller must add it to a parent to keep it. During init
// getInstance does not yet return the new bar; code that runs from there must use this instead.
Statusbar* Statusbar::initLayer() {
    auto* bar = new Statusbar();
    if (!bar->init()) {
        bar->release();
        return nullptr;
    }
    bar->autorelease();
    gInstance = bar;
    return bar;
}

Statusbar* Statusbar::getInstance() { return gInstance; }

eng::MenuItemSprite* Statusbar::makeItem(const std::string& image, void (Statusbar::*tap)(eng::MenuItem*)) {
    // Two sprites are made from one image because the item needs a separate node for each state;
    // only the pressed one is darkened.
    eng::Sprite* normal = eng::Sprite::create(image);
    eng::Sprite* pressed = eng::Sprite::create(image);
    pressed->setColor(kPressed);
    return eng::MenuItemSprite::create(normal, pressed, this, tap);
}

// The order matters: small_ and upY_ are read while the stand and bars are built, and setGemNumber
// silently does nothing until buildBars has made its label. The collection check comes before the
// achievement check, so when both have news the achievement banner goes on top.
bool Statusbar::init() {
    setBackKeyEnabled(true);
    const eng::Size win = eng::Director::instance().winSize();
    small_ = win.height == 960;
    upY_ = win.height + kStandAboveTop;
    buildStand();
    buildBars();

    startEnergyClock();
    int gems = 0;
    gData.getGem(gems);
    setGemNumber(gems);

    if (gCommonSave.getInt(kSettingTutorial2) == 0) initTutorial();
    censorNewCollection();
    censorNewAchievement();
    return true;
}

void Statusbar::buildStand() {
    const eng::Size win = eng::Director::instance().winSize();
    stand_ = eng::Node::create();
    stand_->setContentSize(eng::Size(kStandWidth, kStandHeight));
    // The anchor is the middle of the top edge, so the stand's y, and with it upY_ and
    // kStandDownY, is the height of its top edge.
    stand_->setAnchorPoint(eng::Vec2(0.5f, 1));
    stand_->setPosition(win.width * 0.5f, upY_);
    addChild(stand_);

    eng::Scale9Sprite* down = eng::Scale9Sprite::create("img/main_ui_stand_down.png");
    down->setAnchorPoint(eng::Vec2(0, 0));
    down->setPreferredSize(eng::Size(kStandWidth, 142));
    down->setPosition(0, 0);
    stand_->addChild(down, kStandDownZ);
    eng::Scale9Sprite* up = eng::Scale9Sprite::create("img/main_ui_stand_up.png");
    up->setAnchorPoint(eng::Vec2(0, 0));
    up->setPreferredSize(eng::Size(kStandWidth, 142));
    up->setPosition(0, small_ ? 45 : 142 - 1);
    stand_->addChild(up, kStandUpZ);
    eng::Scale9Sprite* light = eng::Scale9Sprite::create("img/statusbar_light.png");
    light->setPreferredSize(eng::Size(586, 17));
    light->setPosition(314, 14);
    stand_->addChild(light, kLightZ);

    for (int i = 0; i < 6; ++i) {
        eng::Sprite* line = eng::Sprite::create("img/main_grid.png");
        line->setAnchorPoint(eng::Vec2(0.5f, 1));
        // The lines hang below the stand's own origin, 112 apart: y is 20 for the first and 20 -
        // 112 * 5 = -540 for the sixth.
        line->setPosition(314, 20 - 112 * i);
        line->setOpacity(125);
        stand_->addChild(line, kGridZ);
    }
    contentBox_ = eng::Scale9Sprite::create("img/main_under.png");
    contentBox_->setAnchorPoint(eng::Vec2(0.5f, 1));
    contentBox_->setPreferredSize(eng::Size(568, 684));
    contentBox_->setPosition(314, 20);
    stand_->addChild(contentBox_, kContentBoxZ);
}

void Statusbar::buildBars() {
    // The captain's head, with the level-up tip above it.
    const int captain = savedCaptainOnDuty();
    head_ = makeItem(Captain::getCaptainIcon(captain), &Statusbar::tapHead);
    head_->setAnchorPoint(eng::Vec2(0, 0));
    head_->setPosition(34, 40);
    levelTipHolder_ = eng::Sprite::create("img/captain_up_tip_under.png");
    levelTipHolder_->setAnchorPoint(eng::Vec2(0, 1));
    levelTipHolder_->setPosition(0, head_->contentSize().height);
    levelTipHolder_->setVisible(false);
    head_->addChild(levelTipHolder_, 99);
    levelTip_ = eng::Sprite::create("img/captain_up_tip.png");
    const eng::Size holder = levelTipHolder_->contentSize();
    levelTip_->setPosition(holder.width / 2, holder.height / 2);
    levelTipHolder_->addChild(levelTip_);
    refreshLevelUpTip(captain);

    // Energy: ten cells, the count above ten, the countdown and the state text.
    auto numberBox = [this](void (Statusbar::*tap)(eng::MenuItem*)) {
        // Each state gets its own stretched box, since preferred size and colour are set per
        // sprite. The item is anchored at its lower right corner, so both boxes line up on the
        // right at x 543.
        eng::Scale9Sprite* normal = eng::Scale9Sprite::create("img/statusbar_number_box.png");
        eng::Scale9Sprite* pressed = eng::Scale9Sprite::create("img/statusbar_number_box.png");
        normal->setPreferredSize(kBarSize);
        pressed->setPreferredSize(kBarSize);
        pressed->setColor(kPressed);
        eng::MenuItemSprite* item = eng::MenuItemSprite::create(normal, pressed, this, tap);
        item->setAnchorPoint(eng::Vec2(1, 0));
        return item;
    };
    energyBar_ = numberBox(&Statusbar::tapEnergy);
    energyBar_->setPosition(kEnergyBarAt);
    const eng::Size bar = energyBar_->contentSize();
    eng::Scale9Sprite* frame = eng::Scale9Sprite::create("img/number_background.png");
    frame->setPreferredSize(kCellFrame);
    frame->setAnchorPoint(eng::Vec2(0, 0.5f));
    frame->setPosition(9, bar.height / 2);
    energyBar_->addChild(frame);
    for (int k = 0; k < kMaxFullEnergy; ++k) {
        // Cell centres are 16 apart: k = 0 is at x 11, k = 9 at 11 + 16 * 9 = 155, just left of
        // the extra count at 168. The lit cell lies over the empty one and starts hidden, so
        // showing or hiding it is enough to change the reading.
        const eng::Vec2 at(kFirstCellX + kCellStep * k, kCellFrame.height / 2);
        eng::Sprite* empty = eng::Sprite::create("img/energy_progress_0.png");
        empty->setPosition(at);
        frame->addChild(empty);
        eng::Sprite* full = eng::Sprite::create("img/energy_progress_1.png");
        full->setPosition(at);
        full->setVisible(false);
        frame->addChild(full, 99);
        energyCells_.push(full);
    }
    // A dim row of eights is drawn first as the unlit digits of a display. The real number is
    // added after it at the same place and scale, so both have to be moved together.
    CreaterEx::createAtlasText(frame, "888", eng::Vec2(0, 0.5f), eng::Vec2(168, kCellFrame.height / 2), 0.72f, 255,
                               kReadout, false);
    extraEnergy_ = CreaterEx::createAtlasText(frame, "0", eng::Vec2(0, 0.5f), eng::Vec2(168, kCellFrame.height / 2),
                                              0.72f, 255, eng::Color3B(90, 255, 255), false);
    extraEnergy_->setVisible(false);
    countdown_ = CreaterEx::createAtlasText(energyBar_, gLanguage.getString("loading"), eng::Vec2(0, 0.5f),
                                            eng::Vec2(240, bar.height / 2), 0.72f, 255, kReadout, false);
    countdown_->setVisible(false);
    stateText_ = eng::Label::create(gLanguage.getString("max"), gLanguage.getString("font_name"), 28,
                                    eng::Size(200, 40), eng::TextHAlign::Center, eng::TextVAlign::Center);
    stateText_->setPosition(282, bar.height / 2);
    stateText_->setColor(kReadout);
    stateText_->setVisible(false);
    energyBar_->addChild(stateText_);

    // Gems.
    gemBar_ = numberBox(&Statusbar::tapGems);
    gemBar_->setPosition(kEnergyBarAt + eng::Vec2(0, -kGemBarBelow));
    CreaterEx::createAtlasText(gemBar_, "888888888888888888", eng::Vec2(0, 0.5f), eng::Vec2(12, bar.height / 2), 0.75f,
                               255, eng::Color3B(29, 175, 200), false);
    gemNumber_ = CreaterEx::createAtlasText(gemBar_, "", eng::Vec2(0, 0.5f), eng::Vec2(12, bar.height / 2), 0.75f, 255,
                                            eng::Color3B(255, 255, 0), false);

    // Back (shown while the stand is down) and get-more.
    back_ = makeItem("img/buttons/bt_back.png", &Statusbar::tapBack);
    back_->setAnchorPoint(eng::Vec2(0.5f, 0));
    back_->setPosition(314, 170);
    const eng::Size backSize = back_->contentSize();
    backText_ = eng::Sprite::create(withLanguage("img/image_text/back_text_%d.png"));
    backText_->setPosition(backSize.width * 0.5f, backSize.height * 0.5f - 8);
    back_->addChild(backText_, 0, kBackTextTag);

    getMore_ = makeItem("img/buttons/bt_buy_more.png", &Statusbar::tapGems);
    getMore_->setAnchorPoint(eng::Vec2(0, 0.5f));
    // Centres the button on the two boxes. With energy at y 98, gems at y 36 and a box height of
    // 51, this gives 62 * 0.5 + 36 + 25.5 = 92.5, halfway between the gem box's bottom at 36 and
    // the energy box's top at 149.
    const eng::Vec2 e = energyBar_->position(), g = gemBar_->position();
    getMore_->setPosition(e.x - 1, (e.y - g.y) * 0.5f + g.y + gemBar_->contentSize().height * 0.5f);
    getMoreLabel_ = eng::Label::create(langText("get_more"), gLanguage.getString("font_name"),
                                       languageCode() == 0 ? 16 : 22);
    getMoreLabel_->setColor(eng::Color3B(50, 50, 50));
    getMoreLabel_->setPosition(33, 39);
    getMore_->addChild(getMoreLabel_);

    menu_ = eng::Menu::create({head_, energyBar_, gemBar_, getMore_, back_});
    menu_->setPosition(0, 0);
    stand_->addChild(menu_, kMenuZ);
    // On the small screen this button stays out of use; moveToDown puts backCaptain_ in the head's
    // place instead.
    if (small_) {
        back_->setVisible(false);
        back_->setEnabled(false);
    }

    // Above the stand's frame, which would hide them.
    energyIcon_ = CreaterEx::createEnergyIcon(stand_, eng::Vec2(180, 124), true, true);
    stand_->reorderChild(energyIcon_, kIconZ);
    stand_->reorderChild(CreaterEx::createGemIcon(stand_, eng::Vec2(180, 62), true, true), kIconZ);
}

Statusbar::~Statusbar() {
    // Observers hold a plain pointer to this bar, so they must go before the object does.
    eng::NotificationCenter::instance().removeAllObservers(this);
    updateARecetnInterentTime();
    setGoneTime(false);
    unscheduleUpdate();
    // A newer bar may already be registered, and its entry must survive the end of this one.
    if (gInstance == this) gInstance = nullptr;
}

void Statusbar::onEnter() {
    Layer::onEnter();
    // The link follows the bar's time in the scene: set here and taken back in onExit, there only
    // if no other bar has replaced it.
    StatusbarLink::setCurrent(this);
}

void Statusbar::onExit() {
    if (gInstance == this) gInstance = nullptr;
    if (StatusbarLink::current() == this) StatusbarLink::setCurrent(nullptr);
    energyCells_.clear();
    // Only this one notice is dropped here; the destructor drops whatever else is still
    // registered.
    eng::NotificationCenter::instance().removeObserver(this, "update_server_time");
    if (stand_) {
        // Logged before the removal, because the removal may free the stand. A count that grows
        // from visit to visit points to something still holding it.
        eng::log("StandUI %p refcount: %u", static_cast<void*>(stand_), stand_->refCount());
        stand_->removeFromParent();
        // Has to follow the removal at once: the widget pointers own nothing and would dangle.
        forgetStand();
    }
    setBackKeyEnabled(false);
    Layer::onExit();
}

void Statusbar::forgetStand() {
    // Everything below lived in the stand.
    stand_ = nullptr;
    menu_ = nullptr;
    energyCells_.clear();
    extraEnergy_ = countdown_ = gemNumber_ = nullptr;
    stateText_ = getMoreLabel_ = nullptr;
    backText_ = levelTip_ = levelTipHolder_ = energyIcon_ = nullptr;
    gemBar_ = energyBar_ = getMore_ = back_ = head_ = backCaptain_ = nullptr;
    collectionBanner_ = achievementBanner_ = nullptr;
    contentBox_ = nullptr;
    hiddenPanels_.clear();
}

eng::Node* Statusbar::contentBox() { return stand_ ? contentBox_ : nullptr; }

// The comparison is exact, so in the middle of a slide the stand counts as neither down nor up.
// Callers that test both must accept that neither branch runs. A missing stand also gives false
// for both.
bool Statusbar::isStandDown() const { return stand_ && stand_->position().y == kStandDownY; }

bool Statusbar::isStandUp() const { return stand_ && stand_->position().y == upY_; }

// --- Numbers and pictures ---

void Statusbar::setGemNumber(int gems) {
    if (gemNumber_) gemNumber_->setString(UtilEx::addCommaToNumber(std::to_string(gems)));
}

void Statusbar::playGemBarAnimation(bool gained) {
    if (!gemBar_) return;
    // Stops a flash that is still running, so that quick changes don't mix two tints. The second
    // step returns to white, the untinted state.
    gemBar_->stopAllActions();
    gemBar_->runAction(eng::Sequence::create({
        eng::TintTo::create(0.16f, gained ? eng::Color3B(0, 255, 255) : eng::Color3B(255, 100, 100)),
        eng::TintTo::create(0.16f, kWhite),
    }));
}

void Statusbar::changeLanguage() {
    if (backText_) {
        // This sprite only brings the new texture and its rectangle. The one on the button stays,
        // and so keeps its place, tag and parent.
        eng::Sprite* fresh = eng::Sprite::create(withLanguage("img/image_text/back_text_%d.png"));
        backText_->setTexture(fresh->texture());
        backText_->setTextureRect(fresh->textureRect());
    }
    if (getMoreLabel_) {
        getMoreLabel_->setFontSize(languageCode() == 1 ? 22 : 16);
        getMoreLabel_->setString(langText("get_more"));
    }
    if (collectionBanner_)
        if (auto* text = collectionBanner_->getChildByTagAs<eng::Label>(kBannerTextTag))
            text->setString(gLanguage.getString("has_new_collection"));
    if (achievementBanner_)
        if (auto* text = achievementBanner_->getChildByTagAs<eng::Label>(kBannerTextTag))
            text->setString(gLanguage.getString("has_new_achievement"));
    // The energy clock's state ("Loading", "No network", "MAX") would stay in the old language.
    if (stateText_ && stateText_->isVisible() && stateKey_) showState(stateKey_);
}

void Statusbar::replaceCaptainHead(int captainId) {
    // The tip is hidden rather than worked out again, because its last result belonged to the
    // previous captain. onMoveUpFinished decides it anew once the stand is back up.
    if (!head_ || !levelTip_) return;
    const std::string icon = Captain::getCaptainIcon(captainId);
    head_->setNormalImage(eng::Sprite::create(icon));
    eng::Sprite* pressed = eng::Sprite::create(icon);
    pressed->setColor(kPressed);
    head_->setSelectedImage(pressed);
    levelTip_->stopAllActions();
    levelTip_->setVisible(false);
    levelTipHolder_->setVisible(false);
}

// True when the experience gained plus the diamonds held reach the level's upgrade cost. With a
// cost of 1000 and 700 experience, 300 diamonds are enough and 299 are not. An unknown captain, a
// missing level, a cost of 0 or no diamonds gives false, the last even if the experience alone
// would do.
bool Statusbar::canUpgradeOfCaptainLevel(int captainId) {
    Captain* captain = gMainInterfaceManager.findCaptain(captainId);
    if (!captain) return false;
    const CaptainLevel* level = captain->findCaptainLevel(captain->getCaptainCurrentLevelIndex());
    const int needed = level ? level->upgrade : 0;
    int diamonds = 0;
    gData.getDiamon(diamonds);
    return needed != 0 && diamonds != 0 && captain->getCaptainExperience() + diamonds >= needed;
}

void Statusbar::refreshLevelUpTip(int captainId) {
    if (!levelTip_) return;
    // A blink left running would go on switching the visibility that is set below.
    levelTip_->stopAllActions();
    const bool can = canUpgradeOfCaptainLevel(captainId);
    levelTipHolder_->setVisible(can);
    levelTip_->setVisible(can);
    // Sixty blinks in sixty seconds, so one a second for a minute.
    if (can) levelTip_->runAction(eng::Blink::create(60, 60));
}

// --- Panels ---

void Statusbar::loadingUI(int panel) {
    // Progress is saved on every request, even when the checks below then refuse the swap.
    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
    if (MiniLoading::isSameUI(panel)) return;
    // One swap at a time: a second request would put two panels into the stand.
    if (MiniLoading::getInstance()) return;
    if (!stand_) return;
    if (MiniLoading* loading = MiniLoading::initLayer(panel)) stand_->addChild(loading, kPanelZ);
}

void Statusbar::showUI(eng::Node* node) {
    if (node && stand_) stand_->addChild(node, kPanelZ);
}

// --- Menu and doors ---

void Statusbar::enabledAllMenu(bool enabled) {
    // Switches the whole menu at once and keeps no count: the first call with true ends the block,
    // however many calls with false came before.
    if (menu_) menu_->setEnabled(enabled);
}

void Statusbar::reenableMenu(float) { enabledAllMenu(true); }

void Statusbar::touchBack() {
    // The sound and the back key apply in any position. The save and the slide need a stand that
    // is fully down, so a call during a slide doesn't start another.
    playButtonSound(kButtonCloseSound);
    if (isStandDown()) {
        gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
        moveToUp();
    }
    setBackKeyEnabled(true);
}

void Statusbar::touchCaptainHead() {
    playButtonSound();
    auto openCaptainScreen = [this] {
        // Keeps a second tap from stacking another captain screen on the open one.
        if (StationScreens::captainScreenExists()) return;
        gMainInterfaceManager.reloadAllCaptain();
        // Looked up after the reload, so that the on-duty mark goes to the captain object now in
        // use.
        if (Captain* captain = gMainInterfaceManager.findCaptain(gMainInterfaceManager.captainOnDutyId))
            captain->setCaptainOnDuty(true);
        // Order -1 puts the screen behind the stand, which therefore slides over it.
        if (eng::Node* screen = StationScreens::createCaptainScreen()) addChild(screen, -1);
    };
    if (isStandUp()) {
        openCaptainScreen();
        moveToDown();
    } else if (isStandDown()) {
        openCaptainScreen();
        StationScreens::shopMoveOut();
    }
    // With the stand already down no slide runs, so no slide end would turn the menu back on; the
    // timer does it after 0.6 seconds.
    enabledAllMenu(false);
    scheduleOnce(&Statusbar::reenableMenu, kHeadWait);
}

void Statusbar::touchEnergybar() {
    playButtonSound();
    // Lowers the stand only from its rest position at the top. If it is already down, the shop
    // just takes the captain screen's place.
    if (isStandUp()) moveToDown();
    StationScreens::captainScreenMoveOut();
    float wait = kShopOpenWait;
    if (StationScreens::shopExists()) {
        // An open shop only changes its page, so the menu is blocked for 0.3 seconds instead of
        // the 0.6 that a newly opened one gets.
        StationScreens::shopShowPage(false);
        wait = kShopSwitchWait;
    } else if (eng::Node* shop = StationScreens::createShop()) {
        // Added before its page is chosen, the order that createShop asks for.
        addChild(shop, -1);
        StationScreens::shopShowPage(false);
    }
    enabledAllMenu(false);
    scheduleOnce(&Statusbar::reenableMenu, wait);
}

void Statusbar::touchGembar() {
    playButtonSound();
    if (isStandUp()) moveToDown();
    // Same course as touchEnergybar, but with the gem page. The captain screen leaves first
    // because both screens use the space behind the stand.
    StationScreens::captainScreenMoveOut();
    float wait = kShopOpenWait;
    if (StationScreens::shopExists()) {
        StationScreens::shopShowPage(true);
        wait = kShopSwitchWait;
    } else if (eng::Node* shop = StationScreens::createShop()) {
        addChild(shop, -1);
        StationScreens::shopShowPage(true);
    }
    enabledAllMenu(false);
    scheduleOnce(&Statusbar::reenableMenu, wait);
}

void Statusbar::hidePanelsBelowDoors() {
    std::vector<eng::Node*> panels;
    if (MissionList* list = MissionList::getInstance()) panels.push_back(list);
    StationScreens::panelsHiddenWhileDown(panels);
    for (eng::Node* panel : panels) {
        // Only panels that are visible now are noted, so showHiddenPanels won't reveal one that
        // was hidden for another reason. It also keeps a repeated call from noting a panel twice.
        if (!panel->isVisible()) continue;
        panel->setVisible(false);
        hiddenPanels_.emplace_back(panel);
    }
}

void Statusbar::showHiddenPanels() {
    for (auto& panel : hiddenPanels_) panel->setVisible(true);
    hiddenPanels_.clear();
}

void Statusbar::moveToDown() {
    if (!stand_) return;
    enabledAllMenu(false);
    hidePanelsBelowDoors();
    const eng::Size win = eng::Director::instance().winSize();
    // Drops a slide that is still running together with its end callback. Otherwise two moves
    // would pull at the stand, and onMoveUpFinished could run on the way down.
    stand_->stopAllActions();
    stand_->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::MoveTo::create(kDownSeconds, eng::Vec2(win.width * 0.5f, kStandDownY))),
        eng::CallFunc::create(this, &Statusbar::onMoveDownFinished),
    }));
    if (MainButtonList* list = MainButtonList::getInstance()) list->moveToDown();
    // On the small screen a back picture takes over the head's place and anchor. The null check
    // keeps a second call from adding another one on top.
    if (small_ && !backCaptain_) {
        head_->setVisible(false);
        const std::string picture = withLanguage("img/image_text/back_captain_%d.png");
        backCaptain_ = makeItem(picture, &Statusbar::tapBack);
        backCaptain_->setAnchorPoint(head_->anchorPoint());
        backCaptain_->setPosition(head_->position());
        menu_->addChild(backCaptain_);
    }
    playButtonSound(kSlideSound);
}

void Statusbar::moveToUp() {
    if (!stand_) return;
    enabledAllMenu(false);
    // Done before the slide starts, so the panels are already there as the stand rises.
    showHiddenPanels();
    const eng::Size win = eng::Director::instance().winSize();
    stand_->stopAllActions();
    stand_->runAction(eng::Sequence::create({
        eng::EaseExponentialOut::create(eng::MoveTo::create(kUpSeconds, eng::Vec2(win.width * 0.5f, upY_))),
        eng::CallFunc::create(this, &Statusbar::onMoveUpFinished),
    }));
    if (MainButtonList* list = MainButtonList::getInstance()) list->moveToUp();
    // Both calls do nothing for a screen that isn't open, so there is no need to know which one
    // was.
    StationScreens::captainScreenMoveOut();
    StationScreens::shopMoveOut();
    if (backCaptain_) {
        backCaptain_->removeFromParent();
        // Cleared so that the next moveToDown builds a new one, with the picture of the language
        // set by then.
        backCaptain_ = nullptr;
    }
    head_->setVisible(true);
    playButtonSound(kSlideSound);
}

void Statusbar::onMoveDownFinished() { enabledAllMenu(true); }

void Statusbar::onMoveUpFinished() {
    // The id is read before the load and written back after it, so the captain on duty stays the
    // same whatever loading does to that field. The tip comes last because it reads the loaded
    // captain's level and experience.
    const int captain = gMainInterfaceManager.captainOnDutyId;
    gMainInterfaceManager.loadOneCaptain(captain);
    gMainInterfaceManager.captainOnDutyId = captain;
    if (Captain* onDuty = gMainInterfaceManager.findCaptain(captain)) onDuty->setCaptainOnDuty(true);
    refreshLevelUpTip(captain);
    enabledAllMenu(true);
}

// --- Back key ---

void Statusbar::onBackKey() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    // An open gem tip uses up the key press: it is closed, and the question about leaving comes
    // only with the next press.
    if (scene && scene->getChildByTag(UtilEx::kNotEnoughGemTipTag)) {
        scene->removeChildByTag(UtilEx::kNotEnoughGemTipTag);
        return;
    }
    NormalTip* tip = NormalTip::initLayer(langText("exit_mainmenu_tip").c_str(), false, this,
                                          &Statusbar::backToMainMenuOK, &Statusbar::backToMainMenuCancel);
    if (!tip || !scene) return;
    scene->addChild(tip, kExitTipZ);
    // Switched off only once the question is on screen. If it can't be shown, the function has
    // returned above and the key still works; cancelling turns it back on.
    setBackKeyEnabled(false);
}

void Statusbar::backToMainMenuOK() {
    // Saved before the scene is left, while the station's objects still exist.
    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
    gGameDirector.backToHome();
}

void Statusbar::backToMainMenuCancel() { setBackKeyEnabled(true); }

// --- Banners ---

void Statusbar::removeBanner(eng::Node*& banner) {
    if (!banner) return;
    banner->removeFromParent();
    // The parameter is a reference, so this clears the member itself. showNewBonusTip takes a
    // non-null member as a banner already shown.
    banner = nullptr;
}

void Statusbar::showNewBonusTip(int kind) {
    // Kind 1 is the collection, 2 the achievements. Other numbers also pick the achievement member
    // here, but the next line turns them away before it is used. A banner that is already up stays
    // as it is.
    eng::Node*& banner = kind == 1 ? collectionBanner_ : achievementBanner_;
    if (banner || !stand_ || (kind != 1 && kind != 2)) return;
    const eng::Size win = eng::Director::instance().winSize();
    const float raise = small_ ? 28 : 40;
    eng::Scale9Sprite* strip = eng::Scale9Sprite::create("img/black.png");
    strip->setAnchorPoint(eng::Vec2(0, 0));
    strip->setPreferredSize(eng::Size(win.width, small_ ? 26 : 38));
    strip->setOpacity(150);
    // The strip is a child of the stand but belongs at the bottom edge of the screen, so that
    // point is converted into the stand's coordinates. From then on the strip moves with the
    // stand.
    eng::Vec2 at = stand_->convertToNodeSpace(eng::Vec2(0, -2));
    // With one of these screens open, the strip is placed lower by the window height less 130,
    // 1006 for a height of 1136. That is below the visible area, and it comes up with the stand.
    if (StationScreens::shopExists() || StationScreens::captainScreenExists()) at.y -= win.height - 130;
    const bool other = (kind == 1 ? achievementBanner_ : collectionBanner_) != nullptr;
    // The second banner goes above the first: 40 up for a strip 38 high, or 28 for 26 on the small
    // screen, which leaves a gap of 2.
    if (other) at.y += raise;
    // Remembered for censorNewCollection, which lowers the achievement banner only if it was
    // placed above the other.
    if (kind == 2) achievementBannerRaised_ = other;
    strip->setPosition(at);
    stand_->addChild(strip);

    const eng::Size s = strip->contentSize();
    eng::Sprite* icon = eng::Sprite::create("img/icons/icon_new.png");
    icon->setAnchorPoint(eng::Vec2(0, 0.5f));
    if (small_) icon->setScale(0.8f);
    icon->setPosition(22, s.height / 2 + 1);
    strip->addChild(icon);
    const int lang = languageCode();
    const float size = small_ ? (lang == 0 ? 20 : 24) : (lang == 0 ? 22 : 28);
    eng::Label* text = eng::Label::create(gLanguage.getString(kind == 1 ? "has_new_collection" : "has_new_achievement"),
                                          gLanguage.getString("font_name"), size);
    text->setAnchorPoint(eng::Vec2(0, 0.5f));
    // Starts 8 to the right of the icon's drawn width, so the small screen's scale counts. An icon
    // 50 wide at scale 0.8 puts the text at 22 + 40 + 8 = 70.
    text->setPosition(icon->position().x + icon->contentSize().width * icon->scaleX() + 8, s.height / 2 + 1);
    text->setColor(kind == 1 ? eng::Color3B(0, 255, 0) : eng::Color3B(255, 255, 0));
    strip->addChild(text, 0, kBannerTextTag);
    banner = strip;
}

void Statusbar::censorNewCollection() {
    // Can be called again at any time: a banner already showing is not built twice, and without a
    // full set or a banner nothing happens.
    if (StationBadges::hasCompleteCollectionSet()) {
        showNewBonusTip(1);
        return;
    }
    if (!collectionBanner_) return;
    removeBanner(collectionBanner_);
    // Only a banner that was raised above the collection banner comes down into its place.
    if (achievementBanner_ && achievementBannerRaised_) {
        // Cleared before the move, so a later call can't lower the banner a second time. The
        // distance must equal the raise in showNewBonusTip.
        achievementBannerRaised_ = false;
        achievementBanner_->runAction(
            eng::EaseSineOut::create(eng::MoveBy::create(0.4f, eng::Vec2(0, -(small_ ? 28.0f : 40.0f)))));
    }
}

void Statusbar::censorNewAchievement() {
    // Keep leaves the banner as it is, shown or not, so a check without a clear result doesn't
    // make it flicker.
    switch (StationBadges::checkAchievements()) {
    case StationBadges::Achievements::Show: showNewBonusTip(2); break;
    case StationBadges::Achievements::Remove: removeBanner(achievementBanner_); break;
    case StationBadges::Achievements::Keep: break;
    }
}

// --- App update offer ---

void Statusbar::onUpgradeAppInfoListRead() {
    UpgradeAppInfoItem* item = UpgradeAppManager::instance()->getUpgradeInfoItem("appStore");
    if (!item) return;
    std::string mine;
    getAppVersion(mine);
    // Only a strictly higher number brings the offer. An offered version that can't be read counts
    // as 0 and so never does.
    if (versionNumber(item->version) > versionNumber(mine)) scheduleOnce(&Statusbar::showUpgradeTips, 0.5f);
}

void Statusbar::showUpgradeTips(float) {
    eng::Scene* scene = eng::Director::instance().runningScene();
    // Fetched again instead of being kept from the earlier call, since the list may have changed
    // during the half-second wait.
    UpgradeAppInfoItem* item = UpgradeAppManager::instance()->getUpgradeInfoItem("appStore");
    if (!scene || !item) return;
    // The shade lies one step below the tip, and its tag is how both answers find it again to
    // remove it.
    scene->addChild(eng::ColorLayer::create(eng::Color4B(0, 0, 0, 200)), kUpdateShadeZ, kUpdateShadeTag);
    NormalTip* tip = NormalTip::initLayer(item->getText(languageCode()).c_str(), false, this,
                                          &Statusbar::dealUpdateConfirmed, &Statusbar::dealUpdateCanceled);
    if (tip) scene->addChild(tip, kUpdateTipZ);
}

void Statusbar::dealUpdateConfirmed() {
    UpgradeAppInfoItem* item = UpgradeAppManager::instance()->getUpgradeInfoItem("appStore");
    // The address comes from outside the game: only a secure web address is opened.
    if (item && isHttps(item->updateURL)) openURL(item->updateURL.c_str());
    else eng::log("Statusbar: update address refused: an https address is needed");
    // Runs whether or not the address was opened, so the screen doesn't stay dark after a refusal.
    if (eng::Scene* scene = eng::Director::instance().runningScene()) scene->removeChildByTag(kUpdateShadeTag);
}

void Statusbar::dealUpdateCanceled() {
    if (eng::Scene* scene = eng::Director::instance().runningScene()) scene->removeChildByTag(kUpdateShadeTag);
}
