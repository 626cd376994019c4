#include "GameApplication.h"

#include <cmath>
#include <string>

#include "Animation/AnimManager.h"
#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Model/AchievementLoader.h"
#include "Model/CaptainSkillsLoader.h"
#include "Model/CollectionLoader.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/DataLoader.h"
#include "Model/MainInterfaceManager.h"
#include "Model/Parameters.h"
#include "Model/SaveGuard.h"
#include "Model/ScriptManager.h"
#include "StartupSequence.h"
#include "UI/InitGameAnimationLayer.h"
#include "UI/StartupNotice.h"
#include "UI/Statusbar.h"
#include "Utils/AudioManager.h"
#include "Utils/HostEntries.h"
#include "Utils/NetConnection.h"
#include "Utils/RandomGenerator.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/script/LuaEngine.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"

namespace {

constexpr float kTallHeight = 1136;   // 9:16 screens
constexpr float kShortHeight = 960;   // 2:3 screens

bool setUpView() {
    auto& director = eng::Director::instance();
    if (!director.hasView()) return false;   // the host attaches it before launching us
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 30);
    director.setProjection2D();
    return true;
}

bool setDesignResolution() {
    auto& director = eng::Director::instance();
    director.setDesignResolution(GameApplication::designResolutionFor(director.frameSize()),
                                 eng::ResolutionPolicy::ShowAll);
    return true;
}

bool seedRandomGenerator() {
    initRandomGenerator();
    return true;
}

bool installScriptEngine() {
    lua_State* L = eng::LuaEngine::instance().state();
    eng::log("Start Global Variables Init ...");
    return L != nullptr;
}

bool openSettingsStore() {
    eng::SettingsStore::instance().open();
    return true;
}

// The script manager registers the event dispatcher's and the battle's Lua functions.
bool registerScriptFunctions() {
    if (!eng::LuaEngine::instance().state()) return false;
    if (!gScriptManager) gScriptManager = new ScriptManager();
    return gScriptManager->init();
}

bool initAudioVolumes() { return gAudioManager.init(); }

// Host events (purchase results, the payment type) reach the game only from here on.
bool listenToHost() {
    installHostEntries();
    return true;
}

// Empty until a battle's set-up reads the animation file into it; made once per process.
bool createAnimationCatalogue() {
    if (!gAnimManager) gAnimManager = new AnimManager();
    return true;
}

bool finishGlobalServices() {
    eng::log("Global Variables Init Ok.");
    return true;
}

bool buildDataKey() {
    if (!gDataLoader) gDataLoader = new DataLoader();
    return gDataLoader->init();
}

// The player hears once the first scene runs; the language is not loaded yet.
void tellPlayer(const SaveStart& start) {
    switch (start.repair) {
    case SaveRepair::None: return;
    case SaveRepair::Restored: StartupNotice::post("save_restored"); break;
    case SaveRepair::Copied: StartupNotice::post("save_copied"); break;
    case SaveRepair::Recreated: StartupNotice::post("save_recreated"); break;
    case SaveRepair::NotKept: StartupNotice::post("save_not_kept"); break;
    }
    if (!start.setAside.empty()) StartupNotice::post("save_kept_as", start.setAside);
}

// A save that cannot be used is set aside and replaced rather than played on without
// keeping anything; a whole one is copied as the last good save.
bool openSaveDatabase() {
    if (!gData.init()) ENG_ASSERT(false, "init saving error");
    tellPlayer(SaveGuard::makeUsable(gData));
    if (!gData.isOpen()) return false;
    if (!gData.checkAndFixDefaults()) {
        ENG_ASSERT(false, "存档初始化故障，可能需要删除存档文件并重启。");
        return false;
    }
    if (!gData.isInMemory()) SaveGuard::keepLastGood(gData);
    return true;
}

// Runs whenever the save was really created by this launch, also on a retry after a
// creation that failed before.
bool resetSettingsOfNewSave() {
    if (gData.createdNow()) gCommonSave.resetCommonSave();
    return true;
}

bool loadLanguage() { return gDataLoader->loadLanguageOfSetting(); }

