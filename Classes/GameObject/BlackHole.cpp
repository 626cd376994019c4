/*
 * Turns the hole and grows arriving fighters to full size. warpFighter lists a fighter and starts
 * its warp at the hole's position; update then enlarges it frame by frame, and at full scale ends
 * the warp and drops it from the list.
 */
#include "GameObject/BlackHole.h"

#include "GameObject/Fighter.h"
#include "engine/base/Object.h"
#include "engine/render/Texture.h"

namespace {
constexpr float kTurnPerSecond = 20;   // degrees
}

BlackHole* BlackHole::create() {
    auto* hole = eng::makeAutoreleased<BlackHole>();
    hole->setTexture(eng::TextureCache::instance().addImage(kImage));
    return hole;
}

void BlackHole::warpFighter(Fighter* fighter) {
    if (!fighter) return;
    warping_.push(fighter);
    fighter->warpFrom(position());
}

void BlackHole::update(float dt) {
    setRotation(rotation() + kTurnPerSecond * dt);
    // A fighter grows out of the hole, to full size in one second.
    for (size_t i = 0; i < warping_.size();) {
        Fighter* fighter = warping_[i];
        float scale = fighter->scaleX() + dt;
        if (scale < 1) {
            fighter->setScale(scale);
            ++i;
            continue;
        }
        fighter->setScale(1);
        fighter->warpEnd();
        // The index stays put, so a fighter moved into this place is still handled in the same
        // frame.
        warping_.removeAtFast(i);
    }
}
