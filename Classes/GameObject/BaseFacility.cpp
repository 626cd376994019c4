/*
 * Runs a station's launch doors and the hit points its cores share. The launch calls queue a unit
 * and set the doors moving; update slides them frame by frame, and once they are fully open the
 * waiting units are registered and started. onPostLaunch takes a unit off the queue, and an empty
 * queue lets the open time run until the doors close again. Core damage arrives through
 * onCoreHpChange, which either reports the remaining share of hp or destroys the station.
 */
#include "GameObject/BaseFacility.h"

#include <algorithm>
#include <climits>

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/BaseCore.h"
#include "GameObject/Fighter.h"
#include "GameObject/Transporter.h"
#include "GameObject/UnitRandom.h"
#include "Animation/VDAnimation.h"
#include "Map/BaseConfig.h"
#include "Utils/AudioManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/sprite/Sprite.h"

using battle::kGameSource;

namespace {
constexpr int kBlastZ = 1000;
constexpr const char* kBlastSound = "Sounds/sound_missile_explode.mp3";
} // namespace

BaseFacility::BaseFacility() {}

BaseFacility::~BaseFacility() {
    // The world's lists may hold the cores a little longer than the station.
    for (BaseCore* core : cores_) core->onFacilityGone(this);
}

bool BaseFacility::init(BaseConfig* config) {
    config_ = config;
    return true;
}

void BaseFacility::openDoor() {
    // Closing doors reverse from where they stand, because update moves them from their current
    // positions.
    if (doorState_ == kDoorClosed || doorState_ == kDoorClosing) doorState_ = kDoorOpening;
}

void BaseFacility::closeDoor() {
    if (doorState_ == kDoorOpen || doorState_ == kDoorOpening) doorState_ = kDoorClosing;
}

void BaseFacility::onExplode() {
    if (leftDoor_) leftDoor_->stopAllActions();
    if (rightDoor_) rightDoor_->stopAllActions();
}

void BaseFacility::update(float dt) {
    // Must come before the timer below, so that a dead unit no longer makes the queue look
    // occupied.
    dropDeadFromQueue();

    if (doorState_ == kDoorOpen && launchQueue_.empty()) {
        if (openTime_ <= kCloseAfter) openTime_ += dt;
        if (openTime_ > kCloseAfter) closeDoor();
    }

    float step = kDoorSpeed * dt;
    if (doorState_ == kDoorClosing && leftDoor_ && rightDoor_) {
        float left = leftDoor_->position().x + step;
        float right = rightDoor_->position().x - step;
        // Both doors move by the same step over the same travel, so the left one alone decides
        // when the movement ends. Each is clamped to its end position, so a long frame cannot
        // overshoot: at 60 units per second, a 0.1 s frame moves each door 6 units.
        bool closed = left >= leftDoorClosed_.x;
        leftDoor_->setPositionX(closed ? leftDoorClosed_.x : left);
        rightDoor_->setPositionX(std::max(right, rightDoorClosed_.x));
        if (closed) onDoorClosed();
    } else if (doorState_ == kDoorOpening && leftDoor_ && rightDoor_) {
        float leftOpen = leftDoorClosed_.x - doorTravel_.x;
        float rightOpen = rightDoorClosed_.x + doorTravel_.x;
        float left = leftDoor_->position().x - step;
        float right = rightDoor_->position().x + step;
        bool opened = left <= leftOpen;
        leftDoor_->setPositionX(opened ? leftOpen : left);
        rightDoor_->setPositionX(std::min(right, rightOpen));
        if (opened) onDoorOpend();
    }

    // The cores share one hp value: the lowest of them.
    if (!cores_.empty()) {
        // A hit lowers one core only, so the minimum is copied to the others each frame. Cores at
        // 80, 65 and 80 all become 65, and the next hit on any of them counts from there.
        unsigned lowest = UINT_MAX;
        for (BaseCore* core : cores_) lowest = std::min(lowest, core->getHp());
        for (BaseCore* core : cores_) core->setHp(lowest);
    }
}

// A unit that dies between the doors never reaches the runway line, so nothing else
// would take it out of the queue and the doors would stay open for ever.
void BaseFacility::dropDeadFromQueue() {
    for (size_t i = 0; i < launchQueue_.size();) {
        GameObj* unit = launchQueue_[i];
        if (unit->isAlive() && unit->getHp() > 0) {
            ++i;
            continue;
        }
        // Removal puts another unit at index i or ends the list, so i must not advance here.
        onPostLaunch(unit);
    }
}

