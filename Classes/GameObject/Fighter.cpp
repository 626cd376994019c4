/*
 * Runs one battle unit: takes its values and look from a type and level, drives one action at a
 * time, searches for targets and keeps its attached visuals in place. Everything starts from
 * initWithType, which sets the level and body size that later steps draw on. Each update advances
 * the current action or starts one chosen by the ability modes, then applies separation and
 * recoil. Position and rotation changes only raise flags, and moveFollowers turns them into one
 * pass at the end. Actions, shield records, bars and flames come from the game, so teardown gives
 * them back through gGame.
 */
#include "GameObject/Fighter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Animation/AnimConfig.h"
#include "Animation/AnimManager.h"
#include "Animation/AnimPlayer.h"
#include "Animation/VDAnimation.h"
#include "Components/FighterArm.h"
#include "Components/GatherIndicator.h"
#include "Components/Move.h"
#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "Game/UnitIndex.h"
#include "GameObject/FActions/FActionAttack.h"
#include "GameObject/FActions/FActionGather.h"
#include "GameObject/FActions/FActionHeal.h"
#include "GameObject/FActions/FActionTeleport.h"
#include "GameObject/FActions/FActionTransport.h"
#include "GameObject/FighterHpSlot.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/FighterType.h"
#include "GameObject/Mineral.h"
#include "GameObject/ShieldAttack.h"
#include "Layers/GameLayer.h"
#include "Layers/MapLayer.h"
#include "Map/GameMap.h"
#include "Model/TuningGlobals.h"
#include "Utils/AudioManager.h"
#include "Weapon/Weapon.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/FileSystem.h"

namespace {

constexpr const char* kFighterSource = "jni/../../Classes/GameObject/Fighter";

// A z value counts among the children of one parent: body, arms, meter and allure sit inside the
// fighter, the shield on the element layer.
constexpr int kBodyZ = 20;            // guardians and deprecated bodies
constexpr int kGatherIndicatorZ = 30;
constexpr int kArmZ = 21;
constexpr int kShieldZ = 46;
constexpr int kExplodeZ = 145;
constexpr int kAllureZ = 100;
constexpr float kHpSlotGap = 12;      // below the body
constexpr float kShieldImageSize = 196;
constexpr uint8_t kShieldOpacity = 160;
constexpr float kGuardianShieldTurn = 72;   // seconds per turn
constexpr float kSkillShieldTurn = 120;
constexpr float kSwaySpacing = 0.6f;  // battle seconds between two recoils
constexpr float kSwayBase = 28;
constexpr float kBerserkGlowFactor = 1.2f;
constexpr float kTeleportMinShare = 0.5f;   // of the map width

const char* const kShieldImage = "img/Bullet/shield01.png";
const char* const kShieldLight = "img/Bullet/shield_light.png";
const char* const kBerserkGlow = "img/effect/bousou.png";
const char* const kExplodeSound = "Sounds/sound_fighter_explode.mp3";

const eng::BlendFunc kAdditive = eng::BlendFunc::additive();

bool isAttackerClass(int cls) { return cls == kFighterBloodA || cls == kFighterBloodS; }

bool isFighter(const GameObj* obj) { return obj->getKind() == GameObj::kKindFighter; }

// The kind is checked before the cast, because the unit lists hold other kinds too, such as cores;
// those give -1.
int classOf(const GameObj* obj) { return isFighter(obj) ? static_cast<const Fighter*>(obj)->getFighterClass() : -1; }

// The hp ratio the repair searches compare; a unit whose full hp is not above 0 cannot
// be repaired and has none.
bool hpRatio(const GameObj* obj, float* ratio) {
    int full = obj->getFullHp();
    // On false the output is left untouched, so callers set it beforehand. 30 of 120 points gives
    // 0.25.
    if (full <= 0) return false;
    *ratio = static_cast<float>(obj->getHp()) / static_cast<float>(full);
    return true;
}

void playEffect(const char* path) {
    if (gAudioManager.getEffectsVolume() > 0) eng::AudioEngine::instance().playEffect(path);
}

BaseConfig* baseConfigOf(int side) {
    GameMap* map = gGame ? gGame->getMap() : nullptr;
    return map ? map->getBaseConfig(side) : nullptr;
}

eng::Vec2 gemPointOf(int side) {
    BaseConfig* config = baseConfigOf(side);
    // Without a map or a config for the side, callers get a default point instead of a failure.
    return config ? config->gemPoint : eng::Vec2();
}

// Point from a level's triple list (x, y from the top-left of the body) into the
// fighter's space, whose origin is the body's centre.
eng::Vec2 bodyOffset(float x, float y, eng::Size body) {
    // The list counts y downwards, the node upwards. In a body of 100 by 80, the point (50, 70)
    // becomes (0, -30): centred, 30 below the middle.
    return eng::Vec2(x - body.width / 2, body.height - y - body.height / 2);
}

// From a node's space into the map view's, where its bar and flames are placed: its own
// and its parents' transforms up to the map view, without the round trip through the
// screen; a node off the map view goes through world space.
eng::Affine toMapView(const eng::Node* node) {
    const eng::Node* map = gGame ? gGame->getMapLayer() : nullptr;
    eng::Affine t = node->nodeToParentTransform();
    for (const eng::Node* p = node->parent(); p; p = p->parent()) {
        // Returned before the map view's own transform is multiplied in, since the result has to
        // stay inside its space.
        if (p == map) return t;
        t = p->nodeToParentTransform() * t;
    }
    // The parents ran out, so t now leads to world space and the map view's inverse brings it
    // back. Without a map view the result stays in world space.
    return map ? map->worldToNodeTransform() * t : t;
}

} // namespace

Fighter::Fighter() { kind_ = kKindFighter; }

Fighter::~Fighter() {
    gatherArms_.clear();
    followers_.clear();
    if (action_) {
        // The field is emptied before the action goes, so code reached from the recycling cannot
        // find it through this fighter.
        FAction* action = action_;
        action_ = nullptr;
        if (gGame) gGame->recycleFAction(action);
        else delete action;
    }
    detachThrusters();
    if (gGame) {
        closeShield();
    } else {
        // The world's shield list owned the record and went with the world.
        shield_ = nullptr;
        if (shieldSprite_) shieldSprite_->removeFromParent(true);
        shieldSprite_.reset();
    }
    hpSlot_.reset();
    seat_.reset();
}

// The result is autoreleased: it has to be retained or added to a parent to last, and initWithType
// must run before it can fight.
Fighter* Fighter::create() { return eng::makeAutoreleased<Fighter>(); }

// --- Initialisation and setters ---

