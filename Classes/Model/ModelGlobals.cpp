// The process-wide objects of the game's model, made at load time in one place and in
// one order: each may use those made before it.
//
// They are never destroyed. At process end the engine's singletons and the objects the
// registries and the event bus hold go away in an order nobody controls, so a destructor
// running then could use what is gone; the process's end frees everything anyway. Only
// the save's connection is closed then, which needs SQLite alone: the save then rests
// as one file, its write-ahead log folded in.

#include <cstdlib>
#include <new>

#include "Event/EventDispatcher.h"
#include "Game/GameDirector.h"
#include "Language/Language.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/DataManager.h"
#include "Model/FighterManager.h"
#include "Model/MainInterfaceManager.h"
#include "Utils/AudioManager.h"

namespace {

// Storage for one object that initModelGlobals constructs and nothing destroys.
template <class T>
union Forever {
    Forever() {}
    ~Forever() {}
    T object;
};

Forever<Data> dataStore;
Forever<AudioManager> audioManagerStore;
Forever<EventDispatcher> eventDispatcherStore;
Forever<FighterManager> fighterManagerStore;
Forever<GameDirector> gameDirectorStore;
Forever<DataManager> dataManagerStore;
Forever<Language> languageStore;
Forever<CommonSave> commonSaveStore;
Forever<MainInterfaceManager> mainInterfaceManagerStore;

void closeSaveAtProcessEnd() { dataStore.object.closeAtProcessEnd(); }

bool initModelGlobals() {
    new (&dataStore.object) Data();
    std::atexit(closeSaveAtProcessEnd);
    new (&audioManagerStore.object) AudioManager();
    new (&eventDispatcherStore.object) EventDispatcher();
    new (&fighterManagerStore.object) FighterManager();
    new (&gameDirectorStore.object) GameDirector();
    new (&dataManagerStore.object) DataManager();
    new (&languageStore.object) Language();
    new (&commonSaveStore.object) CommonSave();
    new (&mainInterfaceManagerStore.object) MainInterfaceManager();
    return true;
}

// After the storage above, which is defined earlier in this file and so set up first.
const bool modelGlobalsMade = initModelGlobals();

} // namespace

Data& gData = dataStore.object;
AudioManager& gAudioManager = audioManagerStore.object;
EventDispatcher& gEventDispatcher = eventDispatcherStore.object;
FighterManager& gFighterManager = fighterManagerStore.object;
GameDirector& gGameDirector = gameDirectorStore.object;
DataManager& gDataManager = dataManagerStore.object;
Language& gLanguage = languageStore.object;
CommonSave& gCommonSave = commonSaveStore.object;
MainInterfaceManager& gMainInterfaceManager = mainInterfaceManagerStore.object;
