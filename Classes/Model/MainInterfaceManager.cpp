/*
 * Owns the achievement pages, collections, captains and skill types, and turns game events into
 * achievement progress. The subscribed events arrive at onEvent, which checks the payload and
 * calls one handler. Handlers gather matching records from the pages, move them through advance or
 * setTotal and refresh the screens that are open. Gem gains and most wins then dispatch
 * kEventSaveProgress, which reaches saveDirtyProgress through onEvent as long as the startup
 * events are registered. Page loops run from index 1 to addAchievementGalaxyCount_, so pages must
 * be added with indices in that range.
 */
#include "Model/MainInterfaceManager.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "GameObject/AchievementGalaxy.h"
#include "GameObject/AchievementType.h"
#include "GameObject/Captain.h"
#include "GameObject/CollectionGalaxy.h"
#include "GameObject/CollectionType.h"
#include "GameObject/FighterType.h"
#include "GameObject/SkillType.h"
#include "Language/Language.h"
#include "Model/CaptainLoader.h"
#include "Model/CaptainSkillsLoader.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/FighterManager.h"
#include "Model/GalaxyData.h"
#include "Model/GalaxyManager.h"
#include "UI/Achievement.h"
#include "UI/AchievementTip.h"
#include "UI/CaptainInfo.h"
#include "UI/MainButtonList.h"
#include "UI/PlainInfoLayer.h"
#include "UI/Statusbar.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

