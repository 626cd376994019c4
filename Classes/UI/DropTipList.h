#pragma once
// The short list of what the player has just collected in a battle, above the captain
// panel: one line per arrived drop, five rows at most, fading after 3 s.

#include "engine/base/Array.h"
#include "engine/scene/Node.h"

class LineNode;

class DropTipList : public eng::Node {
public:
    static DropTipList* create();   // autoreleased

    void push(LineNode* line);
    void pushDiamond(int n);
    void pushMineral(int n);
    void pushGem(int n);
    void pushArticle(int id);
    void pushFrag(int id);
    // The per-frame step (called by the battle world).
    void update(float dt) override;

    size_t lineCount() const { return lines_.size(); }

protected:
    eng::RefArray<LineNode> lines_;
};
