#pragma once
// What the shared widgets need from the station's status bar: the content box that
// station pages are clipped to, and its two answers to the not-enough-gems box. The
// status bar registers itself here while it is on stage; without one (outside the
// station) pages keep their default clip and the gems box offers no shop.

namespace eng {
class Node;
}

class StatusbarLink {
public:
    virtual ~StatusbarLink();   // unregisters

    virtual eng::Node* statusbarNode() = 0;   // pages are shown as its grandchildren
    virtual eng::Node* contentBox() = 0;      // null while it has none
    virtual void showBuyGemUI() = 0;
    virtual void showBuyCancel() = 0;

    static StatusbarLink* current();
    static void setCurrent(StatusbarLink* link);   // null clears
};
