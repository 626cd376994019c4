#pragma once
// A one-line text field: a label that shows the text, or a placeholder while it is
// empty, and takes typing while it holds the keyboard. Only one field holds the keyboard
// at a time. The host shows its own text input when a field attaches (on the desktop the
// window's text input, through the keyboard hooks) and hands typing to the attached
// field through hostInsertText and hostDeleteBackward.

#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace eng {

class Label;
class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual void textFieldAttached(TextField*) {}
    virtual void textFieldDetached(TextField*) {}
    // False turns the typing down.
    virtual bool textFieldShouldInsert(TextField*, const std::string& /*text*/) { return true; }
    virtual bool textFieldShouldDelete(TextField*, const std::string& /*removed*/) { return true; }
};

class TextField : public Node {
public:
    // What the host does to show and hide its keyboard. The defaults start and stop SDL's
    // text input when SDL's video is up, and do nothing headless.
    struct KeyboardHooks {
        std::function<void()> show;
        std::function<void()> hide;
    };
    static void setKeyboardHooks(KeyboardHooks hooks);   // empty functions restore the defaults

    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    TextField();
    ~TextField() override;

    void setString(const std::string& text);   // UTF-8; a line break ends the text there
    const std::string& string() const { return text_; }
    void setPlaceholder(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    void setFontName(const std::string& name);
    void setFontSize(float size);
    void setTextColor(Color3B c);
    void setPlaceholderColor(Color3B c);
    // 0: no limit. Counted in characters, not bytes.
    void setMaxLength(size_t characters) { maxLength_ = characters; }
    Label* label() const { return label_; }
    bool showsPlaceholder() const { return text_.empty(); }

    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }   // not owned
    TextFieldDelegate* delegate() const { return delegate_; }

    // Attaching takes the keyboard from any other field (which is told it detached).
    // False when there was nothing to do.
    bool attachKeyboard();
    bool detachKeyboard();
    bool isAttached() const { return attached_ == this; }
    static TextField* attachedField() { return attached_; }

    // Typing. A line break in the inserted text ends the editing: the text before it is
    // kept and the keyboard detaches. Deleting removes the last character.
    void insertText(const std::string& utf8);
    void deleteBackward();

    // The host's entries: routed to the attached field, ignored when none is attached.
    static void hostInsertText(const std::string& utf8);
    static void hostDeleteBackward();

    void onExit() override;

private:
    void refresh();

    std::string text_;
    std::string placeholder_;
    Label* label_ = nullptr;              // a child
    Color3B textColor_{255, 255, 255};
    Color3B placeholderColor_{127, 127, 127};
    size_t maxLength_ = 0;
    TextFieldDelegate* delegate_ = nullptr;
    static TextField* attached_;
};

} // namespace eng
