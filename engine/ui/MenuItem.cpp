/*
 * Implements the items a menu presses and activates. The base class holds the enabled and selected
 * flags and runs the callback; the subclasses override the same few calls to turn those flags into
 * a look. The sprite item shows one of up to three child nodes, the label item zooms and changes
 * colour, and the toggle passes the flags on to its sub-items and steps to the next one before
 * calling back. A menu selects an item on press, unselects it on release and then activates it,
 * and the label's zoom and the toggle's switch both build on that order.
 */
#include "engine/ui/MenuItem.h"

#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"

namespace eng {

namespace {

constexpr int kZoomActionTag = 0x6d31;   // the label item's press zoom
constexpr float kZoomSeconds = 0.1f;

void placeAtOrigin(Node* node) {
    node->setAnchorPoint(Vec2(0, 0));
    node->setPosition(0, 0);
}

} // namespace

// ---- MenuItem ----

MenuItem::MenuItem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

MenuItem* MenuItem::create() { return makeAutoreleased<MenuItem>(); }

MenuItem* MenuItem::create(Handler handler) {
    MenuItem* item = create();
    item->setCallback(std::move(handler));
    return item;
}

void MenuItem::activate() {
    if (!enabled_) return;
    // The callback may drop the last reference to the item (removing its menu) or set
    // another callback; both the item and the running callable must outlive the call.
    Retained<MenuItem> keep(this);
    Handler handler = handler_;
    handler(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool on) { enabled_ = on; }

// ---- MenuItemSprite ----

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    if (!normal) {
        ENG_ASSERT(false, "MenuItemSprite: the normal image must not be null");
        return nullptr;
    }
    auto* item = makeAutoreleased<MenuItemSprite>();
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    return item;
}

// A null normal image gives null here too, and the handler is then dropped.
MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Handler handler) {
    MenuItemSprite* item = create(normal, selected, disabled);
    if (item) item->setCallback(std::move(handler));
    return item;
}

// Null just empties the slot. A node that already has a parent is refused before the old image is
// removed, so the slot keeps what it had.
void MenuItemSprite::replace(Node*& slot, Node* node) {
    if (node == slot) return;
    if (node && node->parent()) {
        ENG_ASSERT(false, "MenuItemSprite: an image already has a parent");
        return;
    }
    if (slot) removeChild(slot, true);
    slot = node;
    if (node) {
        placeAtOrigin(node);
        addChild(node);
    }
    // The new child has to be shown or hidden to suit the current state, or it could appear
    // together with another image.
    updateLook();
}

void MenuItemSprite::setNormalImage(Node* node) {
    if (!node) {
        ENG_ASSERT(false, "MenuItemSprite: the normal image must not be null");
        return;
    }
    replace(normal_, node);
    setContentSize(node->contentSize());
}

void MenuItemSprite::setSelectedImage(Node* node) { replace(selectedNode_, node); }

void MenuItemSprite::setDisabledImage(Node* node) { replace(disabled_, node); }

// Disabled outranks selected: an item disabled while pressed shows its disabled image, or the
// normal one if it has none, and not the selected one.
void MenuItemSprite::updateLook() {
    Node* shown = normal_;
    if (!enabled_ && disabled_) shown = disabled_;
    else if (enabled_ && selected_ && selectedNode_) shown = selectedNode_;
    for (Node* n : {normal_, selectedNode_, disabled_})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateLook();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateLook();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateLook();
}

// ---- MenuItemImage ----

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Handler handler) {
    auto* item = makeAutoreleased<MenuItemImage>();
    item->setNormalImage(Sprite::create(normal));
    if (!selected.empty()) item->setSelectedImage(Sprite::create(selected));
    if (!disabled.empty()) item->setDisabledImage(Sprite::create(disabled));
    item->setCallback(std::move(handler));
    return item;
}

// ---- MenuItemLabel ----

MenuItemLabel* MenuItemLabel::create(Node* label, Handler handler) {
    if (!label) {
        ENG_ASSERT(false, "MenuItemLabel: the label must not be null");
        return nullptr;
    }
    auto* item = makeAutoreleased<MenuItemLabel>();
    item->setLabel(label);
    item->setCallback(std::move(handler));
    return item;
}

void MenuItemLabel::setLabel(Node* label) {
    if (!label || label == label_) return;
    if (label->parent()) {
        ENG_ASSERT(false, "MenuItemLabel: the label already has a parent");
        return;
    }
    if (label_) removeChild(label_, true);
    label_ = label;
    // Read before the disabled colour goes on below, so that enabling the item later brings back
    // the label's own colour.
    enabledColor_ = label->color();
    placeAtOrigin(label);
    addChild(label);
    if (!enabled_) label->setColor(disabledColor_);
    fitToLabel();
}

