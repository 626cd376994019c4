#pragma once
// The hangar's reform window: a fighter at the top level becomes the fighter its
// evolution condition names, for gems and fragments. It shows the fighter, an unknown
// icon for what it becomes and the price; reforming spends both, replaces the fighter in
// the player's list, the fighter registry and the save (at level 1), tells the hangar
// ("reform_plain_level" with 1) and announces the reform. The result stays on show until
// the player closes the window. The hangar's buttons are off while it is open.

#include <string>

#include "engine/scene/Layer.h"

namespace eng {
class DigitLabel;
class Label;
class Layer;
class MenuItemSprite;
class Node;
} // namespace eng

class FighterType;
struct FighterInfo;

class PlainReformTip : public eng::Layer {
public:
    static constexpr int kNotEnoughFragTipTag = 999998;

    // Null when the list position has no loaded fighter type (the hangar's buttons are
    // back on then). A fighter that does not reform gets a window that has closed
    // already (isClosed).
    static PlainReformTip* initLayer(int position);

    virtual bool init(int position);
    virtual void touchReform();
    virtual void touchClose();

    bool isClosed() const { return closed_; }
    bool isDone() const { return done_; }
    int gemCost() const { return gemCost_; }
    int fragmentId() const { return fragmentId_; }
    int fragmentCount() const { return fragmentCount_; }
    eng::Node* window() const { return box_; }
    eng::Node* iconLayer() const { return iconLayer_; }
    eng::Label* tipLabel() const { return tipLabel_; }
    eng::Label* reformCaption() const { return reformCaption_; }
    eng::MenuItemSprite* reformButton() const { return reformButton_; }
    eng::MenuItemSprite* closeButton() const { return closeButton_; }
    // The offer's fragment bar text and counts; null after the reform.
    eng::Label* fragmentBarText() const { return fragmentBarText_; }
    eng::DigitLabel* ownedText() const { return ownedText_; }
    eng::DigitLabel* neededText() const { return neededText_; }
    eng::DigitLabel* costText() const { return costText_; }

private:
    void showOffer(const FighterType& type, int level);
    void showResult(const FighterType& type);
    void addFighter(const FighterType& type, int level, float x);
    void onReform(eng::Node*) { touchReform(); }
    void onClose(eng::Node*) { touchClose(); }

    int gemCost_ = 0;
    int fragmentId_ = 0;
    int fragmentCount_ = 0;
    std::string target_;               // the file name of the fighter it becomes
    int position_ = 0;
    FighterInfo* info_ = nullptr;      // the list entry, owned by the save's list
    eng::Node* box_ = nullptr;
    eng::Layer* iconLayer_ = nullptr;
    eng::Label* tipLabel_ = nullptr;
    eng::Label* reformCaption_ = nullptr;
    eng::MenuItemSprite* reformButton_ = nullptr;
    eng::MenuItemSprite* closeButton_ = nullptr;
    eng::Label* fragmentBarText_ = nullptr;
    eng::DigitLabel* ownedText_ = nullptr;
    eng::DigitLabel* neededText_ = nullptr;
    eng::DigitLabel* costText_ = nullptr;
    bool closed_ = false;
    bool done_ = false;
};
