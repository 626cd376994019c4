#pragma once
// Builders of control buttons on scale-9 backgrounds, the look shared by the game's
// push buttons: no zoom on press, the normal background's size, and the action fired by
// a touch that ends inside the button.

#include <type_traits>

#include "engine/ui/ControlButton.h"

namespace eng {
class Scale9Sprite;
}

class WidgetCreator {
public:
    // Backgrounds from image files; the highlighted and disabled ones are optional (null).
    static eng::ControlButton* createButton(const char* normal, const char* highlighted, const char* disabled);
    // The same from sprite-frame names.
    static eng::ControlButton* createButtonF(const char* normal, const char* highlighted, const char* disabled);
    // The common builder. Null, with an assertion line, without a normal background.
    static eng::ControlButton* createButton(eng::Scale9Sprite* normal, eng::Scale9Sprite* highlighted,
                                            eng::Scale9Sprite* disabled);
    // A button showing a title.
    static eng::ControlButton* createButton(const char* title, const char* fontName, float fontSize);

    // Each with a target and a member of the shape (sender) or (sender, event), attached
    // to touch-up-inside when both are given.
    template <class T, class M>
    static eng::ControlButton* createButton(const char* normal, const char* highlighted, const char* disabled,
                                            T* target, M callback) {
        return attach(createButton(normal, highlighted, disabled), target, callback);
    }
    template <class T, class M>
    static eng::ControlButton* createButtonF(const char* normal, const char* highlighted, const char* disabled,
                                             T* target, M callback) {
        return attach(createButtonF(normal, highlighted, disabled), target, callback);
    }
    template <class T, class M>
    static eng::ControlButton* createButton(eng::Scale9Sprite* normal, eng::Scale9Sprite* highlighted,
                                            eng::Scale9Sprite* disabled, T* target, M callback) {
        return attach(createButton(normal, highlighted, disabled), target, callback);
    }
    template <class T, class M>
    static eng::ControlButton* createButton(const char* title, const char* fontName, float fontSize, T* target,
                                            M callback) {
        return attach(createButton(title, fontName, fontSize), target, callback);
    }

private:
    template <class T, class M>
    static eng::ControlButton* attach(eng::ControlButton* button, T* target, M callback) {
        if constexpr (!std::is_null_pointer<M>::value) {
            if (button && target && callback) button->addTarget(target, callback, eng::ControlEvent::UpInside);
        }
        return button;
    }
};