int Fighter::initWithType(FighterType* type, int level, int side) {
    // Returns 0 without a type or a level, otherwise 1; a body that cannot be drawn does not fail
    // the call.
    BATTLE_ASSERT(kFighterSource, type, "");
    if (!type) return 0;
    // Both start equal. betrayTo changes side_ alone, so a difference between the two marks a unit
    // that has been turned.
    side_ = homeSide_ = static_cast<int16_t>(side);
    type_ = type;
    // Wiped first, then set one by one from the type, so that no earlier low bit survives the
    // initialisation.
    setMode(kModeLowBits, false);
    restoreAbilities(true);
    boundSize_ = type->boundBox;
    // Half the diagonal of the bounding box: 60 by 80 has a diagonal of 100 and gives a radius of
    // 50. Separation, the skill shield and the berserk glow are sized by it.
    radius_ = std::sqrt(boundSize_.width * boundSize_.width + boundSize_.height * boundSize_.height) / 2;
    alive_ = 1;
    speed_ = 0;
    carriedOre_ = 0;
    keepApart_ = true;
    setMode(kModeTargetable, true);

    level_ = type->getLevel(level);
    BATTLE_ASSERT(kFighterSource, level_, "");
    // Nothing below can be built without the level's values.
    if (!level_) return 0;
    if (type->canMove()) maxSpeed_ = level_->speed;
    if (type->canAttack()) attack_ = level_->attack;
    bonuses_.clearAddition();
    defence_ = level_->defence;
    maxHp_ = level_->maxHp;
    // hp_ is unsigned, so a negative maximum must not be converted: it would wrap to a huge
    // number. With 0 the fighter counts as dead and update returns at once.
    hp_ = maxHp_ > 0 ? static_cast<uint32_t>(maxHp_) : 0;
    if (maxHp_ <= 0) eng::log("Fighter %s has no hit points at level %d", type->name.c_str(), level);
    weapon_ = level_->getWeapon();
    detachMiniFigure();

    const int cls = type->type;
    const int id = type->id;
    const bool enemyLook = side == kSideEnemy;
    // The order of the branches matters: a body animation on the level wins over the boss and
    // class branches, except for a guardian.
    if (cls != kFighterGuardian && level_->bodyAnimation) {
        BATTLE_ASSERT(kFighterSource, false, "Deprecated!");
        AnimConfig* config = gAnimManager ? gAnimManager->getAnimation(level_->bodyAnimation->c_str()) : nullptr;
        eng::Sprite* body = nullptr;
        if (config && config->type == kAnimSingleSprite && eng::FileSystem::instance().exists(config->file))
            body = eng::Sprite::create(config->file);
        else if (config && config->type == kAnimSingleSpriteFrame)
            body = eng::Sprite::createWithSpriteFrameName(config->file);
        if (body) {
            addChild(body, kBodyZ, kBodyTag);
            bodySize_ = body->contentSize();
        } else {
            eng::log("Fighter %s: body animation %s gives no body", type->name.c_str(),
                     level_->bodyAnimation->c_str());
        }
    } else if (type->isBoss() && (isAttackerClass(cls) || cls == kFighterRepairer)) {
        // A boss is drawn as a texture and its mirror image, meeting at the centre.
        std::string texture = FighterType::getEnemyTexture(id, level);
        eng::Sprite* left = addBodySprite(texture, 0, false);
        eng::Sprite* right = addBodySprite(texture, 0, false);
        // Both halves must have loaded. The left one hangs by its right edge and the right one by
        // its left edge, so a texture 100 wide makes a body 200 wide.
        if (left && right) {
            left->setAnchorPoint(eng::Vec2(1, 0.5f));
            right->setFlipX(true);
            right->setAnchorPoint(eng::Vec2(0, 0.5f));
            eng::Size s = left->contentSize();
            bodySize_ = eng::Size(2 * s.width, s.height);
        }
    } else if (isAttackerClass(cls) || cls == kFighterRepairer) {
        BATTLE_ASSERT(kFighterSource, side == kSideOwn || side == kSideEnemy, "");
        // Any other side gets no body sprite, and bodySize_ keeps the value it had.
        if (side == kSideOwn || side == kSideEnemy) {
            std::string texture = enemyLook ? FighterType::getEnemyTexture(id, level) : FighterType::getAllyTexture(id, level);
            if (eng::Sprite* body = addBodySprite(texture, 0, true)) bodySize_ = body->contentSize();
        }
    } else if (cls == kFighterGatherer) {
        // The load meter draws a collector's body.
        if (level_->gatherMeter) {
            std::string outline = GatherMeter::getOutlineTex(enemyLook, id, level);
            // The outline is only measured here, no sprite is made of it; the arms and the bar
            // need the size.
            if (eng::FileSystem::instance().exists(outline))
                bodySize_ = eng::TextureCache::instance().addImage(outline)->contentSize();
        }
    } else if (cls == kFighterGuardian) {
        std::string texture = enemyLook ? FighterType::getEnemyTexture(id, level) : FighterType::getAllyTexture(id, level);
        if (eng::Sprite* body = addBodySprite(texture, kBodyZ, false)) bodySize_ = body->contentSize();
    }

    // bodySize_ has to be settled by now, because the arms are placed relative to the body's
    // centre.
    if (type->canGather()) {
        if (level_->gatherMeter) attachGatherIndicator();
        else eng::log("Gatherer Without GatherMeter!");
        if (!level_->gatherArms.empty()) initGatherArms();
        else eng::log("Gatherer Without GatherArm!");
    }
    return 1;
}

// The flag only announces the path; a missing file is logged either way and gives null, with no
// child added.
eng::Sprite* Fighter::addBodySprite(const std::string& texture, int z, bool log) {
    if (log) eng::log("Fighter Body: %s", texture.c_str());
    if (!eng::FileSystem::instance().exists(texture)) {
        eng::log("Fighter body texture missing: %s", texture.c_str());
        return nullptr;
    }
    eng::Sprite* body = eng::Sprite::create(texture);
    // The two halves of a boss share this one tag.
    addChild(body, z, kBodyTag);
    return body;
}

// Writes each ability bit from the type, clearing as well as setting. With movableToo false the
// movable bit keeps its present value.
void Fighter::restoreAbilities(bool movableToo) {
    if (!type_) return;
    if (movableToo) setMode(kModeMovable, type_->canMove());
    setMode(kModeAttacker, type_->canAttack());
    setMode(kModeHealer, type_->canHeal());
    setMode(kModeGatherer, type_->canGather());
}

void Fighter::setType(FighterType* type) {
    BATTLE_ASSERT(kFighterSource, false, "not used");
    type_ = type;
}

int Fighter::getFighterClass() const { return type_ ? type_->type : kFighterClassNone; }

int Fighter::getTotalAttackRange() const { return level_ ? level_->attackRange : 0; }

