/*
 * Sends icons across the window in an endless chain: each run of createRandomPlainAnimation
 * launches one and schedules the next run. init makes the first call itself, so an icon sets out
 * at once. A flight lasts 5 to 8.5 seconds while the next follows after 2.4 to 5.4, so several can
 * be under way together.
 */
#include "UI/BackgroundAdorn.h"

#include <cmath>
#include <cstdio>

#include "Utils/RandomGenerator.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/app/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/sprite/Sprite.h"

namespace {

constexpr float kOffscreen = 100;   // icons start and end this far outside the window
constexpr float kTrailScale = 0.5f;
constexpr float kTrailY = 10;
constexpr int kTrailZ = 999;
constexpr double kPi = 3.14159265358979323846;

float random01() { return static_cast<float>(uniformRandom()); }

} // namespace

BackgroundAdorn* BackgroundAdorn::initLayer() {
    auto* layer = new BackgroundAdorn();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool BackgroundAdorn::init() {
    createRandomPlainAnimation();
    return true;
}

// The cast drops the fraction: a draw of 0.74 gives 3.96 and so icon 3. The result stays within 1
// to 4 as long as the draw is below 1.
int BackgroundAdorn::getRandomCode() { return static_cast<int>(4 * random01() + 1); }

float BackgroundAdorn::getRandomTime() { return 2.4f + 3 * random01(); }

void BackgroundAdorn::createRandomPlainAnimation(float) {
    const eng::Size win = eng::Director::instance().winSize();
    char file[64];
    std::snprintf(file, sizeof file, "img/icons/random_plain_%d.png", getRandomCode());
    eng::Sprite* icon = eng::Sprite::create(file);

    eng::Vec2 from(-kOffscreen, 0), to(win.width + kOffscreen, 0);
    // Only the x ends are swapped, which turns the flight from rightward to leftward; the heights
    // are drawn afterwards.
    if (!(random01() > 0.5f)) std::swap(from.x, to.x);
    from.y = random01() * win.height;
    to.y = random01() * win.height;
    const float seconds = 5 + 3.5f * random01();
    const float scale = 0.5f + 0.6f * random01();

    icon->setPosition(from);
    icon->setScale(scale);
    // Nose along the flight: rotation is clockwise from straight up.
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float a = static_cast<float>(std::atan(dy / dx) * 180 / kPi);
    // atan cannot tell left from right, so the sign of dx picks the base angle. With dx and dy
    // both 1000, a is 45 and the icon turns to 45, up and right; with dx -1000, a is -45 and it
    // turns to 315, up and left.
    icon->setRotation(dx >= 0 ? 90 - a : 270 - a);
    // As a child of the icon the trail turns, scales and disappears with it. Without the effect
    // the icon flies bare.
    if (eng::ParticleSystem* trail = eng::ParticleSystem::create(kTrail)) {
        trail->setScale(kTrailScale);
        trail->setPositionType(eng::ParticlePositionType::Grouped);
        trail->setPosition(icon->contentSize().width * 0.5f, kTrailY);
        icon->addChild(trail, kTrailZ);
    }
    addChild(icon);
    // An icon that starts above 0.6 shrinks to 0.5 and a smaller one grows to 1.1, so 0.8 recedes
    // and 0.55 comes nearer.
    icon->runAction(eng::Sequence::create({
        eng::Spawn::create({eng::MoveTo::create(seconds, to), eng::ScaleTo::create(seconds, scale > 0.6f ? 0.5f : 1.1f)}),
        eng::RemoveSelf::create(),
    }));

    scheduleOnce(&BackgroundAdorn::createRandomPlainAnimation, getRandomTime());
}