namespace {

// Achievement kinds, by the event that advances them.
enum AchievementKind {
    // These values are handed to the pages' lookups by kind, so they must agree with the kinds the
    // records carry. 3 has no handler here.
    kKindGemsGained = 0,
    kKindDiamondsGained = 1,
    kKindEndlessSeconds = 2,
    kKindFighterLevel = 4,
    kKindFighterReform = 5,
    kKindCaptainLevel = 6,
    kKindCaptainSkills = 7,
    kKindEnemyKills = 8,
    kKindBossKills = 9,
    kKindThreeMedalStages = 10,
    kKindWonStages = 11,
    kKindFirstEndless = 12,
    kKindScripted = 13,
};

// The first finite win advances this record of its galaxy's page.
constexpr int kFirstWinAchievementId = 1;

// The station screens this registry keeps current, each when it is open.
namespace screens {
void energyChanged(int energy) {
    Statusbar* statusbar = Statusbar::getInstance();
    if (!statusbar) return;
    statusbar->setEnergyProgress(energy);
    if (energy == 9) statusbar->setCountdownLabel();
}
void gemsChanged(int total, int gained) {
    if (Statusbar* statusbar = Statusbar::getInstance()) {
        statusbar->setGemNumber(total);
        // The flag is 1 for a gain, so the animation is told whether gems came in or went out.
        statusbar->playGemBarAnimation(gained == 1);
    }
}
void tatterGained() {
    if (Statusbar* statusbar = Statusbar::getInstance()) statusbar->showTatterTutorial();
}
void diamondsChanged(int total) {
    if (CaptainInfo* screen = CaptainInfo::getInstance()) screen->setDimonNumber(total);
}
// The open achievements page refreshes its rows when it shows that page.
void achievementPageChanged(int index) {
    if (Achievement* page = Achievement::getInstance()) page->reloadShowAchievement(index);
}
void captainStatsChanged() {
    if (PlainInfoLayer* hangar = PlainInfoLayer::getInstance()) hangar->captainStats();
}
void censorNewAchievement() {
    if (Statusbar* statusbar = Statusbar::getInstance()) statusbar->censorNewAchievement();
    if (MainButtonList* carousel = MainButtonList::getInstance()) carousel->censorNewAchievement();
}
void toast(const AchievementType& record) {
    eng::Scene* scene = eng::Director::instance().runningScene();
    // Without a running scene the tip is dropped. The progress is not affected, as callers set it
    // before they come here.
    if (!scene) return;
    if (AchievementTip* tip = AchievementTip::initLayer(gLanguage.getString(record.getKey().c_str())))
        scene->addChild(tip, AchievementTip::kZOrder);
}
} // namespace screens

// Doubles as the list of events that must carry data. kEventSaveProgress and
// kEventKind13Achievement give null on purpose for payloadMissing, because they are valid without
// a payload.
const char* eventName(int eventId) {
    switch (eventId) {
    case kEventEnemyKill: return "kEventEnemyKill";
    case kEventAllyKilled: return "kEventAllyKilled";
    case kEventWin: return "kEventWin";
    case kEventFighterUnlock: return "kEventFighterUnlock";
    case kEventFighterUpgrade: return "kEventFighterUpgrade";
    case kEventFighterReform: return "kEventFighterReform";
    case kEventCapUnlock: return "kEventCapUnlock";
    case kEventCapUpgrade: return "kEventCapUpgrade";
    case kEventCapSKillUnlock: return "kEventCapSKillUnlock";
    case kEventCapSkillUpgrade: return "kEventCapSkillUpgrade";
    case kEventUpdateEnergy: return "kEventUpdateEnergy";
    case kEventUpdateGem: return "kEventUpdateGem";
    case kEventUpdateDiamon: return "kEventUpdateDiamon";
    case kEventUpdateTatter: return "kEventUpdateTatter";
    case kEventGalaxyClearance: return "kEventGalaxyClearance";
    case kEventGalaxyUnlocked: return "kEventGalaxyUnlocked";
    case kEventAllClearance: return "kEventAllClearance";
    default: return nullptr;
    }
}

// "<event name> error" for an event that must carry data and came without.
bool payloadMissing(int eventId, const void* data) {
    const char* name = eventName(eventId);
    // A null payload with a named event is an error: kEventWin asserts "kEventWin error". A null
    // payload with an unnamed event passes, and onEvent goes on to its handler.
    if (data || !name) return false;
    char message[64];
    std::snprintf(message, sizeof message, "%s error", name);
    ENG_ASSERT(false, message);
    return true;
}

const GalaxyData* findGalaxy(int number) {
    return gGalaxyManager ? gGalaxyManager->findGalaxyData(number) : nullptr;
}

// Counts scores strictly above the limit. For scores 3, 1, 0 and 3, a limit of 2 gives two and a
// limit of -1 gives four.
int countScores(int galaxy, int above) {
    std::vector<int> scores;
    gData.getMedalNumberOfMission(galaxy, scores);
    return static_cast<int>(std::count_if(scores.begin(), scores.end(), [above](int s) { return s > above; }));
}

// Takes the reader as a member pointer, so the counters of finite and endless results share one
// rule for a value that is not there.
int savedCount(bool (Data::*read)(int&)) {
    int n = 0;   // absent counts as 0
    (gData.*read)(n);
    return n;
}

// Registration and removal both walk this array, so an id added here is covered by both. The
// battle events have their own array because they are subscribed and dropped separately.
const int kStartupEvents[] = {
    kEventSaveProgress,    kEventAllClearance,  kEventGalaxyUnlocked,   kEventGalaxyClearance,
    kEventKind13Achievement, kEventUpdateTatter, kEventUpdateDiamon,    kEventUpdateGem,
    kEventUpdateEnergy,    kEventCapSkillUpgrade, kEventCapSKillUnlock, kEventCapUpgrade,
    kEventCapUnlock,       kEventFighterReform, kEventFighterUnlock,    kEventFighterUpgrade,
};
const int kBattleEvents[] = {kEventWin, kEventEnemyKill, kEventAllyKilled};

} // namespace

MainInterfaceManager::MainInterfaceManager() {
    // A process-lifetime global: the dispatcher's retain and release must never delete it.
    makeStatic();
}

MainInterfaceManager::~MainInterfaceManager() {
    removeAllAchievementGalaxy();
    removeAllCollectionGalaxy();
    removeAllCaptain();
    removeAllSkillTypes();
}

// --- Subscriptions ---

void MainInterfaceManager::registerEventObserve() {
    for (int id : kStartupEvents) gEventDispatcher.registerHandler(id, this, &MainInterfaceManager::onEvent);
}

