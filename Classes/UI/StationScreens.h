#pragma once
// The station's screens around the hub: the hangar, collection, achievements and options
// panels of the stand, and the captain screen and the shop that open above the lowered
// stand. The status bar and the mini loading bar reach them through here only.

#include <vector>

namespace eng {
class Node;
}

class StationScreens {
public:
    // --- Panels of the stand, by StationPanel number (2, the galaxy map, is not here) ---

    // A new panel (autoreleased), or null for a number this does not provide.
    static eng::Node* createPanel(int panel);
    static bool isPanelOpen(int panel);
    // Takes the open one of that number off the stand.
    static void removePanel(int panel);
    // The open ones that hide while the stand is down (collection, achievements, options,
    // the hangar's fragment list), appended.
    static void panelsHiddenWhileDown(std::vector<eng::Node*>& out);

    // --- The hangar, for the station guide ---

    // Its upgrade button, fragment-collection button and fighter menu.
    static void setHangarGuideControlsEnabled(bool enabled);
    // Its fragment-collection button, or null (hangar closed, or no such button).
    static eng::Node* hangarCollectionButton();
    static void showHangarTatterCollection();

    // --- The doors above the stand ---

    static bool captainScreenExists();
    static eng::Node* createCaptainScreen();   // autoreleased
    static void captainScreenMoveOut();        // when it exists
    static bool shopExists();
    static eng::Node* createShop();            // autoreleased; add it, then show a page
    static void shopShowPage(bool gemPage);    // when it exists
    static void shopMoveOut();                 // when it exists
};