// Level value plus bonus; before a level is set the bonus stands alone.
int Fighter::getTotalArmor() const { return (level_ ? level_->armor[0] : 0) + bonuses_.armor(); }

// Healing is raised by the attack bonus, so whatever adds to that bonus, startBousou included,
// makes a repairer heal more.
int Fighter::getTotalHeal() const { return (level_ ? level_->healSpeed : 0) + bonuses_.attack(); }

int Fighter::getTotalMineralCapacity() const { return (level_ ? level_->capacity : 0) + bonuses_.capacity(); }

// --- Hit-point bar ---

void Fighter::attachHpSlot() {
    if (hpSlot_) return;
    FighterHpSlot* slot = gGame ? gGame->createHpSlot(side_ == kSideOwn, 0) : nullptr;
    BATTLE_ASSERT(kFighterSource, slot, "Null HpSlot!");
    if (!slot) return;
    hpSlot_ = slot;
    if (getFighterClass() == kFighterGuardian) {
        // Placed once as if the guardian faced its enemy, so the bar stays upright below it.
        float rotation = this->rotation();
        // The node's own setter is called directly, past the override that raises turned_. The
        // angle matters because the bar's offset is turned with the unit: at 180 degrees it falls
        // on the opposite side.
        eng::Node::setRotation(side_ == kSideEnemy ? 180 : 0);
        setHpSlotPosition();
        eng::Node::setRotation(rotation);
        moved_ = turned_ = false;
    } else {
        setHpSlotPosition();
        rotateHpSlot();
    }
    // A new bar shows the present hit points at once instead of waiting for the next change.
    onHpUpdated();
}

void Fighter::setHpSlotPosition() {
    if (!hpSlot_ || !gGame) return;
    // This overload walks up the scene for the transform; a caller that already has it passes it
    // to the other one.
    setHpSlotPosition(toMapView(this));
}

void Fighter::setHpSlotPosition(const eng::Affine& toMap) {
    // Below the body in the fighter's own space: for a body 80 high, y is -40 - 12 = -52. The
    // transform then carries the point into the map view.
    eng::Vec2 local(0, -(bodySize_.height / 2) - kHpSlotGap);
    hpSlot_->setPosition(toMap.apply(local));
}

void Fighter::rotateHpSlot() {
    if (hpSlot_) hpSlot_->setRotation(rotation());
}

void Fighter::refreshHpSlot() {
    // A guardian's bar was placed once when attached and must not follow its turning.
    if (getFighterClass() == kFighterGuardian) return;
    setHpSlotPosition();
    rotateHpSlot();
}

void Fighter::detachHpSlot() {
    if (!hpSlot_) return;
    if (gGame) gGame->removeHpSlot(hpSlot_.get());
    else hpSlot_->removeFromParent(true);
    hpSlot_.reset();
}

void Fighter::onHpUpdated() {
    if (!hpSlot_) return;
    float ratio = 0;
    // A unit without a ratio shows an empty bar.
    hpSlot_->setProgress(hpRatio(this, &ratio) ? ratio : 0);
}

// --- Thrusters ---

void Fighter::attachThrusters() {
    if (!level_ || !level_->thrusters || !thrusters_.empty() || !gGame) return;
    GameLayer* layer = gGame->getGameLayer();
    eng::Node* thrusterLayer = layer ? layer->getThrusterLayer() : nullptr;
    const std::vector<float>& triples = *level_->thrusters;
    // Only whole triples count: 7 values give two flames, at i = 0 and 3, and the last value is
    // left over.
    for (size_t i = 0; i + 2 < triples.size(); i += 3) {
        auto thruster = std::make_unique<FighterThruster>();
        thruster->offset = bodyOffset(triples[i], triples[i + 1], bodySize_);
        // The triple's angle is not used: flames point along the fighter.
        VDAnimation* flame = thrusterLayer ? gGame->playAnimation("thruster", eng::Vec2(0, -1000), thrusterLayer, 0)
                                           : nullptr;
        // The id is kept, not the pointer, so each use looks the flame up again and skips one that
        // can no longer be found.
        if (flame) thruster->animationId = flame->id;
        thrusters_.push_back(std::move(thruster));
    }
    // The flames were started at (0, -1000) and get their real place and angle within this same
    // call.
    setThrustersPosition();
    rotateThrusters();
}

void Fighter::setThrustersPosition() {
    AnimPlayer* player = gGame ? gGame->getAnimPlayer() : nullptr;
    if (!player || thrusters_.empty()) return;
    // One transform serves every flame, as the offsets are all in the fighter's space.
    const eng::Affine toMap = toMapView(this);
    for (const auto& thruster : thrusters_) {
        VDAnimation* flame = thruster->animationId >= 0 ? player->findAnimation(thruster->animationId) : nullptr;
        if (flame && flame->node) flame->node->setPosition(toMap.apply(thruster->offset));
    }
}

void Fighter::rotateThrusters() {
    AnimPlayer* player = gGame ? gGame->getAnimPlayer() : nullptr;
    if (!player) return;
    for (const auto& thruster : thrusters_) {
        VDAnimation* flame = thruster->animationId >= 0 ? player->findAnimation(thruster->animationId) : nullptr;
        if (flame && flame->node) flame->node->setRotation(rotation());
    }
}

void Fighter::detachThrusters() {
    // The flames were played by the game and have to be stopped there; without a game only the
    // records are dropped.
    if (gGame)
        for (const auto& thruster : thrusters_)
            if (thruster->animationId >= 0) gGame->stopAnimation(thruster->animationId);
    thrusters_.clear();
}

// --- Seat ---

void Fighter::attachSeat() {
    if (seat_ || !type_ || !level_) return;
    std::string file = FighterType::getBatterySeat(type_->id, level_->level);
    if (!eng::FileSystem::instance().exists(file)) {
        eng::log("Guardian seat missing: %s", file.c_str());
        return;
    }
    eng::Sprite* seat = eng::Sprite::create(file);
    seat->setRotation(rotation());
    // The seat is handed to the game, not added to the fighter, so it has to copy the position.
    // moveFollowers later moves it but does not turn it, which keeps the base still under a
    // turning guardian.
    seat->setPosition(position());
    seat_ = seat;
    if (gGame) gGame->addSeat(seat);
}

void Fighter::detachSeat() {
    if (!seat_) return;
    if (gGame) gGame->removeSeat(seat_.get());
    else seat_->removeFromParent(true);
    seat_.reset();
}

// --- Gathering meter and arms ---

