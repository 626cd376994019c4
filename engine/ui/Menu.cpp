/*
 * Turns one finger's touch into the press and activation of a menu item, and lays the items out in
 * a row or column. onTouchBegan picks the topmost item under the finger and holds it in tracked_;
 * moves switch its selected look on and off, and the end of the touch activates it if the finger
 * is still on it. stopTracking clears that state on every way out, since a tracked_ left set would
 * make onTouchBegan refuse later touches.
 */
#include "engine/ui/Menu.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/NodeHit.h"

namespace eng {

Menu::Menu() {
    setTouchPriority(kMenuTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

Menu* Menu::create() { return makeAutoreleased<Menu>(); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return create(std::vector<MenuItem*>(items)); }

Menu* Menu::create(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    return menu;
}

// itemAt casts the children to MenuItem without a check and relies on this filter.
void Menu::addChild(Node* child, int z, int tag) {
    if (!dynamic_cast<MenuItem*>(child)) {
        ENG_ASSERT(false, "Menu: only menu items can be added to a menu");
        return;
    }
    Layer::addChild(child, z, tag);
}

void Menu::alignItemsVertically(float padding) {
    const RefArray<Node>& items = children();
    if (items.empty()) return;
    // Starting at minus one padding cancels the extra one the loop adds. Three items 20 high with
    // padding 5 make 70, so their centres land at 25, 0 and -25. Hidden items take up room too.
    float height = -padding;
    for (Node* n : items) height += n->contentSize().height * n->scaleY() + padding;
    float y = height * 0.5f;
    for (Node* n : items) {
        float h = n->contentSize().height * n->scaleY();
        n->setPosition(0, y - h * 0.5f);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    const RefArray<Node>& items = children();
    if (items.empty()) return;
    float width = -padding;
    for (Node* n : items) width += n->contentSize().width * n->scaleX() + padding;
    float x = -width * 0.5f;
    // Widths 40 and 60 with padding 5 span 105, from -52.5, which puts the centres at -32.5 and
    // 22.5. This counts on the items' centre anchor.
    for (Node* n : items) {
        float w = n->contentSize().width * n->scaleX();
        n->setPosition(x + w * 0.5f, 0);
        x += w + padding;
    }
}

MenuItem* Menu::itemAt(Vec2 world) const {
    const RefArray<Node>& items = children();
    // Last drawn is on top.
    for (auto it = items.raw().rbegin(); it != items.raw().rend(); ++it) {
        auto* item = static_cast<MenuItem*>(*it);
        if (item->isVisible() && item->isEnabled() && nodeContainsWorldPoint(item, world)) return item;
    }
    return nullptr;
}

// The item may have been removed, hidden or disabled since the press. tracked_ keeps it alive, so
// its parent can still be checked.
bool Menu::onTrackedItem(Vec2 world) const {
    MenuItem* item = tracked_.get();
    return item && item->parent() == this && item->isVisible() && item->isEnabled() &&
           nodeContainsWorldPoint(item, world);
}

void Menu::stopTracking() {
    if (tracked_ && tracked_->isSelected()) tracked_->unselected();
    tracked_.reset();
    touchId_ = -1;
}

bool Menu::onTouchBegan(Touch* touch) {
    // One finger at a time: a second one neither steals nor doubles the press.
    if (tracked_ || !enabled_ || !isNodeShown(this)) return false;
    MenuItem* item = itemAt(touch->location());
    if (!item) return false;
    tracked_ = item;
    touchId_ = touch->id();
    item->selected();
    return true;
}

// Just the item the touch began on reacts: sliding onto a neighbour does not select it, while
// sliding back selects the first one again.
void Menu::onTouchMoved(Touch* touch) {
    if (!tracked_ || touch->id() != touchId_) return;
    bool on = enabled_ && onTrackedItem(touch->location());
    if (on && !tracked_->isSelected()) tracked_->selected();
    else if (!on && tracked_->isSelected()) tracked_->unselected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracked_ || touch->id() != touchId_) return;
    // The callback may remove this menu, its window or the item: hold both for the call.
    Retained<Menu> keepMenu(this);
    Retained<MenuItem> item = tracked_;
    // Decided before stopTracking, which empties tracked_. The item is then unselected and the
    // menu ready for a new touch by the time the callback runs.
    bool fire = enabled_ && onTrackedItem(touch->location());
    stopTracking();
    if (fire) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (!tracked_ || touch->id() != touchId_) return;
    stopTracking();
}

void Menu::onExit() {
    // The dispatcher forgets this menu now, so the touch in flight will never end here.
    stopTracking();
    Layer::onExit();
}

} // namespace eng
