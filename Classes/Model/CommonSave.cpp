/*
 * Reads and writes small settings through the engine's settings store, which is fetched anew for
 * each access; the class holds no state here. The integer and text setters write one key and
 * flush, and the skill-tip, payment and reset methods are built on the integer setter. A null key
 * is asserted, then answered with a neutral result and no access to the store.
 */
#include "Model/CommonSave.h"

#include "Model/SystemLanguage.h"
#include "engine/base/Log.h"
#include "engine/storage/SettingsStore.h"

namespace {

eng::SettingsStore& store() { return eng::SettingsStore::instance(); }

// Indexed [captain - 1][skill - 2].
const char* const kSkillTipKeys[4][2] = {
    {"captain1Skill2Tip", "captain1Skill3Tip"},
    {"captain2Skill2Tip", "captain2Skill3Tip"},
    {"captain3Skill2Tip", "captain3Skill3Tip"},
    {"captain4Skill2Tip", "captain4Skill3Tip"},
};

} // namespace

int CommonSave::getInt(const char* key) const {
    if (!key) {
        ENG_ASSERT(false, "Setting read without a key");
        return 0;
    }
    return store().getInt(key, 0);
}

bool CommonSave::setInt(const char* key, int value) {
    if (!key) {
        ENG_ASSERT(false, "Setting written without a key");
        return false;
    }
    store().setInt(key, value);
    // The result is the flush's, so false can also mean that the value was set but did not reach
    // storage.
    return store().flush();
}

std::string CommonSave::getString(const char* key) const {
    if (!key) {
        ENG_ASSERT(false, "Setting read without a key");
        return std::string();
    }
    return store().getString(key, std::string());
}

bool CommonSave::setString(const char* key, const std::string& text) {
    if (!key) {
        ENG_ASSERT(false, "Setting written without a key");
        return false;
    }
    store().setString(key, text);
    return store().flush();
}

bool CommonSave::setString(const char* key, const char* text) {
    // Checked before the std::string is built, since constructing one from null is undefined. The
    // call below then picks the std::string overload, not this one.
    if (!text) {
        ENG_ASSERT(false, "Setting written without a text");
        return false;
    }
    return setString(key, std::string(text));
}

bool CommonSave::flush() { return store().flush(); }

void CommonSave::resetCommonSave() {
    const struct {
        const char* key;
        int value;
    } defaults[] = {
        {kSettingLan, systemLanguageIsChinese() ? 1 : 0},
        {kSettingMusic, 1},
        {kSettingSound, 1},
        {kSettingTutorial1, 0},
        {kSettingTutorial2, 0},
        {kSettingTutorial3, 0},
        {kSettingTutorial4, 0},
        {kSettingHaveTatter, 0},
        {kSettingUnlockGuard, 0},
        {kSkillTipKeys[0][0], 0},
        {kSkillTipKeys[0][1], 0},
        {kSkillTipKeys[1][0], 0},
        {kSkillTipKeys[1][1], 0},
        {kSkillTipKeys[2][0], 0},
        {kSkillTipKeys[2][1], 0},
        {kSkillTipKeys[3][0], 0},
        {kSkillTipKeys[3][1], 0},
        {kSettingEndlessId, 0},
        {kSettingFirstDeal, 0},
        {kSettingAppId, 0},
        {kSettingPhoneType, 0},
        {kSettingStartGame, 0},
        {kSettingThirdPayUpgradeApp, 0},
    };
    // Results are not looked at, so one failed write does not stop the remaining defaults.
    // Existing values of these keys are overwritten.
    for (const auto& d : defaults) setInt(d.key, d.value);
    flush();
}

const char* CommonSave::skillTipKey(int captain, int skill) {
    // The range check guards the table index: captain 3 with skill 2 reads [2][0],
    // "captain3Skill2Tip", while skill 1 would give index -1.
    if (captain < 1 || captain > 4 || skill < 2 || skill > 3) return nullptr;
    return kSkillTipKeys[captain - 1][skill - 2];
}

int CommonSave::getSkillTip(int captain, int skill) const {
    const char* key = skillTipKey(captain, skill);
    // A result of 0 can mean a stored 0, a tip never written or a pair without a key.
    return key ? getInt(key) : 0;
}

bool CommonSave::setSkillTip(int captain, int skill, int value) {
    const char* key = skillTipKey(captain, skill);
    return key ? setInt(key, value) : false;
}

bool CommonSave::setPaymentType(int appId, int phoneType) {
    bool ok = setInt(kSettingAppId, appId);
    // The call stands left of `&& ok` so that it runs even after an earlier failure; swapped, the
    // && would skip the remaining writes.
    ok = setInt(kSettingPhoneType, phoneType) && ok;
    ok = setInt(kSettingStartGame, 1) && ok;
    ok = setInt(kSettingThirdPayUpgradeApp, 1) && ok;
    return ok;
}
