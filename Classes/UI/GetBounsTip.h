#pragma once
// The small modal dialog that lists what a claim has just paid: a title and one line per
// reward above 0 (gems, energy, diamonds, one fragment with its count). The rewards are
// paid before it opens, so closing it only removes it. Opening it saves the progress
// (event kEventSaveProgress).

#include <vector>

#include "engine/scene/Layer.h"

namespace eng {
class Menu;
class MenuItem;
class MenuItemSprite;
class Node;
} // namespace eng

class GetBonusTip : public eng::Layer {
public:
    static constexpr int kShadeZ = -10;
    static constexpr int kBoxZ = 200;
    static constexpr float kBoxWidth = 544;
    static constexpr float kBoxHeight = 430;
    static constexpr float kFirstLineBelowTop = 140;
    static constexpr float kLineSpacing = 50;

    // Inside the station the dialog covers one page (the caller adds it to its page at
    // z 9999), else the window. Null when it cannot be built.
    static GetBonusTip* initLayer(const char* text, bool inStation, int gems, int energy, int diamonds,
                                  int fragmentCount, int fragmentId);

    virtual bool init(const char* text, bool inStation, int gems, int energy, int diamonds, int fragmentCount,
                      int fragmentId);
    virtual void touchClose();

    eng::Node* box() const { return box_; }
    eng::MenuItemSprite* closeButton() const { return closeButton_; }
    eng::MenuItemSprite* okButton() const { return okButton_; }
    // The reward lines shown, top to bottom: each is the icon (or the fragment's name).
    const std::vector<eng::Node*>& lines() const { return lines_; }

private:
    void onButton(eng::MenuItem* item);

    eng::Node* box_ = nullptr;
    eng::MenuItemSprite* closeButton_ = nullptr;
    eng::MenuItemSprite* okButton_ = nullptr;
    std::vector<eng::Node*> lines_;
};