// Takes off the startup events alone; handlers registered by registerGameObserver stay until
// removeGameObserver.
void MainInterfaceManager::removeEventObserve() {
    for (int id : kStartupEvents) gEventDispatcher.removeHandler(id, this);
}

void MainInterfaceManager::registerGameObserver() {
    for (int id : kBattleEvents) gEventDispatcher.registerHandler(id, this, &MainInterfaceManager::onEvent);
}

void MainInterfaceManager::removeGameObserver() {
    for (int id : kBattleEvents) gEventDispatcher.removeHandler(id, this);
}

// --- Records ---

bool MainInterfaceManager::addAchievementGalaxy(AchievementGalaxy* galaxy) {
    if (!galaxy) {
        ENG_ASSERT(false, "Null AchievementGalaxy Add!");
        return false;
    }
    // Ownership passes before the duplicate test, so a refused page is destroyed on return and the
    // caller must not use its pointer after a false. The other add methods follow the same rule.
    std::unique_ptr<AchievementGalaxy> owned(galaxy);
    if (achievementGalaxies_.count(galaxy->getName())) {
        eng::log("[addAchievementGalaxy] insert failse!");
        return false;
    }
    achievementGalaxies_.emplace(galaxy->getName(), std::move(owned));
    // Grows only after a successful insert, because the page loops below use it as their last
    // index.
    ++addAchievementGalaxyCount_;
    return true;
}

bool MainInterfaceManager::addCollectionGalaxy(CollectionGalaxy* galaxy) {
    if (!galaxy) {
        ENG_ASSERT(false, "Null CollectionGalaxy Add!");
        return false;
    }
    std::unique_ptr<CollectionGalaxy> owned(galaxy);
    // Collections sit in a vector, so duplicates are found by a scan over the names. Appending
    // keeps the load order, on which getCollectionGalaxy relies.
    if (findCollectionGalaxy(galaxy->getName().c_str())) {
        ENG_ASSERT(false, "Collection Exists!");
        return false;
    }
    collectionGalaxies_.push_back(std::move(owned));
    return true;
}

bool MainInterfaceManager::addCaptain(Captain* captain) {
    if (!captain) {
        ENG_ASSERT(false, "Null Captain Add!");
        return false;
    }
    std::unique_ptr<Captain> owned(captain);
    if (captains_.count(captain->getName())) {
        eng::log("[addGalaxy] insert failse!");
        return false;
    }
    // The map is keyed by name, so two captains with one id but different names would both be
    // accepted.
    captains_.emplace(captain->getName(), std::move(owned));
    ++addCaptainCount_;
    return true;
}

bool MainInterfaceManager::addSkillType(SkillType* type) {
    if (!type) {
        ENG_ASSERT(false, "Null SkillType Add!");
        return false;
    }
    std::unique_ptr<SkillType> owned(type);
    if (skillTypes_.count(type->getCode())) {
        ENG_ASSERT(false, "Skill Exists!");
        return false;
    }
    skillTypes_.emplace(type->getCode(), std::move(owned));
    return true;
}

void MainInterfaceManager::removeAllAchievementGalaxy() {
    achievementGalaxies_.clear();
    addAchievementGalaxyCount_ = 0;   // the indices of the next load start again at 1
}

void MainInterfaceManager::removeAllCollectionGalaxy() { collectionGalaxies_.clear(); }

void MainInterfaceManager::removeAllCaptain() {
    captains_.clear();
    addCaptainCount_ = 0;
}

void MainInterfaceManager::removeAllCaptainExcept(int captainId) {
    for (auto it = captains_.begin(); it != captains_.end();) {
        if (it->second->getId() == captainId) ++it;
        else it = captains_.erase(it);
    }
    // Recounted from the map, since the number erased is not tracked: 1 when the id was found
    // once, 0 when it was absent.
    addCaptainCount_ = static_cast<int>(captains_.size());
}

void MainInterfaceManager::removeAllSkillTypes() { skillTypes_.clear(); }

