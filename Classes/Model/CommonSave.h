#pragma once
// Small flags and choices kept in the engine's settings store rather than in the save
// database. All keys hold integers; every write is flushed at once.

#include <string>

// The keys, for callers that would otherwise spell them out.
inline constexpr char kSettingLan[] = "lan";                 // 0 English, 1 Chinese
inline constexpr char kSettingMusic[] = "music";
inline constexpr char kSettingSound[] = "sound";
inline constexpr char kSettingTutorial1[] = "tutorial1";     // tutorial battle finished
inline constexpr char kSettingTutorial2[] = "tutorial2";     // station guide finished
inline constexpr char kSettingTutorial3[] = "tutorial3";     // speed-button step shown
inline constexpr char kSettingTutorial4[] = "tutorial4";     // fragment-list step shown
inline constexpr char kSettingHaveTatter[] = "haveTatter";   // first fragment gained
inline constexpr char kSettingUnlockGuard[] = "unlockGuard"; // guardian placement step shown
inline constexpr char kSettingEndlessId[] = "endlessID";     // endless galaxy last opened
inline constexpr char kSettingFirstDeal[] = "firstDeal";     // doubles purchase-text amounts
inline constexpr char kSettingAppId[] = "appId";
inline constexpr char kSettingPhoneType[] = "phoneType";
inline constexpr char kSettingStartGame[] = "startGame";
inline constexpr char kSettingThirdPayUpgradeApp[] = "thirdPayUpgradeApp";

class CommonSave {
public:
    // 0 when the key was never written.
    int getInt(const char* key) const;
    // False when the store could not be written.
    bool setInt(const char* key, int value);
    // "" when absent.
    std::string getString(const char* key) const;
    bool setString(const char* key, const std::string& text);
    bool setString(const char* key, const char* text);
    bool flush();

    // Writes every key's default; start-up calls it when it has just created the save.
    // "lan" follows the system language.
    void resetCommonSave();

    // "captain<c>Skill<s>Tip" for captains 1 to 4 and skills 2 and 3; null for any other pair.
    static const char* skillTipKey(int captain, int skill);
    // 0 for a pair without a key.
    int getSkillTip(int captain, int skill) const;
    // A pair without a key writes nothing and gives false.
    bool setSkillTip(int captain, int skill, int value);

    // What the host reports about its payment set-up: both values, and "startGame" and
    // "thirdPayUpgradeApp" set to 1. Main thread only, like every other write here.
    bool setPaymentType(int appId, int phoneType);
};

extern CommonSave& gCommonSave;
