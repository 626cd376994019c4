/*
 * A one-line UTF-8 text field that takes typed text while it holds the keyboard. attached_ names
 * the one field that does; the host's input goes there and is dropped when it is null. Typed text
 * passes the length limit and then the delegate, while setString applies the limit without asking.
 * Changes of text, font or colour end in refresh(), which shows the text or the placeholder and
 * takes over the label's size.
 */
#include "engine/ui/TextField.h"

#include <SDL.h>

#include "engine/label/Label.h"

namespace eng {

namespace {

TextField::KeyboardHooks& hooks() {
    static TextField::KeyboardHooks h;
    return h;
}

// A hook replaces the SDL call. Without one, nothing happens unless SDL video is running.
void showKeyboard() {
    if (hooks().show) hooks().show();
    else if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void hideKeyboard() {
    if (hooks().hide) hooks().hide();
    else if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

// UTF-8 bytes of the form 10xxxxxx continue a character, so counting the other bytes counts code
// points: "aé" has 3 bytes and 2 characters.
bool isContinuation(unsigned char c) { return (c & 0xc0) == 0x80; }

size_t characterCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!isContinuation(c)) ++n;
    return n;
}

// The first `characters` characters of s.
std::string firstCharacters(const std::string& s, size_t characters) {
    size_t seen = 0;
    // Cuts just before the lead byte of the first character too many, so none is split: 2
    // characters of "aéb" are its first 3 bytes.
    for (size_t i = 0; i < s.size(); ++i) {
        if (isContinuation(static_cast<unsigned char>(s[i]))) continue;
        if (seen == characters) return s.substr(0, i);
        ++seen;
    }
    return s;
}

} // namespace

TextField* TextField::attached_ = nullptr;

void TextField::setKeyboardHooks(KeyboardHooks h) { hooks() = std::move(h); }

TextField::TextField() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    label_ = Label::create("", "Helvetica", 20);
    label_->setAnchorPoint(Vec2(0, 0));
    label_->setPosition(0, 0);
    addChild(label_);
    refresh();
}

TextField::~TextField() {
    // Too late to tell a delegate, which may be gone; just give the keyboard back.
    if (attached_ == this) {
        attached_ = nullptr;
        hideKeyboard();
    }
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    auto* f = makeAutoreleased<TextField>();
    f->label_->setFontName(fontName);
    f->label_->setFontSize(fontSize);
    f->setPlaceholder(placeholder);
    return f;
}

void TextField::refresh() {
    bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setColor(empty ? placeholderColor_ : textColor_);
    setContentSize(label_->contentSize());
}

void TextField::setString(const std::string& text) {
    std::string t = text.substr(0, text.find('\n'));
    if (maxLength_ && characterCount(t) > maxLength_) t = firstCharacters(t, maxLength_);
    text_ = t;
    refresh();
}

void TextField::setPlaceholder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void TextField::setFontName(const std::string& name) {
    label_->setFontName(name);
    refresh();
}

void TextField::setFontSize(float size) {
    label_->setFontSize(size);
    refresh();
}

void TextField::setTextColor(Color3B c) {
    textColor_ = c;
    refresh();
}

void TextField::setPlaceholderColor(Color3B c) {
    placeholderColor_ = c;
    refresh();
}

// The previous holder is detached first, so its hide comes before this show and its delegate hears
// of the loss. keep holds this field through the delegate calls.
bool TextField::attachKeyboard() {
    if (attached_ == this) return false;
    Retained<TextField> keep(this);
    if (attached_) attached_->detachKeyboard();
    attached_ = this;
    showKeyboard();
    if (delegate_) delegate_->textFieldAttached(this);
    return true;
}

bool TextField::detachKeyboard() {
    if (attached_ != this) return false;
    Retained<TextField> keep(this);
    attached_ = nullptr;
    hideKeyboard();
    if (delegate_) delegate_->textFieldDetached(this);
    return true;
}

// Text after the first newline is dropped: "ab\ncd" adds "ab" and detaches, even if the delegate
// refuses "ab". The delegate is asked about the trimmed text: with a limit of 5 and 3 characters
// present, "xyz" becomes "xy".
void TextField::insertText(const std::string& utf8) {
    size_t newline = utf8.find('\n');
    std::string add = utf8.substr(0, newline);
    if (maxLength_) {
        size_t have = characterCount(text_);
        add = have >= maxLength_ ? std::string() : firstCharacters(add, maxLength_ - have);
    }
    Retained<TextField> keep(this);
    if (!add.empty() && (!delegate_ || delegate_->textFieldShouldInsert(this, add))) {
        text_ += add;
        refresh();
    }
    // Return on a one-line field means done.
    if (newline != std::string::npos) detachKeyboard();
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Steps back from the last byte to the lead byte, so "aé" loses both bytes of "é" at once.
    size_t cut = text_.size() - 1;
    while (cut > 0 && isContinuation(static_cast<unsigned char>(text_[cut]))) --cut;
    std::string removed = text_.substr(cut);
    if (delegate_ && !delegate_->textFieldShouldDelete(this, removed)) return;
    text_.erase(cut);
    refresh();
}

void TextField::hostInsertText(const std::string& utf8) {
    if (attached_) attached_->insertText(utf8);
}

void TextField::hostDeleteBackward() {
    if (attached_) attached_->deleteBackward();
}

// Detaching here, while the field still exists, lets the delegate hear of it, which the destructor
// does not do.
void TextField::onExit() {
    detachKeyboard();
    Node::onExit();
}

} // namespace eng
