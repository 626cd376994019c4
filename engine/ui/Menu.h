#pragma once
// A layer of menu items that turns taps into item activations. It registers at
// kMenuTouchPriority unless told otherwise and swallows the touches it takes: a touch
// is taken only when it begins on an enabled, visible item, which then shows selected
// while the finger is on it and is activated when the touch ends on it.

#include <initializer_list>
#include <vector>

#include "engine/scene/Layer.h"

namespace eng {

class MenuItem;

class Menu : public Layer {
public:
    static constexpr float kDefaultPadding = 5;

    Menu();                               // at the origin, the size of the window
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* create(const std::vector<MenuItem*>& items);

    // Only menu items may be children.
    void addChild(Node* child, int z, int tag) override;
    using Node::addChild;

    // A disabled menu takes no touches; one disabled mid-touch activates nothing.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Lines the items up through the menu's origin, in the order they were added.
    void alignItemsVertically(float padding = kDefaultPadding);
    void alignItemsHorizontally(float padding = kDefaultPadding);

    // The item a touch is on now, null when none (or between touches).
    MenuItem* trackedItem() const { return tracked_.get(); }

    void onExit() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

private:
    // The topmost enabled, visible item under the point.
    MenuItem* itemAt(Vec2 world) const;
    bool onTrackedItem(Vec2 world) const;
    void stopTracking();

    bool enabled_ = true;
    Retained<MenuItem> tracked_;          // the item the current touch began on
    int touchId_ = -1;
};

} // namespace eng