void Fighter::attachGatherIndicator() {
    bool ok = type_ && type_->canGather() && level_ && level_->gatherMeter;
    BATTLE_ASSERT(kFighterSource, ok, "");
    if (!ok) return;
    if (gatherIndicator_) {
        // detachGatherIndicator only hides the meter, so an existing one needs no more than
        // showing again.
        if (!gatherIndicator_->isVisible()) gatherIndicator_->setVisible(true);
        return;
    }
    GatherIndicator* indicator = GatherIndicator::create(type_, level_, side_);
    if (!indicator) return;
    indicator->setPosition(eng::Vec2(0, 0));
    addChild(indicator, kGatherIndicatorZ);
    gatherIndicator_ = indicator;
}

void Fighter::detachGatherIndicator() {
    if (gatherIndicator_ && gatherIndicator_->isVisible()) gatherIndicator_->setVisible(false);
}

void Fighter::setGatherProgress(float percent) {
    if (gatherIndicator_) gatherIndicator_->setProgress(percent);
}

float Fighter::getGatherProgress() const {
    // Gives a share, which callers multiply by 100 for the meter: 25 ore of 50 is 0.5, shown as
    // 50. A capacity of 0 or less gives 0 instead of a division by it.
    int capacity = getTotalMineralCapacity();
    return capacity > 0 ? static_cast<float>(carriedOre_) / static_cast<float>(capacity) : 0;
}

// onMineralGathered cuts the load down to the capacity, so a full load compares equal as long as
// the capacity has not changed since.
bool Fighter::isMineralFullCapacity() const { return carriedOre_ == getTotalMineralCapacity(); }

void Fighter::initGatherArms() {
    if (!type_ || !level_) return;
    const bool enemyLook = side_ == kSideEnemy;
    std::string file = GatherArm::getArmTex(enemyLook, type_->id, level_->level);
    if (!eng::FileSystem::instance().exists(file)) {
        eng::log("Gather arm texture missing: %s", file.c_str());
        return;
    }
    eng::Texture* texture = eng::TextureCache::instance().addImage(file);
    eng::Size t = texture->contentSize();
    // Both sizes are divisors below, so an empty texture ends here.
    if (t.width <= 0 || t.height <= 0) return;
    // Room for a mirrored twin of each arm.
    gatherArms_.reserve(level_->gatherArms.size() * 2);
    for (const GatherArm& arm : level_->gatherArms) {
        // The file gives anchors and positions in texture pixels from the top left.
        eng::Vec2 anchor(arm.anchor.x / t.width, (t.height - arm.anchor.y) / t.height);
        // In a body of 100 by 80, the position (20, 30) becomes (-30, 10): 30 left of the centre
        // and 10 above it.
        eng::Vec2 at(arm.position.x - bodySize_.width / 2, bodySize_.height / 2 - arm.position.y);
        FighterArm* sprite = FighterArm::createWithTexture(texture);
        if (!sprite) continue;
        // The loop variable is a reference, so this address points into the level's own list and
        // not at a temporary copy.
        sprite->setArmModel(&arm, false);
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(at);
        sprite->setRotation(arm.normalAngle);
        addChild(sprite, kArmZ);
        gatherArms_.push(sprite);
        // Sides 'l' and 'r' get a mirrored twin; any other value stands for a single arm.
        if (arm.side != 'l' && arm.side != 'r') continue;
        FighterArm* twin = FighterArm::createWithTexture(texture);
        if (!twin) continue;
        twin->setArmModel(&arm, true);
        // Mirroring about the body's centre line flips the image and the anchor and negates x and
        // the angle: an anchor x of 0.3 becomes 0.7, a position x of -30 becomes 30.
        twin->setFlipX(true);
        twin->setAnchorPoint(eng::Vec2(1 - anchor.x, anchor.y));
        twin->setPosition(eng::Vec2(-at.x, at.y));
        twin->setRotation(-arm.normalAngle);
        addChild(twin, kArmZ);
        gatherArms_.push(twin);
    }
}

void Fighter::updateArms(float dt) {
    for (FighterArm* arm : gatherArms_) arm->update(dt);
}

void Fighter::startGatherAnim() {
    if (!level_ || level_->gatherArms.empty()) return;
    for (FighterArm* arm : gatherArms_) arm->setState(FighterArm::kWorking);
}

void Fighter::stopGatherAnim() {
    if (!level_ || level_->gatherArms.empty()) return;
    for (FighterArm* arm : gatherArms_) arm->setState(FighterArm::kStopping);
}

// --- Followers ---

void Fighter::registerAnimChain(eng::Node* node) {
    // A node is listed once at most. Listing it does not put it into the scene: startBousou adds
    // its glow to a parent before coming here.
    if (!node || followers_.contains(node)) return;
    if (followers_.empty()) followers_.reserve(2);
    followers_.push(node);
}

void Fighter::removeAnimChain(eng::Node* node) {
    if (!node) return;
    // Without this hold the node could be gone after leaving its parent, before the list has let
    // go of it.
    eng::Retained<eng::Node> keep(node);
    node->removeFromParent(true);
    followers_.remove(node);
}

void Fighter::removeAllAnimChain() {
    // The loop runs over a copy with the member already empty, so a removal that leads back to
    // removeAnimChain cannot disturb it.
    eng::RefArray<eng::Node> all = followers_;
    followers_.clear();
    for (eng::Node* node : all) node->removeFromParent(true);
}

// --- Shields ---

eng::Sprite* Fighter::makeShieldSprite(float turnSeconds) {
    eng::Node* layer = gGame ? gGame->getElementLayer() : nullptr;
    // The record must exist before the sprite, since its radius sets the sprite's size.
    if (!layer || !shield_) return nullptr;
    eng::Sprite* sprite = eng::Sprite::create(kShieldImage);
    if (eng::Scheduler* scheduler = gGame->getScheduler()) sprite->setScheduler(scheduler);
    // Scales the image so that its width covers the diameter: a radius of 98 gives 196 / 196 = 1,
    // a radius of 49 gives 0.5.
    sprite->setScale(static_cast<float>(shield_->getRadius()) * 2 / kShieldImageSize);
    sprite->setPosition(position());
    sprite->setRotation(static_cast<float>(lrand48() % 360));
    sprite->setOpacity(kShieldOpacity);
    sprite->setBlendFunc(kAdditive);
    layer->addChild(sprite, kShieldZ);
    sprite->runAction(eng::RepeatForever::create(eng::RotateBy::create(turnSeconds, 360)));
    return sprite;
}

