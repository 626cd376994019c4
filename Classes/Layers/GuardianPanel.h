#pragma once
// A column of the battle map's guardian types and an ore entry, for choosing what to place
// on the guardian grid; built complete but shown by nothing in the game.

#include "engine/scene/Node.h"

namespace eng {
class Menu;
class MenuItem;
} // namespace eng

class FighterType;

class GuardianPanel : public eng::Node {
public:
    static constexpr int kOreTag = 100;

    static GuardianPanel* create();   // autoreleased, empty until initGuards
    void initGuards();
    void onMenuTouched(eng::MenuItem* item);

    eng::Menu* getMenu() const { return menu_; }
    eng::MenuItem* getSelected() const { return selected_; }
    FighterType* getChosenType() const { return chosen_; }   // null for the ore

private:
    eng::Menu* menu_ = nullptr;
    eng::MenuItem* selected_ = nullptr;
    FighterType* chosen_ = nullptr;
};
