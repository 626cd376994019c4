/*
 * Builds ready-made widgets from image paths and a few settings. The three icon functions pass
 * their own constant record to createIcon, which does the shared work of placing, bobbing and
 * glowing. The two button functions each make a normal and a tinted picture, join them in a menu
 * item and leave the text to addCaption. Icons and digit labels are added to a parent when one is
 * given, while buttons are returned for the caller to add.
 */
#include "UI/CreaterEx.h"

#include <cstdlib>

#include "Language/Language.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

namespace {

constexpr float kBobHeight = 5;
constexpr float kBobSeconds = 1.5f;
constexpr float kBobJitterSeconds = 0.8f;

// What sets one currency icon apart from another: its picture, its particle file, and the scale
// and upward shift of that effect.
struct IconKind {
    const char* image;
    const char* effect;
    float effectScale;
    float effectRaise;
};

constexpr IconKind kEnergy{"img/icons/icon_engrey.png", "effects/engrey_effect.plist", 0.7f, 0};
constexpr IconKind kGem{"img/icons/icon_gem.png", "effects/gem_effect.plist", 0.55f, 0};
constexpr IconKind kDiamond{"img/icons/icon_diamond.png", "effects/diamond_effect.plist", 2.4f, 5};

// Uniform in [0, 1) from the game's generator.
float uniform() { return static_cast<float>(static_cast<double>(lrand48()) / 2147483648.0); }

// Works without a parent as well; the icon is then returned unattached, with its bob and glow
// already set up.
eng::Sprite* createIcon(const IconKind& kind, eng::Node* parent, eng::Vec2 position, bool bob, bool glow) {
    eng::Sprite* icon = eng::Sprite::create(kind.image);
    icon->setPosition(position);
    if (parent) parent->addChild(icon);
    if (bob) {
        // The two times are drawn once per icon, each from 1.5 s up to about 2.3 s. Icons made
        // together therefore drift out of step instead of moving as one, and each keeps its own
        // rhythm.
        const float down = kBobSeconds + uniform() * kBobJitterSeconds;
        const float up = kBobSeconds + uniform() * kBobJitterSeconds;
        // The targets are absolute, so a bobbing icon stays tied to the position given here, and
        // moving it later is undone by the swing; move its parent instead. The first leg covers 5
        // units, later ones the full 10 between the two ends.
        auto* swing = eng::Sequence::create({
            eng::MoveTo::create(down, eng::Vec2(position.x, position.y - kBobHeight)),
            eng::MoveTo::create(up, eng::Vec2(position.x, position.y + kBobHeight)),
        });
        icon->runAction(eng::RepeatForever::create(swing));
    }
    if (glow) {
        // An effect that can't be created leaves a plain icon, not a failure.
        if (eng::ParticleSystem* effect = eng::ParticleSystem::create(kind.effect)) {
            const eng::Size s = icon->contentSize();
            effect->setScale(kind.effectScale);
            // Child coordinates start at the icon's lower left corner, so half its size is the
            // centre.
            effect->setPosition(s.width / 2, s.height / 2 + kind.effectRaise);
            effect->setPositionType(eng::ParticlePositionType::Grouped);
            icon->addChild(effect);
        }
    }
    return icon;
}

// A null caption adds nothing and leaves *out as it was, so a caller that may pass null should set
// its pointer beforehand. An empty string still makes a label.
void addCaption(eng::MenuItemSprite* item, eng::Vec2 at, const char* caption, eng::Color3B color, float size,
                eng::Label** out) {
    if (!caption) return;
    eng::Label* label = eng::Label::create(caption, gLanguage.getString("font_name"), size);
    label->setColor(color);
    label->setPosition(at);
    // The label hangs on the item and not on one of its two pictures, so it serves both states and
    // the pressed tint isn't set on it.
    item->addChild(label, CreaterEx::kCaptionZ, CreaterEx::kCaptionTag);
    if (out) *out = label;
}

} // namespace

eng::Sprite* CreaterEx::createEnergyIcon(eng::Node* parent, eng::Vec2 position, bool bob, bool glow) {
    return createIcon(kEnergy, parent, position, bob, glow);
}

eng::Sprite* CreaterEx::createGemIcon(eng::Node* parent, eng::Vec2 position, bool bob, bool glow) {
    return createIcon(kGem, parent, position, bob, glow);
}

eng::Sprite* CreaterEx::createDiamonIcon(eng::Node* parent, eng::Vec2 position, bool bob, bool glow) {
    return createIcon(kDiamond, parent, position, bob, glow);
}

eng::DigitLabel* CreaterEx::createAtlasText(eng::Node* parent, const char* text, eng::Vec2 anchor,
                                            eng::Vec2 position, float scale, float opacity, eng::Color3B color,
                                            bool stroked) {
    eng::DigitLabel* label = eng::DigitLabel::create(text ? text : "",
                                                     stroked ? "fonts/font_DS.png" : "fonts/font_DS_no_stroke.png",
                                                     23, 37, '%');
    if (!label) return nullptr;
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    label->setScale(scale);
    // Limited while still a float, because converting a value outside the range of uint8_t is
    // undefined. Fractions are cut off: 127.9 becomes 127.
    float o = opacity;
    if (!(o >= 0)) o = 0;   // NaN too
    if (o > 255) o = 255;
    label->setOpacity(static_cast<uint8_t>(o));
    label->setColor(color);
    if (parent) parent->addChild(label);
    return label;
}

eng::MenuItemSprite* CreaterEx::createItemSprite(const char* image, eng::Vec2 position,
                                                 eng::MenuItem::Handler handler, const char* caption,
                                                 eng::Color3B captionColor, float captionSize,
                                                 eng::Label** captionLabel) {
    // The two states need separate sprites, since the tint belongs to the sprite and a node can
    // have only one parent.
    eng::Sprite* normal = eng::Sprite::create(image ? image : "");
    eng::Sprite* pressed = eng::Sprite::create(image ? image : "");
    pressed->setColor(kPressedTint);
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(normal, pressed, nullptr, std::move(handler));
    if (!item) return nullptr;
    item->setPosition(position);
    const eng::Size s = item->contentSize();
    // The caption sits one unit above the exact centre here, unlike on the scale-9 buttons.
    addCaption(item, eng::Vec2(s.width / 2, s.height / 2 + 1), caption, captionColor, captionSize, captionLabel);
    return item;
}

eng::MenuItemSprite* CreaterEx::createS9ItemSprite(const char* image, eng::Size size, eng::Vec2 position,
                                                   eng::MenuItem::Handler handler, const char* caption,
                                                   eng::Color3B captionColor, float captionSize,
                                                   eng::Label** captionLabel) {
    eng::Scale9Sprite* normal = eng::Scale9Sprite::create(image ? image : "");
    eng::Scale9Sprite* pressed = eng::Scale9Sprite::create(image ? image : "");
    // Both pictures get the same size, so the button doesn't change its shape when pressed.
    normal->setPreferredSize(size);
    pressed->setPreferredSize(size);
    pressed->setColor(kPressedTint);
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(normal, pressed, nullptr, std::move(handler));
    if (!item) return nullptr;
    item->setPosition(position);
    const eng::Size s = item->contentSize();
    addCaption(item, eng::Vec2(s.width / 2, s.height / 2), caption, captionColor, captionSize, captionLabel);
    return item;
}
