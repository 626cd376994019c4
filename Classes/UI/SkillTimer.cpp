/*
 * Counts a skill's remaining time down in whole seconds under its icon. start or reset sets the
 * time, then update gathers dt and changes the text and colour only when a second has passed.
 */
#include "UI/SkillTimer.h"

#include <cstdio>

#include "GameObject/SkillType.h"
#include "UI/CreaterEx.h"
#include "engine/label/DigitLabel.h"
#include "engine/render/Texture.h"

namespace {
const eng::Color3B kLabelColor(255, 255, 0);
const eng::Color3B kWhite(255, 255, 255);
const eng::Color3B kRed(255, 0, 0);
constexpr float kLabelScale = 0.5f;
} // namespace

SkillTimer* SkillTimer::create(SkillType* type) {
    auto* timer = new SkillTimer();
    if (!timer->initWithType(type)) {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

bool SkillTimer::initWithType(SkillType* type) {
    const std::string icon = type ? type->getEffectIcon() : std::string();
    if (icon.empty()) return false;
    eng::Texture* texture = eng::TextureCache::instance().addImage(icon);
    // A placeholder picture counts as a failed load, so create returns null for it.
    if (!texture || texture->isPlaceholder()) return false;
    setTexture(texture);
    label_ = CreaterEx::createAtlasText(this, "00:00", eng::Vec2(0.5f, 1), eng::Vec2(contentSize().width / 2, -1),
                                        kLabelScale, 255, kLabelColor, true);
    return true;
}

void SkillTimer::showRemaining() {
    if (!label_) return;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", remaining_ / 60, remaining_ % 60);
    label_->setString(text);
}

void SkillTimer::start(float seconds) {
    accumulated_ = 0;
    // The fraction is dropped: 12.9 starts at 12, shown as 00:12.
    remaining_ = static_cast<int>(seconds);
    showRemaining();
    blink_ = false;
    running_ = true;
}

void SkillTimer::reset(float seconds) {
    remaining_ = static_cast<int>(seconds);
    showRemaining();
    setColor(kWhite);
    blink_ = false;
    running_ = true;
}

void SkillTimer::update(float dt) {
    if (!running_) return;
    accumulated_ += dt;
    bool ticked = false;
    // A long step may hold several seconds: 2.5 from zero ticks twice and keeps 0.5.
    while (accumulated_ >= 1 && running_) {
        accumulated_ -= 1;
        --remaining_;
        ticked = true;
        // Zero stays up for a second before the timer stops: 3 shows 2, 1, 0 and ends on the
        // fourth tick.
        if (remaining_ < 0) {
            remaining_ = 0;
            running_ = false;
        }
        // Flips once per tick, so after start(6) 5 is red, 4 white and 3 red.
        if (remaining_ <= kBlinkFrom) blink_ = !blink_;
    }
    if (!ticked) return;
    showRemaining();
    if (remaining_ <= kBlinkFrom) setColor(blink_ ? kRed : kWhite);
}