// --- Captain and skill files ---

bool MainInterfaceManager::loadAllCaptain() {
    CaptainLoader loader;
    // Does not drop the captains already held; reloadAllCaptain does that first.
    bool ok = loader.loadAllCaptainsFromRawFileNamed("Units/captain_list");
    eng::log(ok ? "loadAllCaptain SUCCESS!" : "loadAllCaptain FAILES!");
    return ok;
}

bool MainInterfaceManager::reloadAllCaptain() {
    removeAllCaptain();
    return loadAllCaptain();
}

bool MainInterfaceManager::loadOneCaptain(int captainId) {
    // The former captains go before the file is tried, so they are lost even when loading fails.
    removeAllCaptain();
    char path[64];
    // Pads the id to two digits: 3 gives "Units/Captain03" and 12 gives "Units/Captain12".
    std::snprintf(path, sizeof path, "Units/Captain%02d", captainId);
    CaptainLoader loader;
    bool ok = loader.loadFromRawFileNamed(path, captainId);
    eng::log(ok ? "loadOneCaptain SUCCESS!" : "loadOneCaptain FAILES!");
    return ok;
}

bool MainInterfaceManager::loadAllSkillsType() {
    CaptainSkillsLoader loader;
    bool ok = loader.loadFromRawFileNamed("Units/captainSkills_list");
    eng::log(ok ? "CaptainSkillsLoader load SUCCESS!" : "CaptainSkillsLoader load FAILSE!");
    return ok;
}

// --- Lookups ---

AchievementGalaxy* MainInterfaceManager::findAchievementGalaxy(int index) const {
    // The map is ordered by name, so an index has to be searched for. Null means that no page
    // carries it, which the loops below skip.
    for (const auto& entry : achievementGalaxies_)
        if (entry.second->getIndex() == index) return entry.second.get();
    return nullptr;
}

AchievementGalaxy* MainInterfaceManager::findAchievementGalaxy(const char* name) const {
    if (!name) return nullptr;
    auto it = achievementGalaxies_.find(name);
    return it == achievementGalaxies_.end() ? nullptr : it->second.get();
}

int MainInterfaceManager::getCompletedAchievementGalaxyCode() {
    // Recounted on each call and kept in the member; a page counts as soon as it is not locked.
    completedAchievementGalaxyCount_ = static_cast<int>(
        std::count_if(achievementGalaxies_.begin(), achievementGalaxies_.end(),
                      [](const auto& entry) { return !entry.second->isLocked(); }));
    return completedAchievementGalaxyCount_;
}

int MainInterfaceManager::getTotalAchievementOfGalaxy(int index) const {
    AchievementGalaxy* galaxy = findAchievementGalaxy(index);
    if (!galaxy) {
        ENG_ASSERT(false, "Null AchievementGalaxy!");
        return 0;
    }
    return galaxy->getCount();
}

CollectionGalaxy* MainInterfaceManager::getCollectionGalaxy(int index) const {
    // Positions start at 1, so 0 is refused and 1 reads slot 0.
    if (index < 1 || index > static_cast<int>(collectionGalaxies_.size())) {
        ENG_ASSERT(false, "Index out of range!");
        return nullptr;
    }
    return collectionGalaxies_[static_cast<size_t>(index - 1)].get();
}

CollectionGalaxy* MainInterfaceManager::findCollectionGalaxy(const char* name) const {
    if (!name) return nullptr;
    for (const auto& galaxy : collectionGalaxies_)
        if (galaxy->getName() == name) return galaxy.get();
    return nullptr;
}

int MainInterfaceManager::getTotalCollectionOfGalaxy(int index) const {
    CollectionGalaxy* galaxy = getCollectionGalaxy(index);
    return galaxy ? galaxy->getCollectionTypeCount() : 0;
}

CollectionType* MainInterfaceManager::findArticleCollection(int articleId) const {
    // Asks the galaxies in load order and stops at the first that knows the article.
    for (const auto& galaxy : collectionGalaxies_)
        if (CollectionType* type = galaxy->findArticleCollection(articleId)) return type;
    return nullptr;
}

