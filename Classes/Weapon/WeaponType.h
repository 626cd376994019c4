#pragma once
// What one kind of shot, beam, ray or tool is: read from "weapons.xml", named by fighter
// levels, giant guns and captain skills, and used by every weapon in flight. The four
// subclasses differ only in the type code their constructor sets.

#include <memory>
#include <optional>
#include <string>

enum WeaponTypeCode {
    kWeaponTypeNone = -1,
    kWeaponTypeAttack = 0,   // damage
    kWeaponTypeHeal = 1,     // repair
    kWeaponTypeGather = 2,   // mineral gathering
    kWeaponTypeBetray = 3,   // turns an enemy fighter to the shooter's side
};

enum WeaponOrbit {
    kWeaponOrbitNone = -1,
    kWeaponOrbitP2P = 0,     // straight flight from a start point to an end point
    kWeaponOrbitTrack = 1,   // homing flight
    kWeaponOrbitLinear = 2,  // a ray held between source and target
    kWeaponOrbitZero = 3,    // no flight; works at the source
};

enum WeaponSpeedMode {
    kWeaponSpeedNone = -1,
    kWeaponSpeedConstant = 0,
    kWeaponSpeedFadeOut = 1,
    kWeaponSpeedFadeIn = 2,
    kWeaponSpeedFadeInOut = 3,
    kWeaponSpeedFadeOutIn = 4,
    kWeaponSpeedInstant = 5,
};

enum WeaponMode {
    kWeaponModeNone = -1,
    kWeaponModeDiscrete = 0,
    kWeaponModeContinous = 1,
};

enum WeaponFlag : unsigned char {
    kWeaponFlagReLock = 0x01,        // a lost target makes it search a new one
    kWeaponFlagKeepLock = 0x02,      // a lost shooter does not stop it
    kWeaponFlagPierce = 0x08,        // passes through targets with falling damage
    kWeaponFlagSplash = 0x10,        // area effect at the impact
    kWeaponFlagAttachSource = 0x40,  // the shooter keeps it registered to hear of lost targets
};

// Sound classes by the first letters of the name.
enum WeaponClass {
    kWeaponClassOther = 0,
    kWeaponClassBullet = 1,
    kWeaponClassMissile = 2,
    kWeaponClassBeam = 3,
};

class WeaponType {
public:
    virtual ~WeaponType() = default;
    WeaponType(const WeaponType&) = delete;
    WeaponType& operator=(const WeaponType&) = delete;

    // A new subclass object for codes 0..3, null for any other code.
    static std::unique_ptr<WeaponType> makeType(int code);

    std::string name;                 // the registry key
    int id = 0;                       // first number of the built-in texture path
    int type = kWeaponTypeNone;
    int orbit = kWeaponOrbitNone;
    int mode = kWeaponModeNone;
    int speedMode = kWeaponSpeedNone;
    float initSpeed = 0;
    float maxSpeed = 0;
    unsigned char flags = 0;
    std::optional<std::string> bodyAnimation;   // absent: the built-in texture
    std::optional<std::string> tailAnimation;   // a motion streak behind the weapon
    std::optional<std::string> explodeAnimation;
    std::optional<std::string> chain;           // present: a chain weapon (the text is not used)

    bool hasFlag(unsigned char flag) const { return (flags & flag) != 0; }
    // A weapon that stays bound to its shooter after launch and calls back into it.
    bool staysBound() const {
        return hasFlag(kWeaponFlagAttachSource) || mode == kWeaponModeContinous || orbit == kWeaponOrbitTrack;
    }
    void setFlag(unsigned char flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }
    bool isChain() const { return chain.has_value(); }
    // The animation played at the impact: "bullet" when the file names none.
    const char* getExplodeAnimation() const { return explodeAnimation ? explodeAnimation->c_str() : "bullet"; }

    int getClass() const;

    // "img/Bullet/e<id>_<level>.png" for an enemy-side shooter, else "img/Bullet/w<id>_<level>.png".
    static std::string getBuiltinTexture(int id, int level, bool enemy);
    // "w_<a>_<b>.png"; kept for the extra weapon textures, nothing uses it.
    static std::string getExpandTexture(int a, int b);

    // Names of codes (null outside the table) and codes of names (-1 for any other name).
    static const char* code2TypeName(int code);
    static const char* code2Orbit(int code);
    static const char* code2SpeedMode(int code);
    static const char* code2WeaponMode(int code);
    static int name2Type(const char* name);
    static int name2Orbit(const char* name);
    static int name2SpeedMode(const char* name);
    static int name2WeaponMode(const char* name);

protected:
    explicit WeaponType(int code) : type(code) {}
};

class AttackWeaponType : public WeaponType {
public:
    AttackWeaponType() : WeaponType(kWeaponTypeAttack) {}
};

class FixWeaponType : public WeaponType {
public:
    FixWeaponType() : WeaponType(kWeaponTypeHeal) {}
};

class GatherWeaponType : public WeaponType {
public:
    GatherWeaponType() : WeaponType(kWeaponTypeGather) {}
};

class BetrayWeaponType : public WeaponType {
public:
    BetrayWeaponType() : WeaponType(kWeaponTypeBetray) {}
};