void Fighter::openShield() {
    if (getFighterClass() != kFighterGuardian || !gGame) return;
    // Record and sprite are tested separately, so a repeated call supplies whichever of the two is
    // missing.
    if (!shield_) {
        auto* shield = new ShieldAttack();
        shield->setOwner(this);
        shield_ = shield;
        // From here on the game's list owns the record. shield_ only points at it, which is why
        // this class unregisters the record and does not delete it itself.
        gGame->registerShield(shield);
        // A sprite still showing a broken shield gives way to the new one.
        if (shieldSprite_) onShieldClosed();
    }
    if (shieldSprite_) return;
    eng::Sprite* sprite = makeShieldSprite(kGuardianShieldTurn);
    if (!sprite) return;
    shieldSprite_ = sprite;
    eng::Sprite* light = eng::Sprite::create(kShieldLight);
    if (eng::Scheduler* scheduler = gGame->getScheduler()) light->setScheduler(scheduler);
    eng::Size s = sprite->contentSize();
    // A child's position counts from the parent sprite's corner, so half the size puts the light
    // in the middle.
    light->setPosition(eng::Vec2(s.width / 2, s.height / 2));
    if (side_ == kSideEnemy) light->setColor(eng::Color3B(255, 0, 0));
    light->setBlendFunc(kAdditive);
    light->setScale(0.1f);
    light->setOpacity(0);
    sprite->addChild(light);
    // One pulse lasts 2 + 1 + 0.1 = 3.1 seconds. The light grows while it brightens, fades out in
    // the first half second of the pause, and shrinks back while invisible, so the next pulse
    // starts small without a visible jump.
    light->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::Spawn::create({eng::EaseExponentialOut::create(eng::ScaleTo::create(2, 1.02f)), eng::FadeTo::create(2, 160)}),
        eng::Spawn::create({eng::DelayTime::create(1), eng::FadeTo::create(0.5f, 0)}),
        eng::ScaleTo::create(0.1f, 0.1f),
    })));
}

void Fighter::openShield(int armor) {
    if (!gGame) return;
    // The armour is used only when a new record is made; a shield already open keeps what it has.
    if (!shield_) {
        auto* shield = new ShieldAttack();
        // The shield reaches a fifth beyond the fighter's radius, cut to a whole number: 33 * 1.2
        // = 39.6 is passed as 39.
        shield->init(this, armor, static_cast<int>(radius_ * 1.2f));
        shield_ = shield;
        gGame->registerShield(shield);
        if (shieldSprite_) onShieldClosed();
    }
    if (shieldSprite_) return;
    shieldSprite_ = makeShieldSprite(kSkillShieldTurn);
}

// Takes the shield away at once, without the breaking animation. Sprite and record are handled
// separately because either may already be missing.
void Fighter::closeShield() {
    if (shieldSprite_) {
        shieldSprite_->removeFromParent(true);
        shieldSprite_.reset();
    }
    if (shield_) {
        ShieldAttack* shield = shield_;
        shield_ = nullptr;
        if (gGame) gGame->unregisterShield(shield);
    }
    eng::log("Fighter::closeShield");
}

void Fighter::onShieldBreaked(GameObj*) {
    if (shield_) {
        ShieldAttack* shield = shield_;
        // Forgotten first: unregistering deletes the record.
        shield_ = nullptr;
        if (gGame) gGame->unregisterShield(shield);
    }
    if (!shieldSprite_ || !shieldSprite_->isVisible()) return;
    // Ends the endless turning first. The sprite then blinks for 0.4 seconds, shrinks for another
    // 0.4 and is removed by onShieldClosed. The record is already gone in that time, so a new
    // shield may open meanwhile and has to drop this leftover sprite.
    shieldSprite_->stopAllActions();
    shieldSprite_->runAction(eng::Sequence::create({
        eng::Blink::create(0.4f, 4),
        eng::Spawn::create({eng::ScaleTo::create(0.4f, 0), eng::FadeTo::create(0.4f, 100)}),
        eng::CallFunc::create(this, &Fighter::onShieldClosed),
    }));
}

void Fighter::onShieldClosed() {
    if (!shieldSprite_) return;
    // The local hold keeps the sprite alive until it has left the scene; this may be running from
    // that sprite's own action.
    eng::Retained<eng::Sprite> sprite = shieldSprite_;
    shieldSprite_.reset();
    sprite->removeFromParent(true);
}

void Fighter::onShieldAttacked(GameObj*) {}

void Fighter::onAttacked(Weapon*) {}

int Fighter::calcFightPower() { return 0; }

// --- Collecting ore ---

void Fighter::onGatherStartup() {
    // The collector may start with part of a load, so the meter is set from the ore carried and
    // not from 0.
    setGatherProgress(getGatherProgress() * 100);
    if (!gatherArms_.empty()) startGatherAnim();
}

int Fighter::onMineralGathered(int amount) {
    // Returns 1 once the load is full, otherwise 0. With 45 of 50 on board, 10 more make 55, which
    // is cut to 50; the other 5 are not kept.
    carriedOre_ += amount;
    int capacity = getTotalMineralCapacity();
    if (carriedOre_ < capacity) {
        setGatherProgress(getGatherProgress() * 100);
        return 0;
    }
    carriedOre_ = capacity;
    setGatherProgress(100);
    // This swaps the current action for the way home, so by the time 1 is returned the action that
    // was gathering has been let go.
    onMineralFullCapacity();
    return 1;
}

void Fighter::onMineralFullCapacity() {
    recycleCurrentAction(false);
    transportMineral();
}

void Fighter::transportMineral() {
    if (!gGame) return;
    eng::Vec2 target = gemPointOf(side_);
    GameMap* map = gGame->getMap();
    float half = map ? map->size.width * kTeleportMinShare : 0;
    // Exactly half the map width already counts as far enough: on a map 1000 wide, from 500 on.
    // Without a map the limit is 0 and any distance passes.
    if (gGame->canTeleport(side_) && distSq(position(), target) >= half * half) {
        startTeleport();
        return;
    }
    // The cast relies on allocFAction returning the class that belongs to the code.
    auto* transport = static_cast<FActionTransport*>(gGame->allocFAction(kFActionTransport));
    transport->start(this, target);
    runAction(transport);
}

void Fighter::clearMineral() {
    carriedOre_ = 0;
    setGatherProgress(0);
}

void Fighter::startTeleport() {
    if (!gGame) return;
    eng::Vec2 target = gemPointOf(side_);
    // The landing point varies, 5 to 19 to the right of the gem point and 80 to 99 above it. The
    // rest of the way is flown by the transport that onTeleported starts.
    float dx = 5 + static_cast<float>(lrand48() % 15);
    float dy = 80 + static_cast<float>(lrand48() % 20);
    auto* teleport = static_cast<FActionTeleport*>(gGame->allocFAction(kFActionTeleport));
    teleport->start(this, target + eng::Vec2(dx, dy));
    runAction(teleport);
}

void Fighter::onTeleported() {
    if (!gGame) return;
    auto* transport = static_cast<FActionTransport*>(gGame->allocFAction(kFActionTransport));
    transport->start(this, gemPointOf(side_));
    // The teleport calls onTeleported from inside its own update, and this call recycles that very
    // action. Its update must therefore not use its members afterwards.
    runAction(transport);
}

