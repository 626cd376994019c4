/*
 * Answers class-level questions about fighters and builds their icons. The class code is the
 * common index: keys, button images and heal priorities sit in parallel tables, and a code outside
 * the classes gets an empty, null or largest value instead of a table entry. Level records are
 * stored and found by number, and genIcon uses one to choose between a plain body picture and a
 * gatherer's icon put together from parts. Display names come from bands of the id, not from the
 * class code.
 */
#include "GameObject/FighterType.h"

#include <climits>
#include <cstring>

#include "Language/Language.h"
#include "UI/MaskedSpriteWithSprite.h"
#include "UI/UtilEx.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"

namespace {

// Indexed by class code, so the order must follow FighterClass, as in the tables below. getFtCode
// searches this one to turn a key back into its code.
const char* const kClassKeys[] = {"gatherer", "blood-a", "blood-s", "guardian", "repairer"};
// Codes 1 and 2, the two attackers, share a picture here and in the progress bars, so a picture
// does not identify a class.
const char* const kLightIcons[] = {
    "img/battle_ui/plain_light_blue.png",   "img/battle_ui/plain_light_purple.png",
    "img/battle_ui/plain_light_purple.png", "img/battle_ui/plain_light_yello.png",
    "img/battle_ui/plain_light_green.png",
};
const char* const kProgressBars[] = {
    "img/battle_ui/plain_progress_blue.png",   "img/battle_ui/plain_progress_purple.png",
    "img/battle_ui/plain_progress_purple.png", "img/battle_ui/plain_progress_gold.png",
    "img/battle_ui/plain_progress_green.png",
};
// Fighting units are repaired first, gatherers late and repairers last.
const int kHealPriorities[] = {3, 0, 0, 0, 4};

// Battle object kinds that have a repair order of their own.
const int kUnitKindFighter = 2;
const int kUnitKindTransporter = 5;

const char* const kMaskTexture = "Fighters/mask.png";

// Guards the look-ups by code: kFighterClassNone is -1 and would read before the first table
// entry.
bool isClassCode(int code) { return code >= kFighterGatherer && code <= kFighterRepairer; }

// Look 'e', id 12 and level 3 give "Fighters/e_12_3.png".
std::string fighterTexture(char look, int id, int level) {
    return std::string("Fighters/") + look + "_" + std::to_string(id) + "_" + std::to_string(level) + ".png";
}

// The holder of a gatherer's icon: meter background through the mask, outline, arms.
// The meter background has the outline's size and is baked from its corner; the baked
// picture (the mask's size) keeps that corner on the outline's.
eng::Sprite* buildGathererHolder(const FighterType* type, const FighterLevel* record, int level, bool own,
                                 eng::Size* outlineSize) {
    const bool enemy = !own;
    // The holder has no picture of its own. Its origin stands for the middle of the outline, and
    // the parts are placed relative to it.
    eng::Sprite* holder = eng::Sprite::create();
    eng::Sprite* outline = eng::Sprite::create(GatherMeter::getOutlineTex(enemy, type->id, level));
    *outlineSize = outline->contentSize();

    if (record->gatherMeter) {
        eng::Sprite* background = eng::Sprite::create(GatherMeter::getBackgroundTex(enemy, type->id, level));
        eng::Sprite* mask = eng::Sprite::create(kMaskTexture);
        eng::Sprite* masked = maskedSpriteWithSprite(background, mask, 0, 0);
        // Without a masked picture the icon is still built, just with no meter background.
        if (masked) {
            masked->setAnchorPoint(eng::Vec2(0, 0));
            masked->setPosition(-outlineSize->width * 0.5f, -outlineSize->height * 0.5f);
            holder->addChild(masked, 1);
        }
    }
    // The order numbers put the background (1) lowest, the arms (5) over it and the outline (10)
    // on top.
    holder->addChild(outline, 10);

    const float ow = outlineSize->width, oh = outlineSize->height;
    for (const GatherArm& arm : record->gatherArms) {
        const std::string texture = GatherArm::getArmTex(enemy, type->id, level);
        eng::Sprite* sprite = eng::Sprite::create(texture);
        // The size turns the arm's anchor from pixels into fractions with y pointing up: on a 40
        // by 20 texture, (10, 5) becomes (0.25, 0.75). A side of zero falls back to the middle,
        // 0.5, instead of dividing by zero.
        const eng::Size t = sprite->contentSize();
        // Arm anchors and positions are texture pixels from the top-left corner.
        const eng::Vec2 anchor(t.width > 0 ? arm.anchor.x / t.width : 0.5f,
                               t.height > 0 ? (t.height - arm.anchor.y) / t.height : 0.5f);
        // Moves the origin from the top-left corner to the outline's middle and turns y upward:
        // with a 100 by 80 outline, (30, 20) becomes (-20, 20).
        const eng::Vec2 position(arm.position.x - ow * 0.5f, oh * 0.5f - arm.position.y);
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(position);
        sprite->setRotation(arm.normalAngle);
        holder->addChild(sprite, 5);
        // A sided arm stands for a pair, so a twin is mirrored across the vertical middle line.
        // Flipping the picture is not enough: the anchor's x, the position's x and the rotation
        // must be mirrored too, so an arm at (-20, 20) gets its twin at (20, 20). Any other side
        // value draws a single arm.
        if (arm.side == 'l' || arm.side == 'r') {
            eng::Sprite* twin = eng::Sprite::create(texture);
            twin->setFlipX(true);
            twin->setAnchorPoint(eng::Vec2(1 - anchor.x, anchor.y));
            twin->setPosition(-position.x, position.y);
            twin->setRotation(-arm.normalAngle);
            holder->addChild(twin, 5);
        }
    }
    return holder;
}

} // namespace

