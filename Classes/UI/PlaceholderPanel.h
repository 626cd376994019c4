#pragma once
// What the station shows where a screen is not built yet: a framed note saying so. It
// stands in for a panel of the stand (shown like the other pages) or for a screen that
// opens above the lowered stand (the captain screen, the shop). One at a time per slot.

#include <string>

#include "UI/CropLayer.h"

class PlaceholderPanel : public CropLayer {
public:
    // Slots: 1 to 5 the station panels (StationPanel numbers), then the two doors.
    static constexpr int kCaptainScreenSlot = 6;
    static constexpr int kShopSlot = 7;
    static constexpr int kSlotCount = 8;
    static constexpr int kNoteTag = 7801;

    // Null for a slot outside 1 to 7. The note reads "<name>: not built yet".
    static PlaceholderPanel* create(int slot, const std::string& name);
    // The live one of a slot (from create until it leaves the stage), or null.
    static PlaceholderPanel* getInstance(int slot);

    bool initWith(int slot, const std::string& name);
    void onExit() override;
    ~PlaceholderPanel() override;

    int slot() const { return slot_; }
    const std::string& note() const { return note_; }
    // The doors leave the way the real screens do: they go when the stand goes up.
    void moveOutAnimation();

private:
    void forget();

    int slot_ = 0;
    std::string note_;
};