Captain* MainInterfaceManager::findCaptain(int captainId) const {
    // Captains are keyed by name, so the id needs a scan.
    for (const auto& entry : captains_)
        if (entry.second->getId() == captainId) return entry.second.get();
    return nullptr;
}

Captain* MainInterfaceManager::findCaptain(const char* name) const {
    if (!name) return nullptr;
    auto it = captains_.find(name);
    return it == captains_.end() ? nullptr : it->second.get();
}

SkillType* MainInterfaceManager::findSkillType(int code) const {
    auto it = skillTypes_.find(code);
    return it == skillTypes_.end() ? nullptr : it->second.get();
}

// --- Progress ---

void MainInterfaceManager::advance(AchievementType* record, int n) {
    // A record that has met its goal is left alone, which keeps the toast below from appearing
    // again. Null is accepted, so callers may pass a failed lookup straight in.
    if (!record || record->getIsMeetExchangeConditions()) return;
    record->setCurrentProgress(n);
    // The goal was not met above, so being met here means that this step completed it.
    if (record->getIsMeetExchangeConditions()) screens::toast(*record);
}

void MainInterfaceManager::setTotal(AchievementType* record, int v) {
    // A total below the progress (fewer captains loaded, say) must not undo what was saved.
    if (!record || record->getIsMeetExchangeConditions() || v <= record->getCurrentProgress()) return;
    // Clears first because v is a whole total and not a step. With progress 5, totals of 3 and 5
    // are ignored above, while 7 replaces the 5.
    record->clearCurrentProgress();
    record->setCurrentProgress(v);
    if (record->getIsMeetExchangeConditions()) screens::toast(*record);
}

// Collects matching records from the pages in index order. One vector is passed to page after
// page, so this depends on the page lookup appending to it. Callers that do not choose by galaxy
// pass a null name.
std::vector<AchievementType*> MainInterfaceManager::recordsOf(int kind, const char* galaxyName) const {
    std::vector<AchievementType*> records;
    for (int index = 1; index <= addAchievementGalaxyCount_; ++index)
        if (AchievementGalaxy* page = findAchievementGalaxy(index))
            page->findAchievementTypeVector(kind, galaxyName, nullptr, &records);
    return records;
}

// Filters by the lock and follows the map's name order. The captains remain owned by the map, so
// the list must not outlive a reload.
std::vector<Captain*> MainInterfaceManager::unlockedCaptains() const {
    std::vector<Captain*> unlocked;
    for (const auto& entry : captains_)
        if (!entry.second->getCaptainLock()) unlocked.push_back(entry.second.get());
    return unlocked;
}

void MainInterfaceManager::onEvent(int eventId, const void* data) {
    if (payloadMissing(eventId, data)) {
        // These two events refresh the captain figures without reading their data, so the refresh
        // can still be done when the payload is missing.
        if (eventId == kEventCapUnlock || eventId == kEventCapSKillUnlock) screens::captainStatsChanged();
        screens::censorNewAchievement();
        return;
    }
    // Most payloads are int arrays whose layout depends on the event. The reform event carries
    // names instead, so its handler gets the untyped pointer and casts it itself.
    const int* values = static_cast<const int*>(data);
    switch (eventId) {
    case kEventEnemyKill: onEnemyKill(values); break;
    case kEventWin:
        // A win carries at least four ints: the galaxy number at 0, medals or seconds at 2, and at
        // 3 a flag that is 1 for an endless battle. The flag decides how the value at 2 is read.
        if (values[3] == 1) {
            if (!onEndlessWin(values)) return;   // the first endless result ends here
        } else {
            onFiniteWin(values);
        }
        break;
    case kEventFighterUpgrade: onFighterUpgrade(values); break;
    case kEventFighterReform: onFighterReform(data); break;
    case kEventCapUnlock:
    case kEventCapSKillUnlock: screens::captainStatsChanged(); break;
    case kEventCapUpgrade: onCaptainUpgrade(values); break;
    case kEventCapSkillUpgrade: onCaptainSkillUpgrade(values); break;
    case kEventUpdateEnergy: screens::energyChanged(values[0]); break;
    case kEventUpdateGem: onGem(values); break;
    case kEventUpdateDiamon: onDiamond(values); break;
    case kEventUpdateTatter: onTatter(values); break;
    case kEventKind13Achievement: onKind13(); break;
    case kEventSaveProgress: saveDirtyProgress(); break;
    default: break;   // 3, 7, 23, 24 and 25 change no progress
    }
    // Runs after the handler, so the screens look for new achievements once the progress has
    // moved.
    screens::censorNewAchievement();
}

