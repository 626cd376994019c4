/*
 * Builds control buttons from file names, sprite-frame names, ready sprites or a title. Both
 * name-based forms turn their names into sprites and pass them to the sprite overload, which sets
 * the size, the zoom and the state backgrounds. The title form goes straight to the engine's
 * button and gets none of those settings.
 */
#include "UI/WidgetCreator.h"

#include "engine/base/Log.h"
#include "engine/sprite/Scale9Sprite.h"

namespace {

// An empty name counts as missing, like null, so no sprite is requested for it.
bool given(const char* name) { return name && *name; }

} // namespace

eng::ControlButton* WidgetCreator::createButton(const char* normal, const char* highlighted, const char* disabled) {
    return createButton(given(normal) ? eng::Scale9Sprite::create(normal) : nullptr,
                        given(highlighted) ? eng::Scale9Sprite::create(highlighted) : nullptr,
                        given(disabled) ? eng::Scale9Sprite::create(disabled) : nullptr);
}

eng::ControlButton* WidgetCreator::createButtonF(const char* normal, const char* highlighted, const char* disabled) {
    return createButton(given(normal) ? eng::Scale9Sprite::createWithSpriteFrameName(normal) : nullptr,
                        given(highlighted) ? eng::Scale9Sprite::createWithSpriteFrameName(highlighted) : nullptr,
                        given(disabled) ? eng::Scale9Sprite::createWithSpriteFrameName(disabled) : nullptr);
}

eng::ControlButton* WidgetCreator::createButton(eng::Scale9Sprite* normal, eng::Scale9Sprite* highlighted,
                                                eng::Scale9Sprite* disabled) {
    ENG_ASSERT(normal != nullptr, "WidgetCreator::createButton: the normal background is missing");
    if (!normal) return nullptr;
    // The button's size comes from the normal background alone; the other two are not consulted.
    const eng::Size size = normal->preferredSize();
    eng::ControlButton* button = eng::ControlButton::create(normal);
    if (!button) return nullptr;
    button->setPreferredSize(size);
    button->setZoomOnTouchDown(false);
    if (highlighted) button->setBackgroundForState(highlighted, eng::ControlState::Highlighted);
    if (disabled) button->setBackgroundForState(disabled, eng::ControlState::Disabled);
    return button;
}

eng::ControlButton* WidgetCreator::createButton(const char* title, const char* fontName, float fontSize) {
    // Null texts become empty strings, so the engine's create is not handed a null pointer.
    return eng::ControlButton::create(title ? title : "", fontName ? fontName : "", fontSize);
}
