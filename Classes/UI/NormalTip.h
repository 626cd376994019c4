#pragma once
// The game's modal message box: a dimmed backdrop that blocks the screen (or one station
// page) below it, and a framed window with a text, an OK button, an optional cancel
// button and a close button. It calls back the screen that opened it, at most once, and
// removes itself. Close, cancel and the back key all mean cancel.

#include "engine/base/Callback.h"
#include "engine/scene/Layer.h"

namespace eng {
class Menu;
class MenuItemSprite;
} // namespace eng

class NormalTip : public eng::Layer {
    template <class T>
    struct Self {   // keeps a member's class out of deduction, so base-class members fit
        using type = T;
    };

public:
    using Action = eng::Callback<>;

    static constexpr int kBackdropZ = -10;
    static constexpr int kTextZ = 9;

    // An autoreleased box, or null. The caller adds it (usually high up; with a tag when it
    // must find it again). A box with a cancel action shows a cancel button too.
    static NormalTip* initLayer(const char* text, bool inPage, Action ok, Action cancel);
    template <class T>
    static NormalTip* initLayer(const char* text, bool inPage, T* target, void (Self<T>::type::*ok)(),
                                void (Self<T>::type::*cancel)() = nullptr) {
        return initLayer(text, inPage, target && ok ? Action(target, ok) : Action(),
                         target && cancel ? Action(target, cancel) : Action());
    }

    virtual bool init(const char* text, bool inPage, Action ok, Action cancel);
    // Each runs its action (when set), clicks and removes the box; once per box.
    virtual void touchOK();
    virtual void touchClose();
    void onBackKey() override;

    void onEnter() override;
    void onExit() override;

    eng::MenuItemSprite* okButton() const { return okButton_; }
    eng::MenuItemSprite* cancelButton() const { return cancelButton_; }   // null without a cancel action
    eng::MenuItemSprite* closeButton() const { return closeButton_; }
    eng::Node* window() const { return window_; }
    bool isAnswered() const { return answered_; }

private:
    void answer(const Action& action);

    Action ok_;
    Action cancel_;
    // The screen the actions call, held while the box is on stage so that a tap never
    // reaches a destroyed screen; not held off stage, where a screen owning its box
    // would otherwise keep itself alive.
    eng::Retained<eng::Object> okTarget_;
    eng::Retained<eng::Object> cancelTarget_;
    eng::Node* window_ = nullptr;
    eng::Menu* buttons_ = nullptr;
    eng::MenuItemSprite* okButton_ = nullptr;
    eng::MenuItemSprite* cancelButton_ = nullptr;
    eng::MenuItemSprite* closeButton_ = nullptr;
    bool answered_ = false;
};
