#pragma once
// Another layout of the captain panel and the build bar, with fixed placeholder values,
// built complete but shown by nothing in the game: the portrait raises the captain box to
// its three skill buttons and lowers it again.

#include "engine/base/Array.h"
#include "engine/scene/Layer.h"

namespace eng {
class DigitLabel;
class MenuItemSprite;
class Node;
class Sprite;
} // namespace eng

class BattleUI : public eng::Layer {
public:
    static constexpr float kBoxDownY = -263, kBoxUpY = -55, kBoxX = -4;

    static BattleUI* initLayer();   // autoreleased; null when it cannot be built
    bool init();

    virtual void touchCaptainHead();
    virtual void touchSkillButton(eng::Node* node);
    virtual void captainHeadMoveToUp();
    virtual void captainHeadMoveToNormal();

    void onExit() override;

    eng::Node* getCaptainBox() const { return captainBox_; }
    eng::MenuItemSprite* getPortrait() const { return portrait_; }
    eng::MenuItemSprite* getSkill(int i) const { return i >= 1 && i <= 3 ? skills_[i - 1] : nullptr; }
    const eng::RefArray<eng::Sprite>& getSegments() const { return segments_; }

private:
    eng::Node* captainBox_ = nullptr;
    eng::DigitLabel* counter_ = nullptr;
    eng::MenuItemSprite* portrait_ = nullptr;
    eng::MenuItemSprite* skills_[3] = {};
    eng::RefArray<eng::Sprite> segments_{10};
};