// data[0] is the galaxy number and data[1] the sort of kill: 0 for an enemy, 1 for a boss. Other
// values advance nothing. Kills do not dispatch kEventSaveProgress themselves, unlike gem gains.
void MainInterfaceManager::onEnemyKill(const int* data) {
    const GalaxyData* galaxy = findGalaxy(data[0]);
    if (!galaxy) {
        ENG_ASSERT(false, "Null Galaxy!");
        return;
    }
    int kind;
    if (data[1] == 0) kind = kKindEnemyKills;
    else if (data[1] == 1) kind = kKindBossKills;
    else return;
    // Goals name their galaxy by text, so the number from the event is first turned into the
    // galaxy's name.
    for (AchievementType* record : recordsOf(kind, galaxy->name.c_str())) advance(record, 1);
}

void MainInterfaceManager::onFiniteWin(const int* data) {
    const int galaxyNumber = data[0];
    const int medals = data[2];
    int won = savedCount(&Data::getVictoryBattleNumber);
    // The saved counter covers finite wins in the whole game, so this branch belongs to the very
    // first one and not to the first in a galaxy.
    if (won == 0) {
        gData.setVictoryBattleNumber(1);
        const GalaxyData* galaxy = findGalaxy(galaxyNumber);
        AchievementGalaxy* page = galaxy ? findAchievementGalaxy(galaxy->name.c_str()) : nullptr;
        AchievementType* record = page ? page->findAchievementType(kFirstWinAchievementId) : nullptr;
        if (!record) return;
        // The first win is announced even when it does not complete the goal.
        if (!record->getIsMeetExchangeConditions()) {
            // Sets the progress directly instead of calling advance, because advance shows a toast
            // only for a completed goal.
            record->setCurrentProgress(1);
            screens::toast(*record);
        }
    } else {
        gData.setVictoryBattleNumber(won + 1);
    }

    const GalaxyData* galaxy = findGalaxy(galaxyNumber);
    if (!galaxy) return;
    const char* name = galaxy->name.c_str();
    for (int index = 1; index <= addAchievementGalaxyCount_; ++index) {
        AchievementGalaxy* page = findAchievementGalaxy(index);
        if (!page) continue;
        std::vector<AchievementType*> records;
        if (medals > 2) {
            page->findAchievementTypeVector(kKindThreeMedalStages, name, nullptr, &records);
            // Recounts the saved scores rather than adding one, so repeating a stage does not
            // count it twice. The new score must be saved before the event is sent to be included.
            // With scores 3, 3 and 1 the total here is 2, while the won-stage total below is 3.
            for (AchievementType* record : records) setTotal(record, countScores(galaxyNumber, 2));
        }
        if (medals > 0) {
            // Three medals run both blocks. Without the clear, the three-medal records would also
            // receive the total of won stages.
            records.clear();
            page->findAchievementTypeVector(kKindWonStages, name, nullptr, &records);
            for (AchievementType* record : records) setTotal(record, countScores(galaxyNumber, -1));
        }
    }
    // Sent after the page loop, so that one save covers the records changed on the various pages.
    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
}

