#pragma once
// The items a Menu holds: a base that knows enabled and selected and calls back with
// itself when activated; an item of arbitrary nodes per state (a colour layer makes a
// full-screen shade); one of image files; one around a label; and a toggle that cycles
// through sub-items.

#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Callback.h"
#include "engine/scene/Node.h"

namespace eng {

// Items are anchored at their centre.
class MenuItem : public Node {
public:
    using Handler = Callback<MenuItem*>;

    MenuItem();
    static MenuItem* create();
    static MenuItem* create(Handler handler);

    // Any member taking a pointer the item converts to (Object*, Node*, MenuItem*) or a
    // more derived item type the sender really is.
    template <class T, class U, class A>
    void setCallback(T* target, void (U::*member)(A*)) {
        static_assert(std::is_base_of<U, T>::value, "the member must belong to the target");
        handler_ = Handler(
            [target, member](MenuItem* item) {
                if constexpr (std::is_convertible<MenuItem*, A*>::value) (target->*member)(item);
                else (target->*member)(dynamic_cast<A*>(item));
            },
            asObject(target));
    }
    void setCallback(Handler handler) { handler_ = std::move(handler); }
    bool hasCallback() const { return static_cast<bool>(handler_); }

    // Calls back when enabled. The menu calls it when a tap ends on the item.
    virtual void activate();
    // The pressed look; the menu sets it while a finger is on the item.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    // The content box in the parent's (the menu's) space.
    Rect rect() const { return boundingBox(); }

protected:
    Handler handler_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Shows one of three nodes: normal, selected (pressed) and disabled. Missing selected or
// disabled nodes fall back to the normal one. The item takes the normal node's size;
// the nodes sit with their bottom-left corner at the item's origin.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected = nullptr, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Handler handler);
    template <class T, class U, class A>
    static MenuItemSprite* create(Node* normal, Node* selected, T* target, void (U::*member)(A*)) {
        MenuItemSprite* item = create(normal, selected, nullptr);
        if (item) item->setCallback(target, member);
        return item;
    }

    // Replacing a node at run time keeps the item's state.
    void setNormalImage(Node* node);
    void setSelectedImage(Node* node);
    void setDisabledImage(Node* node);
    Node* normalImage() const { return normal_; }
    Node* selectedImage() const { return selectedNode_; }
    Node* disabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

private:
    void replace(Node*& slot, Node* node);
    void updateLook();

    Node* normal_ = nullptr;       // children: the item owns them through its tree
    Node* selectedNode_ = nullptr;
    Node* disabled_ = nullptr;
};

// Images from files (the texture cache's placeholder when a file is missing). An empty
// name means no image for that state.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected = std::string(),
                                 const std::string& disabled = std::string(), Handler handler = nullptr);
    template <class T, class U, class A>
    static MenuItemImage* create(const std::string& normal, const std::string& selected, T* target,
                                 void (U::*member)(A*)) {
        MenuItemImage* item = create(normal, selected);
        item->setCallback(target, member);
        return item;
    }
};

// Wraps a label (any node): it grows while pressed and greys out while disabled.
class MenuItemLabel : public MenuItem {
public:
    static constexpr float kPressedScale = 1.2f;
    static MenuItemLabel* create(Node* label, Handler handler = nullptr);   // null (logged) for null

    void setLabel(Node* label);
    Node* label() const { return label_; }
    // Takes the label's size again after its text changed.
    void fitToLabel();
    void setDisabledColor(Color3B c);
    Color3B disabledColor() const { return disabledColor_; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

private:
    Node* label_ = nullptr;
    float restScale_ = 1;
    Color3B enabledColor_;
    Color3B disabledColor_{126, 126, 126};
};

// Cycles through its sub-items on each activation, then calls back; only the current
// sub-item is shown.
class MenuItemToggle : public MenuItem {
public:
    static MenuItemToggle* create(std::initializer_list<MenuItem*> items, Handler handler = nullptr);
    static MenuItemToggle* create(const std::vector<MenuItem*>& items, Handler handler = nullptr);

    void addSubItem(MenuItem* item);
    const RefArray<MenuItem>& subItems() const { return items_; }
    void setSelectedIndex(size_t index);     // out of range is logged and ignored
    size_t selectedIndex() const { return index_; }
    MenuItem* selectedItem() const { return items_.empty() ? nullptr : items_[index_]; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

private:
    void show(size_t index);

    RefArray<MenuItem> items_;   // the current one is also the only child
    size_t index_ = 0;
};

} // namespace eng
