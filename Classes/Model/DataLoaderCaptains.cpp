/*
 * Puts one captain on duty from the saved id, or loads a given captain through the interface
 * manager. The argument's type picks the overload: loadCaptain(true) takes the saved captain,
 * loadCaptain(1) captain 1.
 */
#include "Model/DataLoader.h"

#include "GameObject/Captain.h"
#include "Model/Data.h"
#include "Model/MainInterfaceManager.h"
#include "engine/base/Log.h"

namespace {

const char* const kSource = "jni/../../Classes/Model/DataLoader";

} // namespace

bool DataLoader::loadCaptain(bool) {
    int id = 0;
    gData.getCaptainOnDuty(id);
    // Ids are the two digits of a captain file's name.
    if (id < 0 || id > 99) {
        eng::log("Saved captain on duty %d is no captain; captain 1 is taken", id);
        id = 0;
    }
    // Zero stands for no saved captain, so a saved 100 becomes 0 above and ends as captain 1.
    bool saved = id != 0;
    if (!saved) id = 1;
    gMainInterfaceManager.loadOneCaptain(id);
    gMainInterfaceManager.captainOnDutyId = id;
    Captain* captain = gMainInterfaceManager.findCaptain(id);
    // The lookup, not the load's result, decides whether there is a captain to mark.
    if (!captain) {
        eng::assertFailed(saved ? "读取第一个舰长存档失败" : "设置默认第一个舰长存档失败", kSource, __func__, __LINE__);
        return true;
    }
    captain->setCaptainOnDuty(true);
    return true;
}

bool DataLoader::loadCaptain(int id) { return gMainInterfaceManager.loadOneCaptain(id); }
