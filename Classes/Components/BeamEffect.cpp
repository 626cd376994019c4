/*
 * Builds a beam as a column of randomly scaled sprites in one batch and plays a single shrink,
 * spin and fade on them. init makes the sprites and draws their speeds, entering the stage starts
 * the clock, and the owner then calls update with the time passed. sprites_ and params_ run in
 * parallel, so index i in one belongs to index i in the other. When the lifetime is over, update
 * stops the run and tells the observers; reset gives the sprites a fresh look and new speeds.
 */
#include "Components/BeamEffect.h"

#include <algorithm>
#include <cstdlib>

#include "Animation/BeamModel.h"
#include "Game/BattleAssert.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteBatch.h"

namespace {

constexpr const char* kSource = "jni/../../Classes/Components/BeamEffect";
// A sprite's fade may not be shorter than this: a drawn duration of 0 would make its
// speeds infinite (and NaN on a step of 0 s).
constexpr float kShortestFade = 0.001f;

// lrand48 returns 0 to 2^31 - 1, so this lies between 0 and 1; the largest draws round up to
// exactly 1 as a float.
float uniform() { return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f); }
float randomScale() { return 0.6f + 0.7f * uniform(); }

} // namespace

BeamEffect::BeamEffect() {}
BeamEffect::~BeamEffect() {}
BeamEffect* BeamEffect::create() { return eng::makeAutoreleased<BeamEffect>(); }

// Works once per object: a second call, or one without a model, returns false and changes nothing.
// A null color means the model's own.
bool BeamEffect::init(BeamModel* model, float length, const eng::Color3B* color) {
    BATTLE_ASSERT(kSource, !model_, "");
    BATTLE_ASSERT(kSource, model, "");
    if (model_ || !model) return false;
    model_ = model;
    float density = model->density;
    if (density < 0) {
        // Spacing that goes backwards would never reach the end of the beam.
        eng::log("Beam Density %f Below 0, Taken As 0", static_cast<double>(density));
        density = 0;
    }
    const bool fromSheet = !model->sheetFile.empty();
    const eng::Color3B tint = color ? *color : model->color;
    // The gap is the density plus 0 or 1 at random. With length 100 and density 10 the gaps are 10
    // or 11, which gives 10 sprites.
    for (float y = 0; y < length;) {
        eng::Sprite* sprite = fromSheet ? eng::Sprite::createWithSpriteFrameName(model->light)
                                        : eng::Sprite::create(model->light);
        if (sprite) {
            sprite->setBlendFunc(model->blend);
            sprite->setColor(tint);
            sprite->setScale(randomScale());
            sprite->setPosition(0, y);
            sprites_.push(sprite);
        }
        // Advances even when no sprite could be made, so the loop still reaches the end.
        y += density + static_cast<float>(lrand48() % 2);
    }
    // The batch gets the same image source as its sprites, and a capacity of at least 1 even when
    // the beam is empty.
    eng::SpriteBatch* batch = eng::SpriteBatch::create(fromSheet ? model->sheetFile : model->light,
                                                       std::max<size_t>(sprites_.size(), 1));
    batch->setBlendFunc(model->blend);
    addChild(batch);
    for (eng::Sprite* sprite : sprites_) batch->addChild(sprite);
    // Must follow setScale above, because the shrink speeds are derived from the scales.
    drawParams();
    running_ = false;
    return true;
}

void BeamEffect::drawParams() {
    params_.assign(sprites_.size(), SpriteParams());
    bool clamped = false;
    for (size_t i = 0; i < sprites_.size(); ++i) {
        eng::Sprite* sprite = sprites_[i];
        SpriteParams& p = params_[i];
        // Sprites later in the column take longer when the time step is positive: with 0.05,
        // sprite 4 gets 0.2 to 0.3 s.
        float d = 0.1f * uniform() + static_cast<float>(i) * model_->timeStep;
        if (d < kShortestFade) {
            d = kShortestFade;
            clamped = true;
        }
        // Scale, rotation and opacity all reach their ends after the same d seconds.
        p.shrinkSpeed = sprite->scale() / d;
        p.targetRotation = static_cast<float>(1 + lrand48() % 1000);
        p.spinSpeed = (p.targetRotation - sprite->rotation()) / d;
        p.fadeSpeed = 1 / d;
        p.opacityFactor = 1;
        p.minScale = 0;
        p.minOpacityFactor = 0;
    }
    if (clamped) eng::log("Beam Fade Clamped To %f s", static_cast<double>(kShortestFade));
}

void BeamEffect::onEnter() {
    eng::Node::onEnter();
    running_ = true;
    elapsed_ = 0;
}

void BeamEffect::update(float dt) {
    if (!running_ || !model_) return;
    for (size_t i = 0; i < sprites_.size() && i < params_.size(); ++i) {
        eng::Sprite* sprite = sprites_[i];
        SpriteParams& p = params_[i];
        // Clamping to the end value keeps a long frame from pushing the scale below its minimum;
        // rotation and opacity are held the same way.
        if (sprite->scale() > p.minScale) sprite->setScale(std::max(sprite->scale() - dt * p.shrinkSpeed, p.minScale));
        if (sprite->rotation() < p.targetRotation)
            sprite->setRotation(std::min(sprite->rotation() + dt * p.spinSpeed, p.targetRotation));
        if (p.opacityFactor > p.minOpacityFactor) p.opacityFactor = std::max(p.opacityFactor - dt * p.fadeSpeed, p.minOpacityFactor);
        sprite->setOpacity(static_cast<uint8_t>(p.opacityFactor * 255));
    }
    elapsed_ += dt;
    if (elapsed_ < model_->lifetime) return;
    // Cleared before the observers run, so one that calls reset leaves the beam running.
    running_ = false;
    // An observer may take the beam off its weapon.
    eng::Retained<BeamEffect> keep(this);
    // Iterates over a copy, since a callback may add an observer and make observers_ reallocate.
    // The records are separate heap objects, so their pointers survive that.
    std::vector<BeamCallBack*> observers;
    for (const auto& observer : observers_) observers.push_back(observer.get());
    for (BeamCallBack* observer : observers) observer->call(this);
}

void BeamEffect::reset() {
    for (eng::Sprite* sprite : sprites_) {
        sprite->setScale(randomScale());
        sprite->setOpacity(255);
        sprite->setRotation(0);
    }
    // Comes after the loop, as the new speeds depend on the scale and rotation just restored.
    if (model_) drawParams();
    running_ = true;
}

void BeamEffect::addObserver(eng::Object* target, eng::Callback<BeamEffect*> callback) {
    BATTLE_ASSERT(kSource, target, "");
    if (!target) return;
    // One record per target: adding the same target again keeps its first callback.
    for (const auto& observer : observers_)
        if (observer->getTarget() == target) return;
    auto observer = std::make_unique<BeamCallBack>();
    observer->setTarget(target, std::move(callback));
    observers_.push_back(std::move(observer));
}
