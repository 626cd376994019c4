#pragma once
// Builders of the widgets every screen shares, so they look alike: the currency icons
// (optionally bobbing and glowing), bitmap-digit labels, and captioned menu buttons.

#include "engine/base/Geometry.h"
#include "engine/ui/MenuItem.h"

namespace eng {
class DigitLabel;
class Label;
class Sprite;
} // namespace eng

class CreaterEx {
public:
    static constexpr int kCaptionTag = 999;
    static constexpr int kCaptionZ = 9;
    static constexpr eng::Color3B kPressedTint{155, 155, 155};

    // Added to the parent (when given) at the position. Bobbing: up and down by 5 for
    // ever, each half taking 1.5 s plus a random part of up to 0.8 s. Glowing: a particle
    // effect at the icon's centre that moves with it.
    static eng::Sprite* createEnergyIcon(eng::Node* parent, eng::Vec2 position, bool bob, bool glow);
    static eng::Sprite* createGemIcon(eng::Node* parent, eng::Vec2 position, bool bob, bool glow);
    static eng::Sprite* createDiamonIcon(eng::Node* parent, eng::Vec2 position, bool bob, bool glow);

    // Digits (and the characters after '%') from the game's digit font, with or without
    // its outline. The opacity is clamped to 0..255.
    static eng::DigitLabel* createAtlasText(eng::Node* parent, const char* text, eng::Vec2 anchor,
                                            eng::Vec2 position, float scale, float opacity, eng::Color3B color,
                                            bool stroked);

    // A button of the image, darker while pressed; the handler gets the item. With a
    // caption: a label in the language's font at the centre (tag 999, z 9), also handed
    // back through captionLabel.
    static eng::MenuItemSprite* createItemSprite(const char* image, eng::Vec2 position,
                                                 eng::MenuItem::Handler handler, const char* caption = nullptr,
                                                 eng::Color3B captionColor = eng::Color3B(), float captionSize = 28,
                                                 eng::Label** captionLabel = nullptr);
    template <class T, class U, class A>
    static eng::MenuItemSprite* createItemSprite(const char* image, eng::Vec2 position, T* target,
                                                 void (U::*callback)(A*), const char* caption = nullptr,
                                                 eng::Color3B captionColor = eng::Color3B(), float captionSize = 28,
                                                 eng::Label** captionLabel = nullptr) {
        eng::MenuItemSprite* item =
            createItemSprite(image, position, eng::MenuItem::Handler(), caption, captionColor, captionSize, captionLabel);
        if (item && target && callback) item->setCallback(target, callback);
        return item;
    }

    // The same on a scale-9 image stretched to the size.
    static eng::MenuItemSprite* createS9ItemSprite(const char* image, eng::Size size, eng::Vec2 position,
                                                   eng::MenuItem::Handler handler, const char* caption = nullptr,
                                                   eng::Color3B captionColor = eng::Color3B(), float captionSize = 28,
                                                   eng::Label** captionLabel = nullptr);
    template <class T, class U, class A>
    static eng::MenuItemSprite* createS9ItemSprite(const char* image, eng::Size size, eng::Vec2 position, T* target,
                                                   void (U::*callback)(A*), const char* caption = nullptr,
                                                   eng::Color3B captionColor = eng::Color3B(), float captionSize = 28,
                                                   eng::Label** captionLabel = nullptr) {
        eng::MenuItemSprite* item = createS9ItemSprite(image, size, position, eng::MenuItem::Handler(), caption,
                                                       captionColor, captionSize, captionLabel);
        if (item && target && callback) item->setCallback(target, callback);
        return item;
    }
};