void Fighter::backToStation() {
    BATTLE_ASSERT(kFighterSource, side_ == kSideOwn || side_ == kSideEnemy, "Unkown group");
}

// --- Actions ---

void Fighter::recycleCurrentAction(bool executorExit) {
    FAction* action = action_;
    if (!action) return;
    // Cleared first: if the exit call or the recycling leads back here, there is nothing left to
    // let go a second time.
    action_ = nullptr;
    // onKilled and onQuitGame pass true because the fighter is going away; a plain change of
    // action passes false and skips this call.
    if (executorExit) action->onExecutorExit();
    if (gGame) gGame->recycleFAction(action);
    else delete action;
}

void Fighter::runAction(FAction* action) {
    BATTLE_ASSERT(kFighterSource, action, "Run Null Action!");
    // Running the current action again changes nothing. Going on would recycle it and then keep a
    // pointer to it.
    if (!action || action == action_) return;
    recycleCurrentAction(false);
    // The fighter is now responsible for the action and gives it back through recycleCurrentAction
    // or its destructor.
    action_ = action;
}

void Fighter::onWeaponTerminate(Weapon* weapon) {
    // A weapon may end after the fighter has turned to something else, so the type code is checked
    // before the cast.
    if (action_ && action_->getTypeCode() == kFActionAttack) static_cast<FActionAttack*>(action_)->unregisterWeapon(weapon);
}

// --- Launch and warp ---

void Fighter::startLaunch() {
    BATTLE_ASSERT(kFighterSource, launchState_ != kLaunching, "");
    launchState_ = kLaunching;
}

void Fighter::warpFrom(const eng::Vec2&) {
    setScale(0);
    // Cleared until warpEnd, which makes the fighter targetable again and restores the abilities
    // its type has.
    setMode(kModeLowBits, false);
}

void Fighter::warpEnd() {
    setMode(kModeTargetable, true);
    restoreAbilities(true);
}

// --- Berserk ---

void Fighter::startBousou(int percent) {
    // A second start is ignored until ceaseBousou has taken the first bonus off, so bonuses do not
    // pile up.
    if (berserkBonus_ != 0) return;
    // A percentage of the attack with its present bonuses, in whole numbers and at least 1: 30
    // percent of 50 + 5 is 1650 / 100 = 16.
    int bonus = std::max(1, percent * (attack_ + bonuses_.attack()) / 100);
    berserkBonus_ = bonus;
    bonuses_.attack() += bonus;
    eng::Node* parent = this->parent();
    // Without a parent the bonus still holds; only the glow is left out.
    if (!parent) return;
    eng::Sprite* glow = eng::Sprite::create(kBerserkGlow);
    if (gGame && gGame->getScheduler()) glow->setScheduler(gGame->getScheduler());
    float height = glow->contentSize().height;
    // Makes the glow 1.2 times as high as the fighter's diameter: a radius of 50 and an image 60
    // high give 120 / 60 = 2.
    float scale = height > 0 ? radius_ * 2 * kBerserkGlowFactor / height : 1;
    glow->setScale(scale);
    glow->setPosition(position());
    glow->setBlendFunc(kAdditive);
    parent->addChild(glow, zOrder() - 1);
    // The glow is a sibling one z step below the fighter, not a child, so it moves and turns along
    // only as a registered follower.
    registerAnimChain(glow);
    // Fading and scaling both take 1.2 + 1.4 = 2.6 seconds, which keeps them in step from one
    // round to the next.
    glow->runAction(eng::RepeatForever::create(eng::Spawn::create({
        eng::Sequence::create({eng::EaseExponentialIn::create(eng::FadeTo::create(1.2f, 80)),
                               eng::EaseExponentialInOut::create(eng::FadeTo::create(1.4f, 255))}),
        eng::Sequence::create({eng::ScaleTo::create(1.2f, scale * 0.9f), eng::ScaleTo::create(1.4f, scale)}),
    })));
}

void Fighter::ceaseBousou() {
    if (berserkBonus_ == 0) return;
    // Takes off the stored amount instead of working out the percentage anew, because the attack
    // may have changed since. The floor of 0 covers a bonus lowered in the meantime.
    bonuses_.attack() = std::max(0, bonuses_.attack() - berserkBonus_);
    berserkBonus_ = 0;
}

void Fighter::onPlusMaxHp() {
    int full = getFullHp();
    // Fills up completely rather than adding the difference: 20 of 100 becomes 120 when the
    // maximum rises to 120.
    hp_ = full > 0 ? static_cast<uint32_t>(full) : 0;
    onHpUpdated();
}

// --- Betrayal ---

void Fighter::betrayTo(int side) {
    // Turned once, never again: not even back home.
    if (side == side_ || side_ != homeSide_) return;
    side_ = static_cast<int16_t>(side);
    // The shield was opened for the old side and would go on guarding it.
    closeShield();
    // The old action belongs to the former side's fight. With none left, the next update picks a
    // new one for the new side.
    recycleCurrentAction(false);
    if (gGame) {
        if (VDAnimation* allure = gGame->playAnimation("allure", eng::Vec2(0, 0), this, kAllureZ))
            registerAnimation(allure);
        // Told last, when side_ already shows the new side and the old shield and action are gone.
        gGame->onBetrayed(this);
    }
}

// --- Searches ---

GameObj* Fighter::searchTarget() {
    if (!gGame) return nullptr;
    // Takes the nearest enemy that is alive and targetable, at any distance.
    return gGame->getUnitIndex().nearest(getEnemies(), position(), UnitIndex::kNoLimit, [this](GameObj* u) {
        return u->getHp() > 0 && u != this && u->isTargetable();
    });
}

GameObj* Fighter::searchTarget(float range) {
    if (!gGame) return nullptr;
    // The limit is given as a square: a range of 200 is passed as 40000.
    return gGame->getUnitIndex().nearest(getEnemies(), position(), range * range, [this](GameObj* u) {
        return u->getHp() > 0 && u != this && u->isTargetable();
    });
}

GameObj* Fighter::searchPriorityTarget() {
    if (!gGame) return nullptr;
    // Like searchTarget, but passes over cores, which searchLowPriorityTarget looks for
    // separately.
    return gGame->getUnitIndex().nearest(getEnemies(), position(), UnitIndex::kNoLimit, [this](GameObj* u) {
        return u->getHp() > 0 && u != this && u->getKind() != kKindCore && u->isTargetable();
    });
}