// The result tells onEvent whether to go on to its final achievement check. It is false only for
// the first endless result when its record exists; the other paths return true.
bool MainInterfaceManager::onEndlessWin(const int* data) {
    int results = savedCount(&Data::getEndlessVictoryNumber);
    if (results == 0) {
        gData.setEndlessVictoryNumber(1);
        // The goal for the first endless result is looked up on the page of galaxy 1, not on that
        // of the endless galaxy played.
        const GalaxyData* first = findGalaxy(1);
        AchievementGalaxy* page = first ? findAchievementGalaxy(first->name.c_str()) : nullptr;
        AchievementType* record = page ? page->findAchievementType(kKindFirstEndless, nullptr) : nullptr;
        if (!record) return true;
        if (!record->getIsMeetExchangeConditions()) {
            record->setCurrentProgress(1);
            screens::toast(*record);
        }
        return false;
    }
    gData.setEndlessVictoryNumber(results + 1);

    // The result names its own galaxy: the battle that sends it is played there.
    const GalaxyData* galaxy = findGalaxy(data[0]);
    if (!galaxy) return true;
    const int seconds = data[2];
    // setTotal makes this a best time: with 90 seconds reached, a run of 75 changes nothing and
    // one of 120 raises the progress to 120.
    for (AchievementType* record : recordsOf(kKindEndlessSeconds, galaxy->name.c_str())) setTotal(record, seconds);
    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
    return true;
}

// data[0] is the fighter id and data[1] its level. The id must belong to a loaded type, since
// goals are matched by the type's name; an unknown id is ignored. The level is a total, so a
// repeated event does not count twice.
void MainInterfaceManager::onFighterUpgrade(const int* data) {
    const FighterType* type = gFighterManager.findFighterType(data[0]);
    if (!type) return;
    for (int index = 1; index <= addAchievementGalaxyCount_; ++index) {
        AchievementGalaxy* page = findAchievementGalaxy(index);
        if (!page) continue;
        std::vector<AchievementType*> records;
        page->findAchievementTypeVector(kKindFighterLevel, nullptr, type->name.c_str(), &records);
        for (AchievementType* record : records) setTotal(record, data[1]);
    }
}

void MainInterfaceManager::onFighterReform(const void* data) {
    // The payload is an array of two C strings, and the pair must be complete. payloadMissing has
    // tested the array pointer alone, so the entries are checked here.
    const char* const* names = static_cast<const char* const*>(data);
    if (!names[0] || !names[1]) {
        ENG_ASSERT(false, "kEventFighterReform error");
        return;
    }
    for (int index = 1; index <= addAchievementGalaxyCount_; ++index) {
        AchievementGalaxy* page = findAchievementGalaxy(index);
        if (!page) continue;
        std::vector<AchievementType*> records;
        page->findAchievementTypeVector(kKindFighterReform, nullptr, names[0], &records);
        // The page lookup filters by the first name only. The second is compared here, so a goal
        // advances just for its own pair of names.
        for (AchievementType* record : records)
            if (record->getValueName2() == names[1]) advance(record, 1);
    }
}

// Shared by the level and skill events. A record's first value chooses how it moves: 0 is a goal
// for one named captain and gains a step when the event concerns that captain, 1 takes the highest
// figure reached by one captain, and 2 takes the number of captains that are complete. The captain
// may be null, which rules out the first sort only.
void MainInterfaceManager::advanceCaptainGoals(int kind, const Captain* captain, int highest, int complete) {
    for (AchievementType* record : recordsOf(kind, nullptr)) {
        switch (record->getValue1()) {
        case 0:
            if (captain && captain->getName() == record->getValueName1()) advance(record, 1);
            break;
        case 1: setTotal(record, highest); break;
        case 2: setTotal(record, complete); break;
        default: break;
        }
    }
}

void MainInterfaceManager::onCaptainUpgrade(const int* data) {
    screens::captainStatsChanged();
    int highest = 0;
    int atTop = 0;
    // Locked captains do not count towards the totals. Levels of 3, 5 and 4, each out of 5, give a
    // highest of 5 and one captain at the top.
    for (Captain* captain : unlockedCaptains()) {
        int level = captain->getCaptainCurrentLevelIndex();
        highest = std::max(highest, level);
        if (level == captain->getLevelCount()) ++atTop;
    }
    // The captain named by the event is looked up among the loaded ones, locked or not, and may
    // come back null.
    advanceCaptainGoals(kKindCaptainLevel, findCaptain(data[0]), highest, atTop);
}

