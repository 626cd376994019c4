// Arbitrary bytes as a level bonus and as a condition, each described in the current
// language when it parses.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "FuzzQuiet.h"
#include "Language/Language.h"
#include "Map/MapCondition.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceEngineLog();
    // Loaded once, so that descriptions have texts to draw on for every input.
    const char texts[] =
        "cond_kill_desc=Destroy %d enemies\n"
        "cond_loss_desc=Lose at most %d units\n"
        "cond_time_desc=Win within %d:%02d\n"
        "destroy_the_enemy_base=Destroy the enemy base\n";
    gLanguage.load(texts, static_cast<unsigned>(std::strlen(texts)), kLangEn);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    // The input has no terminating NUL, so its length goes along with the pointer.
    unsigned length = static_cast<unsigned>(size);

    // The returned bonus is owned here and freed at the end of each input; null means the text was
    // turned down.
    std::unique_ptr<LevelBonus> bonus(MapCondition::parseLevelBonus(text, length));
    if (bonus) {
        MapCondition::getConditionDesc(&bonus->condition);
        MapCondition::getOperatorName(bonus->condition.op);
    }
    MapCondition::parseLevelBonusText(std::string(text, size));

    // Read only after parseCondition returns true.
    MCondition condition;
    if (MapCondition::parseCondition(text, length, &condition)) {
        std::string desc = MapCondition::getConditionDesc(&condition);
        // Aborting makes the fuzzer report an input whose description exceeds the limit.
        if (desc.size() > MapCondition::kMaxDescLength) std::abort();
        MapCondition::getOperatorName(condition.op);
    }
    return 0;
}