GameObj* Fighter::searchLowPriorityTarget() {
    if (!gGame) return nullptr;
    // Unlike in the other enemy searches, the core need not be targetable.
    return gGame->getUnitIndex().nearest(getEnemies(), position(), UnitIndex::kNoLimit,
                                         [](GameObj* u) { return u->getKind() == kKindCore && u->getHp() > 0; });
}

GameObj* Fighter::searchAggressiveTarget(int range) {
    if (!gGame) return nullptr;
    float r = static_cast<float>(range);
    return gGame->getUnitIndex().nearest(getEnemies(), position(), r * r, [this](GameObj* u) {
        // Only enemies able to attack count, so a nearer one without that mode is passed over.
        return u->getHp() > 0 && u->hasMode(kModeAttacker) && u->isTargetable() && u != this;
    });
}

GameObj* Fighter::searchHealerTarget() {
    if (!gGame) return nullptr;
    constexpr int kPriorities = 6;   // heal priorities 0..5 take part
    // One pass keeps the worst hurt ally of each priority, and the lowest number wins however
    // slight its damage: a unit at 0.9 in priority 0 goes before one at 0.1 in priority 1.
    GameObj* best[kPriorities] = {};
    float bestRatio[kPriorities] = {};
    for (GameObj* u : getAllies()) {
        if (u->getHp() == 0 || u->getSide() != u->getHomeSide() || !u->isTargetable() || !u->isDamaged() || u == this)
            continue;
        const FighterType* type = isFighter(u) ? static_cast<Fighter*>(u)->getType() : nullptr;
        int priority = FighterType::getHealPriority(u->getKind(), type);
        // The priority is used as an array index below, so this test also keeps it within bounds.
        if (priority < 0 || priority >= kPriorities) continue;
        float ratio = 0;
        if (!hpRatio(u, &ratio)) continue;
        // The strict comparison lets the first in the list win a tie.
        if (!best[priority] || ratio < bestRatio[priority]) {
            best[priority] = u;
            bestRatio[priority] = ratio;
        }
    }
    for (GameObj* candidate : best)
        if (candidate) return candidate;
    return nullptr;
}

GameObj* Fighter::searchAnyFriend() {
    if (!gGame) return nullptr;
    // A friend is another fighter: the repairer that asks is not its own escort.
    return gGame->getUnitIndex().nearest(getAllies(), position(), UnitIndex::kNoLimit, [this](GameObj* u) {
        return isFighter(u) && u->getHp() > 0 && u->getSide() == u->getHomeSide() && u != this;
    });
}

GameObj* Fighter::searchPioneer() {
    if (!gGame) return nullptr;
    GameObj* best = nullptr;
    for (GameObj* u : getAllies()) {
        // Turned units are left out. The asking fighter is not, so an attacker may get itself as
        // the answer.
        if (!isFighter(u) || u->getHp() == 0 || u->getSide() != u->getHomeSide() || !isAttackerClass(classOf(u)))
            continue;
        // The greatest y wins for either side alike, and the first one found keeps a tie.
        if (!best || u->position().y > best->position().y) best = u;
    }
    return best;
}

GameObj* Fighter::searchWounded() {
    if (!gGame) return nullptr;
    // Distance decides here, not the degree of damage, and in contrast to searchHealerTarget
    // turned or untargetable fighters count as well.
    return gGame->getUnitIndex().nearest(getAllies(), position(), UnitIndex::kNoLimit, [this](GameObj* u) {
        return isFighter(u) && u->getHp() > 0 && u->isDamaged() && u != this;
    });
}

GameObj* Fighter::searchBloodFriend() {
    if (!gGame) return nullptr;
    return gGame->getUnitIndex().nearest(getAllies(), position(), UnitIndex::kNoLimit, [](GameObj* u) {
        // There is no test against the asking fighter, so an attacker may find itself.
        return isFighter(u) && u->getHp() > 0 && u->getSide() == u->getHomeSide() && isAttackerClass(classOf(u));
    });
}

GameObj* Fighter::searchNearestFighter(int code) {
    if (!gGame) return nullptr;
    return gGame->getUnitIndex().nearest(getAllies(), position(), UnitIndex::kNoLimit, [code](GameObj* u) {
        return isFighter(u) && u->getHp() > 0 && classOf(u) == code;
    });
}

Mineral* Fighter::searchMineral(int* status, const eng::Vec2& home) {
    if (!gGame) return nullptr;
    Mineral* best = nullptr;
    float bestScore = 0;
    bool anyAlive = false;
    for (GameObj* obj : gGame->getMinerals()) {
        if (obj->getKind() != kKindMineral || !obj->isAlive()) continue;
        anyAlive = true;
        auto* mineral = static_cast<Mineral*>(obj);
        if (!mineral->canAcceptGatherer(this) || mineral->getAmount() <= 0) continue;
        // Scores the whole trip, out to the mineral and on to home: 300 + 100 = 400 beats 100 +
        // 350 = 450, though the second mineral is nearer. Real distances are needed, as sums of
        // squares would rank trips differently.
        float score = std::sqrt(distSq(position(), mineral->position())) + std::sqrt(distSq(home, mineral->position()));
        if (!best || score < bestScore) {
            best = mineral;
            bestScore = score;
        }
    }
    // Written only when the search comes up empty: 1 if no living mineral is left, 2 if some live
    // but none accepts this fighter or has ore. On success the caller's value stays as it was.
    if (!best && status) *status = anyAlive ? 2 : 1;
    return best;
}

// --- Lifecycle ---

void Fighter::update(float dt) {
    if (hp_ == 0) return;

    // One call either advances an action or starts one, so a fresh action gets its first update in
    // the next call.
    if (action_) {
        action_->update(dt);
        // The update may have replaced the action: look at the current one again.
        if (action_ && action_->getState() == FAction::kStateDone) recycleCurrentAction(false);
    } else if (gGame) {
        FAction* fresh = nullptr;
        // The order decides for a type with several abilities: attacking comes before gathering,
        // and gathering before healing.
        if (hasMode(kModeAttacker)) {
            auto* attack = static_cast<FActionAttack*>(gGame->allocFAction(kFActionAttack));
            attack->start(this, nullptr);
            fresh = attack;
        } else if (hasMode(kModeGatherer)) {
            auto* gather = static_cast<FActionGather*>(gGame->allocFAction(kFActionGather));
            gather->start(this, nullptr);
            fresh = gather;
        } else if (hasMode(kModeHealer)) {
            auto* heal = static_cast<FActionHeal*>(gGame->allocFAction(kFActionHeal));
            heal->start(this, nullptr);
            fresh = heal;
        }
        if (fresh) {
            // A start that already sent the fighter elsewhere (a collector with nothing
            // left to gather, carrying its load home) keeps that action.
            if (action_) gGame->recycleFAction(fresh);
            else runAction(fresh);
        }
    }

    // Comes after the action, so it corrects the position the action has just set.
    if (isMovable() && keepApart_) keepApartFromAllies(dt);

    if (swaying_) {
        eng::Vec2 p = position() + swayVelocity_ * dt;
        // Changes p in place, so it has to come before the position is set.
        Move::restrictWithinMap(p);
        setPosition(p);
        swayVelocity_ = swayVelocity_ + swayAcceleration_ * dt;
        swayTimeLeft_ -= dt;
        if (swayTimeLeft_ <= 0) swaying_ = false;
    }

    if (!action_ && getFighterClass() == kFighterGuardian) {
        // Only an idle guardian turns, by its configured rate times dt. The pause counts updates,
        // not seconds: a value of 3 holds it still for three calls.
        if (guardianPause_ < 1) setRotation(rotation() + dt * (level_ && level_->guardianConf ? *level_->guardianConf : 0));
        else --guardianPause_;
    }

    // Comes last so that every move and turn of this update reaches the followers together.
    moveFollowers();
}