void MainInterfaceManager::onCaptainSkillUpgrade(const int* data) {
    screens::captainStatsChanged();
    // The largest number of skills at their maximum on a single captain, so skills of different
    // captains are not added up. Captains with 2 and 1 such skills give 2.
    int most = 0;
    int allAtTop = 0;
    for (Captain* captain : unlockedCaptains()) {
        int atTop = 0;
        // Skill slots are numbered from 1, so the last one equals the total. An empty slot is
        // passed over.
        for (int slot = 1; slot <= captain->getTotalSkills(); ++slot) {
            const Skill* skill = captain->getSkill(slot);
            if (skill && skill->isMaxLevel()) ++atTop;
        }
        most = std::max(most, atTop);
        // Measured against the fixed maximum and not the captain's own total, so a captain with
        // fewer skills than that is not counted as complete.
        if (atTop == Captain::kMaxSkills) ++allAtTop;
    }
    advanceCaptainGoals(kKindCaptainSkills, findCaptain(data[0]), most, allAtTop);
}

void MainInterfaceManager::onGem(const int* data) {
    const bool gained = data[0] == 1;
    // Done before the early return, because spending changes the displayed total as well. data[0]
    // is 1 for a gain, data[1] the amount and data[2] the new total.
    screens::gemsChanged(data[2], data[0]);
    if (!gained) return;   // spending advances nothing and saves nothing
    // Walks the pages itself instead of using recordsOf, because an open achievements page must be
    // refreshed by index once its records have moved.
    for (int index = 1; index <= addAchievementGalaxyCount_; ++index) {
        AchievementGalaxy* page = findAchievementGalaxy(index);
        if (!page) continue;
        std::vector<AchievementType*> records;
        page->findAchievementTypeVector(kKindGemsGained, nullptr, nullptr, &records);
        for (AchievementType* record : records) advance(record, data[1]);
        screens::achievementPageChanged(index);
    }
    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
}

// Uses the same payload layout as gems. The display follows gains and spending, but only gains
// advance goals, and no save event is sent from here.
void MainInterfaceManager::onDiamond(const int* data) {
    screens::diamondsChanged(data[2]);
    if (data[0] != 1) return;
    for (AchievementType* record : recordsOf(kKindDiamondsGained, nullptr)) advance(record, data[1]);
}

void MainInterfaceManager::onTatter(const int* data) {
    // Marks in the common save that a tatter has been gained. The check for 0 makes it a single
    // write: later gains find the mark set, and it is not taken back here.
    if (data[0] == 1 && data[2] > 0 && gCommonSave.getInt(kSettingHaveTatter) == 0)
        gCommonSave.setInt(kSettingHaveTatter, 1);
    screens::tatterGained();
}

void MainInterfaceManager::onKind13() {
    const GalaxyData* first = findGalaxy(1);
    if (!first) {
        ENG_ASSERT(false, "Null Galaxy!");
        return;
    }
    // The goal belongs to the page of galaxy 1. A missing page or record changes nothing, because
    // advance accepts null.
    AchievementGalaxy* page = findAchievementGalaxy(first->name.c_str());
    if (page) advance(page->findAchievementType(kKindScripted, nullptr), 1);
}

void MainInterfaceManager::saveDirtyProgress() {
    for (int index = 1; index <= addAchievementGalaxyCount_; ++index) {
        AchievementGalaxy* page = findAchievementGalaxy(index);
        if (!page) continue;
        std::vector<AchievementType*> dirty;
        // This overload selects records by their changed mark instead of by kind, so unchanged
        // records are not written. The vector is new for each page, which keeps a record from
        // being saved twice.
        page->findAchievementTypeVector(true, &dirty);
        for (AchievementType* record : dirty) record->saveCurrentProgressToDB();
    }
}