void MenuItemLabel::fitToLabel() {
    if (label_) setContentSize(label_->contentSize());
}

// An enabled label keeps its colour; the new one is used the next time the item is disabled.
void MenuItemLabel::setDisabledColor(Color3B c) {
    disabledColor_ = c;
    if (label_ && !enabled_) label_->setColor(c);
}

// The release has usually just started the zoom back to rest. It is cut short and the scale set at
// once, so the callback finds the item at its resting size.
void MenuItemLabel::activate() {
    if (!enabled_) return;
    stopActionByTag(kZoomActionTag);
    setScale(restScale_);
    MenuItem::activate();
}

void MenuItemLabel::selected() {
    if (!enabled_) return;
    // If a press during the zoom back, at scale 1.1 say, took that as the resting scale, the item
    // would grow to 1.32 and then settle at 1.1. Keeping the stored 1 gives 1.2 and a return to 1.
    if (!selected_) {
        // The scale before the press; a zoom still running back is not a resting scale.
        if (getActionByTag(kZoomActionTag)) stopActionByTag(kZoomActionTag);
        else restScale_ = scale();
    }
    MenuItem::selected();
    auto* zoom = ScaleTo::create(kZoomSeconds, restScale_ * kPressedScale);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::unselected() {
    // Without a press there may be no resting scale on record, so a stray call must not start a
    // zoom towards restScale_.
    if (!selected_) return;
    MenuItem::unselected();
    stopActionByTag(kZoomActionTag);
    auto* zoom = ScaleTo::create(kZoomSeconds, restScale_);
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void MenuItemLabel::setEnabled(bool on) {
    // Disabling twice would otherwise save the disabled colour as enabledColor_, and the label's
    // real colour would be lost.
    if (on == enabled_) return;
    if (label_) {
        if (on) label_->setColor(enabledColor_);
        else {
            // Taken afresh on each disable, so a colour given to the label since it was set is the
            // one that comes back.
            enabledColor_ = label_->color();
            label_->setColor(disabledColor_);
        }
    }
    MenuItem::setEnabled(on);
}

// ---- MenuItemToggle ----

MenuItemToggle* MenuItemToggle::create(std::initializer_list<MenuItem*> items, Handler handler) {
    return create(std::vector<MenuItem*>(items), std::move(handler));
}

MenuItemToggle* MenuItemToggle::create(const std::vector<MenuItem*>& items, Handler handler) {
    auto* toggle = makeAutoreleased<MenuItemToggle>();
    for (MenuItem* item : items) toggle->addSubItem(item);
    toggle->setCallback(std::move(handler));
    return toggle;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) {
        ENG_ASSERT(false, "MenuItemToggle: a sub-item is null");
        return;
    }
    items_.push(item);
    // The first sub-item is shown at once, so a toggle that has any has a current one, at index 0.
    if (items_.size() == 1) show(0);
}

// The old sub-item is looked up through index_, so it must leave before index_ changes. It stays
// in items_ for its next turn. On the very first call the lookup finds the new item itself, which
// has no parent yet, and nothing is removed.
void MenuItemToggle::show(size_t index) {
    if (MenuItem* old = selectedItem(); old && old->parent() == this) removeChild(old, false);
    index_ = index;
    MenuItem* item = items_[index_];
    addChild(item);
    // The toggle takes the size of the sub-item shown, so its touch area can change with each
    // step.
    setContentSize(item->contentSize());
    item->setAnchorPoint(Vec2(0.5f, 0.5f));
    item->setPosition(contentSize().width * 0.5f, contentSize().height * 0.5f);
    item->setEnabled(enabled_);
}

void MenuItemToggle::setSelectedIndex(size_t index) {
    if (index >= items_.size()) {
        log("MenuItemToggle: index %zu is out of range (%zu sub-items)", index, items_.size());
        return;
    }
    // Choosing the sub-item already on show does nothing. No choice made here runs the callback;
    // that is left to activate.
    if (index != index_ || !items_[index]->parent()) show(index);
}

void MenuItemToggle::activate() {
    if (!enabled_) return;
    // The step comes before the callback, so a handler reading selectedIndex() gets the new
    // choice. With three sub-items, index 2 wraps to 0.
    if (!items_.empty()) setSelectedIndex((index_ + 1) % items_.size());
    MenuItem::activate();
}

// The base flag is set as well as the sub-item's, because the menu asks the toggle itself whether
// it is selected.
void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = selectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = selectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    // The hidden sub-items are told too, so they match the toggle when their turn comes.
    for (MenuItem* item : items_) item->setEnabled(on);
}

} // namespace eng