void Fighter::keepApartFromAllies(float dt) {
    if (!gGame) return;
    eng::Vec2 p = position();
    float radiusSq = radius_ * radius_;
    float step = dt * gAlliesOffsetKeep;
    // The pushes are summed and applied once after the search, so the fighter does not move while
    // the index is being walked.
    eng::Vec2 push;
    gGame->getUnitIndex().forEachNear(getAllies(), p, radius_, [&](GameObj* u) {
        if (u == this || u->getHp() == 0 || u->getKind() == kKindCore) return false;
        eng::Vec2 q = u->position();
        if (distSq(p, q) >= radiusSq) return false;
        // Strict comparisons: two allies on one point both drift towards -x, -y.
        push.x += p.x > q.x ? step : -step;
        push.y += p.y > q.y ? step : -step;
        return false;
    });
    // Pushes from opposite sides cancel out: one ally to the left and one to the right give step -
    // step = 0. Without a push the position is not set, and moved_ is not raised for nothing.
    if (push.x == 0 && push.y == 0) return;
    eng::Vec2 moved = p + push;
    Move::restrictWithinMap(moved);
    setPosition(moved);
}

void Fighter::moveFollowers() {
    bool guardian = getFighterClass() == kFighterGuardian;
    bool changed = moved_ || turned_;
    // The player is fetched only if something changed and there are flames, so it also serves as
    // the flag for the last block.
    AnimPlayer* player = changed && !thrusters_.empty() && gGame ? gGame->getAnimPlayer() : nullptr;
    // The bar and the flames hang from the same view of the unit: one walk up the scene.
    bool barMoves = moved_ && !guardian && hpSlot_ && gGame;
    eng::Affine toMap;
    if (barMoves || player) toMap = toMapView(this);
    if (moved_) {
        if (seat_) seat_->setPosition(position());
        if (barMoves) setHpSlotPosition(toMap);
        if (shieldSprite_) shieldSprite_->setPosition(position());
        // These nodes are not children of the fighter and would stay behind without the copied
        // position.
        for (eng::Node* node : followers_) node->setPosition(position());
        moved_ = false;
    }
    if (turned_) {
        if (!guardian) rotateHpSlot();
        for (eng::Node* node : followers_) node->setRotation(rotation());
        turned_ = false;
    }
    // Chosen before the flags were cleared, so it still tells that the unit moved or turned.
    if (player) {
        // Both at once: one look-up of each flame.
        for (const auto& thruster : thrusters_) {
            VDAnimation* flame = thruster->animationId >= 0 ? player->findAnimation(thruster->animationId) : nullptr;
            if (!flame || !flame->node) continue;
            flame->node->setPosition(toMap.apply(thruster->offset));
            flame->node->setRotation(rotation());
        }
    }
}

void Fighter::setPosition(eng::Vec2 p) {
    GameObj::setPosition(p);
    // Action, separation and recoil may each set the position in one update; with a flag the
    // followers are moved just once.
    moved_ = true;
}

void Fighter::setRotation(float degrees) {
    GameObj::setRotation(degrees);
    turned_ = true;
}

void Fighter::onKilled() {
    // (-1, -1) means no cell is held. The field is reset after the release, so a second call
    // cannot clear a cell that may have been taken by another unit.
    if (getFighterClass() == kFighterGuardian && anchorCell_ != eng::Vec2(-1, -1)) {
        if (gGame) gGame->clearGrid(static_cast<int>(anchorCell_.x), static_cast<int>(anchorCell_.y));
        anchorCell_ = eng::Vec2(-1, -1);
    }
    // The action goes first, while the bar, flames and shield it might still reach exist.
    recycleCurrentAction(true);
    unregisterAnimations();
    detachHpSlot();
    detachSeat();
    detachThrusters();
    closeShield();
    removeAllAnimChain();
}

void Fighter::onExplode() {
    // Separate from hp_: at 0 hit points update already stops, but alive_ falls only here.
    alive_ = 0;
    if (gGame) {
        VDAnimation* blast =
            gGame->playAnimation(side_ == kSideEnemy ? "enemyEx" : "friendEx", position(), nullptr, kExplodeZ);
        if (blast && blast->node) blast->node->setScale(2);
    }
    playEffect(kExplodeSound);
}

void Fighter::onQuitGame() {
    // Has to run while the game still exists, because actions, shield records and flames are given
    // back through it. The references to bar and seat are left to the destructor.
    recycleCurrentAction(true);
    closeShield();
    detachThrusters();
}

void Fighter::swayTo(const eng::Vec2& direction) {
    if (!type_ || !type_->canMove() || !gGame) return;
    float now = gGame->getGameTime();
    // Refused while a recoil is still running and within 0.6 battle seconds of the start of the
    // last one, so rapid hits do not add up.
    if (swayTimeLeft_ > 0 || now - lastSway_ < kSwaySpacing) return;
    // For a direction of length 1 the starting speed is 28 to 37.
    swayVelocity_ = direction * (kSwayBase + static_cast<float>(lrand48() % 10));
    // Lasts 1, 2 or 3 eightieths of a second, 0.0125 to 0.0375; for a boss it is 1/320, about
    // 0.003, so it hardly moves.
    float duration = type_->isBoss() ? 1.0f / 320 : static_cast<float>(1 + lrand48() % 3) / 80;
    // Brings the speed down to 0 just as the time runs out: 32 over 0.025 seconds gives -1280, and
    // 32 - 1280 * 0.025 = 0. There is no swing back, so the fighter stays where the recoil leaves
    // it.
    swayAcceleration_ = swayVelocity_ * (-1 / duration);
    swayTimeLeft_ = duration;
    swaying_ = true;
    lastSway_ = now;
}