void BaseFacility::onDoorOpend() {
    // Set before the battle check, so the doors count as open even when nothing may launch any
    // more.
    doorState_ = kDoorOpen;
    if (!gGame || !gGame->isRunning()) return;
    eng::RefArray<GameObj> waiting(launchQueue_);   // starting a unit may change the queue
    for (GameObj* unit : waiting) {
        // A unit stays queued until onPostLaunch, so one that has already started can still be in
        // the list; it must not be registered and started a second time.
        if (unit->getLaunchState() != GameObj::kLaunchWaiting) continue;
        gGame->registerGameObj(unit);
        if (unit->getKind() == GameObj::kKindFighter) static_cast<Fighter*>(unit)->startLaunch();
        else if (unit->getKind() == GameObj::kKindTransporter) static_cast<Transporter*>(unit)->takeOff();
    }
}

void BaseFacility::onDoorClosed() { doorState_ = kDoorClosed; }

int BaseFacility::launchFighter(Fighter* fighter) {
    BATTLE_ASSERT(kGameSource, fighter, "");
    if (!fighter) return 0;
    // The fighter is queued even when the doors are already open, because its entry keeps them
    // from closing until onPostLaunch. The check stops a caller that tries again after a 0 from
    // queueing it twice.
    if (!launchQueue_.contains(fighter)) launchQueue_.push(fighter);
    if (doorState_ != kDoorOpen) {
        openDoor();
        return 0;
    }
    bool registered = gGame && gGame->getAllUnits().contains(fighter);
    BATTLE_ASSERT(kGameSource, !registered, "");
    // A second registration would leave an entry behind that outlives the sweep.
    if (gGame && !registered) gGame->registerGameObj(fighter);
    fighter->startLaunch();
    return 1;
}

// Follows the same steps as launchFighter; only the final start call differs.
int BaseFacility::launchTransporter(Transporter* transporter) {
    BATTLE_ASSERT(kGameSource, transporter, "");
    if (!transporter) return 0;
    if (!launchQueue_.contains(transporter)) launchQueue_.push(transporter);
    if (doorState_ != kDoorOpen) {
        openDoor();
        return 0;
    }
    bool registered = gGame && gGame->getAllUnits().contains(transporter);
    BATTLE_ASSERT(kGameSource, !registered, "");
    if (gGame && !registered) gGame->registerGameObj(transporter);
    transporter->takeOff();
    return 1;
}

void BaseFacility::onPostLaunch(GameObj* obj) {
    launchQueue_.remove(obj);
    // Restarts the closing delay, so the doors stay open for the full time after the latest
    // departure.
    if (doorState_ == kDoorOpen) openTime_ = 0;
}

void BaseFacility::setCores(const eng::RefArray<BaseCore>& cores) {
    BATTLE_ASSERT(kGameSource, !cores.empty(), "");
    cores_ = cores;
}

void BaseFacility::onCoreHpChange(int) {
    unsigned lowest = UINT_MAX;
    for (BaseCore* core : cores_) {
        // One core at zero destroys the whole station. The kill is reported once, for the first
        // core, whichever core was hit. onBaseDestroyed then zeroes the hp of every core, so later
        // hits return early in hpLostBy and cannot start the destruction again.
        if (core->getHp() == 0) {
            // Holds a reference to the station until this branch returns, in case the calls below
            // release it.
            eng::Retained<BaseFacility> keep(this);
            setHpRemain(0);
            if (gGame) gGame->onObjKilled(cores_[0], nullptr);
            eng::RefArray<BaseCore> cores(cores_);
            for (BaseCore* each : cores) each->onBaseDestroyed();
            onExplode();
            return;
        }
        lowest = std::min(lowest, core->getHp());
    }
    int maxHp = config_ ? config_->maxHp : 0;
    // The weakest core sets the ratio: 65 left of 200 gives 0.325. A missing configuration, a
    // maximum of 0 or less, or an empty core list gives 0.
    setHpRemain(maxHp > 0 && !cores_.empty() ? static_cast<float>(lowest) / static_cast<float>(maxHp) : 0.0f);
}

void BaseFacility::playBlast(const char* animation, eng::Vec2 point) {
    if (!gGame) return;
    VDAnimation* blast = gGame->playAnimation(animation, point, nullptr, kBlastZ);
    // The target width is random: a draw of 10 gives (38 + 10) * 2 = 96. Dividing it by the node's
    // own width gives the scale, so a width of 0 has to be skipped.
    float size = static_cast<float>(38 + unitrandom::between(0, 21)) * 2;
    if (blast && blast->node) {
        float width = blast->node->contentSize().width;
        if (width > 0) blast->node->setScale(size / width);
    }
    if (gAudioManager.getEffectsVolume() > 0) eng::AudioEngine::instance().playEffect(kBlastSound);
}