// Each catalogue by a short-lived loader; a failed load only logs.
bool loadCatalogues() {
    std::string achievements = eng::FileSystem::instance().fullPath("Units/Achievement");
    bool ok = AchievementLoader().loadFromRawFileNamed(achievements.c_str());
    eng::log(ok ? "%s load SUCCESS!" : "%s load FAILSE!", achievements.c_str());

    std::string collections = eng::FileSystem::instance().fullPath("Units/Collection");
    bool collected = CollectionLoader().loadFromRawFileNamed(collections.c_str());
    eng::log(collected ? "%s load SUCCESS!" : "%s load FAILSE!", collections.c_str());

    const char* skills = "Units/captainSkills_list";
    bool skilled = CaptainSkillsLoader().loadFromRawFileNamed(skills);
    eng::log(skilled ? "CaptainSkillsLoader  load SUCCESS! %s" : "CaptainSkillsLoader  load FAILSE! %s", skills);
    return ok && collected && skilled;
}

bool loadCaptainOnDuty() { return gDataLoader->loadCaptain(false); }

bool loadParameters() { return Parameters::loadAtStartUp(); }

bool subscribeProgressRegistry() {
    gMainInterfaceManager.registerEventObserve();
    return true;
}

bool runOpeningAnimation() {
    eng::Scene* scene = InitGameAnimationLayer::scene();
    if (!scene) return false;
    eng::Director::instance().runWithScene(scene);
    return true;
}

const StartupStep kStartupSteps[] = {
    {"view", setUpView},
    {"design resolution", setDesignResolution},
    {"random generator", seedRandomGenerator},
    {"script engine", installScriptEngine},
    {"settings store", openSettingsStore},
    {"script functions", registerScriptFunctions},
    {"audio volumes", initAudioVolumes},
    {"host events", listenToHost},
    {"animation catalogue", createAnimationCatalogue},
    {"global services", finishGlobalServices},
    {"data-file key", buildDataKey},
    {"save database", openSaveDatabase, true},
    {"settings of a new save", resetSettingsOfNewSave, true},
    {"language", loadLanguage, true},
    {"catalogues", loadCatalogues, true},
    {"captain on duty", loadCaptainOnDuty, true},
    {"parameters", loadParameters, true},
    {"progress registry", subscribeProgressRegistry},
    {"opening animation", runOpeningAnimation},
};

} // namespace

eng::Size GameApplication::designResolutionFor(eng::Size frame) {
    const long width = std::lround(frame.width);
    switch (width) {
    case 1600: case 800: case 768: case 320:
        return eng::Size(kDesignWidth, kShortHeight);
    case 1080: case 720: case 600: case 480: case 240:
        return eng::Size(kDesignWidth, kTallHeight);
    default:
        break;
    }
    if (width >= 640 || !(frame.height > 0)) return eng::Size(kDesignWidth, kShortHeight);
    // In single precision, as the two reference ratios are; a tie goes to the tall size.
    const float ratio = frame.width / frame.height;
    const float tall = 640.0f / 1136.0f, shortRatio = 640.0f / 960.0f;
    bool nearerTall = std::fabs(ratio - tall) <= std::fabs(ratio - shortRatio);
    return eng::Size(kDesignWidth, nearerTall ? kTallHeight : kShortHeight);
}

bool GameApplication::applicationDidFinishLaunching() {
    runStartupSteps(kStartupSteps);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    eng::Director::instance().stopAnimation();
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    audio.pauseMusic();
    audio.pauseAllEffects();
    // The energy clock keeps what it would need to credit the time away.
    if (Statusbar* statusbar = Statusbar::getInstance()) {
        statusbar->updateARecetnInterentTime();
        statusbar->setGoneTime(false);
    }
    gEventDispatcher.dispatchEvent(kEventSaveProgress, nullptr);
}

void GameApplication::applicationWillEnterForeground() {
    eng::Director::instance().startAnimation();
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    audio.resumeMusic();
    audio.resumeAllEffects();
    if (Statusbar* statusbar = Statusbar::getInstance()) {
        NetConnection::getInstance()->getData();
        statusbar->setCountdownLabel();
        statusbar->setGoneTime(true);
    }
}
