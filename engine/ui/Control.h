#pragma once
// Base of the touch controls (buttons, switches, the game's own): enabled, selected and
// highlighted states, hit tests, and events sent to targets registered per event.
// A control is a layer that takes targeted touches while on stage, at
// kControlTouchPriority unless told otherwise, swallowing the touches it claims.

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/base/Callback.h"
#include "engine/scene/Layer.h"

namespace eng {

// Just after ordinary layers (0): a page that scrolls rows of buttons, without swallowing,
// sees a touch and its end before the row's buttons do, so a button's handler can read
// what the page made of the touch (a tap or a drag). Menus (-128) and anything modal
// stay above every control that keeps this default.
constexpr int kControlTouchPriority = 1;

enum class ControlEvent : unsigned {
    TouchDown = 1u << 0,      // a touch began inside
    DragInside = 1u << 1,     // moved, still inside
    DragOutside = 1u << 2,    // moved, still outside
    DragEnter = 1u << 3,      // moved from outside to inside
    DragExit = 1u << 4,       // moved from inside to outside
    UpInside = 1u << 5,       // ended inside
    UpOutside = 1u << 6,      // ended outside
    Cancel = 1u << 7,         // the system cancelled the touch
    ValueChanged = 1u << 8,   // the control's value changed (a switch, a slider)
};

// A set of events; `ControlEvent::UpInside | ControlEvent::UpOutside`.
class ControlEvents {
public:
    constexpr ControlEvents() = default;
    constexpr ControlEvents(ControlEvent e) : bits_(static_cast<unsigned>(e)) {}
    constexpr explicit ControlEvents(unsigned bits) : bits_(bits) {}
    constexpr bool has(ControlEvent e) const { return (bits_ & static_cast<unsigned>(e)) != 0; }
    constexpr bool any(ControlEvents o) const { return (bits_ & o.bits_) != 0; }
    constexpr unsigned bits() const { return bits_; }
    constexpr ControlEvents operator|(ControlEvents o) const { return ControlEvents(bits_ | o.bits_); }
    constexpr ControlEvents without(ControlEvents o) const { return ControlEvents(bits_ & ~o.bits_); }
    constexpr bool operator==(ControlEvents o) const { return bits_ == o.bits_; }

private:
    unsigned bits_ = 0;
};

constexpr ControlEvents operator|(ControlEvent a, ControlEvent b) { return ControlEvents(a) | ControlEvents(b); }
constexpr ControlEvents kAllControlEvents{0x1ffu};

// The look a control shows; disabled wins over highlighted, highlighted over selected.
enum class ControlState { Normal, Highlighted, Disabled, Selected };

class Control : public Layer {
public:
    using Handler = std::function<void(Control* sender, ControlEvent event)>;

    Control();                  // anchored at its centre, no size, touches on
    ~Control() override;

    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    virtual void setSelected(bool on);
    bool isSelected() const { return selected_; }
    virtual void setHighlighted(bool on);
    bool isHighlighted() const { return highlighted_; }
    ControlState state() const;

    // The touch in this control's own space (origin at its bottom-left corner).
    Vec2 locationFromTouch(const Touch* touch) const;
    // Inside the content box, in this control's own space (so scale and rotation count).
    bool isTouchInside(const Touch* touch) const;
    // Enabled, on stage, and it and every ancestor visible: only then does it take touches.
    bool acceptsTouches() const;

    // Targets per event. Members of the shapes (sender) or (sender, event), where the
    // sender is any pointer the control converts to, or a derived control type it is.
    // Adding a target's member again adds the events to it.
    template <class T, class U, class A>
    void addTarget(T* target, void (U::*member)(A*, ControlEvent), ControlEvents events) {
        static_assert(std::is_base_of<U, T>::value, "the member must belong to the target");
        addEntry(target, selectorKeyOf(member), events,
                 [target, member](Control* c, ControlEvent e) { (target->*member)(senderAs<A>(c), e); });
    }
    template <class T, class U, class A>
    void addTarget(T* target, void (U::*member)(A*), ControlEvents events) {
        static_assert(std::is_base_of<U, T>::value, "the member must belong to the target");
        addEntry(target, selectorKeyOf(member), events,
                 [target, member](Control* c, ControlEvent) { (target->*member)(senderAs<A>(c)); });
    }
    // Removes the member from these events; a member of no events left is forgotten.
    template <class T, class M>
    void removeTarget(T* target, M member, ControlEvents events) {
        removeEntries(target, selectorKeyOf(member), events);
    }
    void removeAllTargets(const void* target);   // every member of the target, every event
    // A free handler; the id removes it again.
    uint64_t addHandler(Handler handler, ControlEvents events);
    void removeHandler(uint64_t id);
    size_t targetCount(ControlEvent event) const;

    // Calls every target of each event in the set, events in bit order, targets in the
    // order they were added. A target removed by an earlier one is not called; one added
    // during the send waits for the next.
    void sendActions(ControlEvents events);

    // Lays the control out again for its current state.
    virtual void needsLayout() {}

    void onExit() override;

protected:
    // Clears any half-done touch; the dispatcher forgets a control leaving the stage.
    virtual void abortTouch() {}

private:
    struct Entry {
        const void* target = nullptr;
        SelectorKey key;
        ControlEvents events;
        Handler fn;
        uint64_t id = 0;
        bool alive = true;
    };

    template <class A>
    static A* senderAs(Control* c) {
        if constexpr (std::is_convertible<Control*, A*>::value) return c;
        else return dynamic_cast<A*>(c);
    }
    void addEntry(const void* target, const SelectorKey& key, ControlEvents events, Handler fn);
    void removeEntries(const void* target, const SelectorKey& key, ControlEvents events);

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    std::vector<std::shared_ptr<Entry>> entries_;
    uint64_t nextId_ = 0;
};

} // namespace eng