FighterLevel* FighterType::getLevel(int level) const {
    // The range is checked before the cast, since 257 would otherwise wrap to 1 and find the wrong
    // level.
    if (level < 0 || level > UINT8_MAX) return nullptr;
    auto it = levels_.find(static_cast<uint8_t>(level));
    return it == levels_.end() ? nullptr : it->second.get();
}

FighterLevel* FighterType::setLevel(uint8_t level, std::unique_ptr<FighterLevel> record) {
    ENG_ASSERT(record, "Null FighterLevel!");
    if (!record) return getLevel(level);
    // emplace leaves an existing entry alone, so pointers handed out earlier for this level stay
    // valid; the iterator leads to the held record in both cases.
    auto inserted = levels_.emplace(level, std::move(record));
    return inserted.first->second.get();
}

const char* FighterType::getFtName(int code) { return isClassCode(code) ? kClassKeys[code] : ""; }

int FighterType::getFtCode(const char* key) {
    // A null key must be caught here because strcmp cannot take one.
    if (!key) return kFighterClassNone;
    for (int code = kFighterGatherer; code <= kFighterRepairer; ++code)
        if (std::strcmp(kClassKeys[code], key) == 0) return code;
    return kFighterClassNone;
}

bool FighterType::checkNum(int number, int code) {
    switch (code) {
    case kFighterGatherer: return number >= 1000 && number <= 1999;
    case kFighterBloodA: return number >= 1 && number <= 999;
    case kFighterGuardian: return number >= 2000 && number <= 2999;
    case kFighterRepairer: return number >= 3000;
    default: return false;
    }
}

std::string FighterType::getAllyTexture(int id, int level) { return fighterTexture('f', id, level); }
std::string FighterType::getEnemyTexture(int id, int level) { return fighterTexture('e', id, level); }
std::string FighterType::getBatterySeat(int id, int level) { return fighterTexture('b', id, level); }

const char* FighterType::getLightIcon(int code) { return isClassCode(code) ? kLightIcons[code] : nullptr; }
const char* FighterType::getProgressBar(int code) { return isClassCode(code) ? kProgressBars[code] : nullptr; }
const char* FighterType::getColorName(int) { return nullptr; }

// The result depends on class first, then on the level record: guardians return before the record
// is looked up, so they get an icon even for a level that is not stored.
eng::Sprite* FighterType::genIcon(const FighterType* type, int level, bool own) {
    if (!type) {
        ENG_ASSERT(false, "Null FighterType!");
        return nullptr;
    }
    const std::string body = own ? getAllyTexture(type->id, level) : getEnemyTexture(type->id, level);
    if (type->type == kFighterGuardian) {
        eng::Sprite* seat = eng::Sprite::create(getBatterySeat(type->id, level));
        eng::Sprite* gun = eng::Sprite::create(body);
        const eng::Size s = seat->contentSize();
        // Centres the gun on the seat, measured from the seat's corner. The seat is the parent and
        // is what the caller gets.
        gun->setPosition(s.width * 0.5f, s.height * 0.5f);
        seat->addChild(gun);
        return seat;
    }

    const FighterLevel* record = type->getLevel(level);
    if (!record) {
        ENG_ASSERT(false, "Null Level!");
        return nullptr;
    }
    if (record->bodyAnimation) {
        ENG_ASSERT(false, "Dep");
        return nullptr;
    }
    // With neither meter nor arms there is nothing to assemble, and the body texture alone is the
    // icon.
    if (!record->gatherMeter && record->gatherArms.empty()) return eng::Sprite::create(body);

    eng::Size outlineSize;
    eng::Sprite* holder = buildGathererHolder(type, record, level, own, &outlineSize);
    eng::Sprite* icon = eng::Sprite::create();
    // The wrapper takes the outline's size, so a caller can lay it out like a plain sprite; the
    // holder then goes to its middle because its parts are placed around its origin.
    icon->setContentSize(outlineSize);
    holder->setPosition(outlineSize.width * 0.5f, outlineSize.height * 0.5f);
    icon->addChild(holder);
    return icon;
}

std::string FighterType::getFtDisplayName(int id) {
    const char* word;
    int first;
    // Each test relies on the ones before it, so the bands must stay in rising order. Ids of 0 and
    // below also land in the gatherer band and get the bare word.
    if (id < 21) {
        word = "gatherer_w";
        first = 1;
    } else if (id <= 40) {
        word = "blood-a_w";
        first = 21;
    } else if (id <= 60) {
        word = "blood-s_w";
        first = 41;
    } else if (id <= 80) {
        word = "repairer_w";
        first = 61;
    } else if (id <= 99) {
        word = "guardian_w";
        first = 81;
    } else {
        return "";
    }
    std::string name = gLanguage.getString(word);
    if (id > first) name += "-" + UtilEx::number2Roman(id - first);
    return name;
}

std::string FighterType::getFtDescription(int id) {
    const std::string key = "fighter_description_" + std::to_string(id);
    const LangString* text = gLanguage[key.c_str()];
    return text ? text->value : std::string();
}

int FighterType::getHealPriority(int unitKind, const FighterType* fighter) {
    // A fighter kind without its type falls through to the largest int and so sorts last.
    if (unitKind == kUnitKindFighter && fighter) return getHealPriorityOfClass(fighter->type);
    if (unitKind == kUnitKindTransporter) return 2;
    return INT_MAX;
}

int FighterType::getHealPriorityOfClass(int code) { return isClassCode(code) ? kHealPriorities[code] : INT_MAX; }
