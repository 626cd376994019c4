#pragma once
// The short list of what the player has just collected in a battle, above the captain
// panel: one line per arrived drop at the bottom, older lines pushed up, five rows at
// most (the list clips what lies outside them); after 3 s without a new line the lines
// fade out one after another. The battle world steps it once per frame.

#include "engine/base/Array.h"
#include "engine/scene/Node.h"

class LineNode;

class DropTipList : public eng::Node {
public:
    static constexpr float kLineWidth = 400;
    static constexpr float kLineHeight = 28;
    static constexpr int kMaxRows = 5;
    static constexpr float kIdleFade = 3;     // seconds without a push
    static constexpr float kFadeTime = 0.4f;
    static constexpr float kFadeStagger = 0.1f;

    static DropTipList* create();   // autoreleased
    bool init();

    // Appends a line at the bottom; a null line is refused (logged).
    void push(LineNode* line);
    void pushDiamond(int n);
    void pushMineral(int n);
    void pushGem(int n);
    void pushArticle(int id);
    void pushFrag(int id);
    // Scrolls the lines towards their place, drops those past the top, starts the idle fade.
    void update(float dt) override;
    // The lines are drawn only inside the list's own rectangle.
    void visit(eng::VisitContext& ctx) override;

    size_t lineCount() const { return lines_.size(); }
    const eng::RefArray<LineNode>& lines() const { return lines_; }
    eng::Node* getContent() const { return content_; }
    float getTargetY() const { return targetY_; }
    bool isMoving() const { return moving_; }

protected:
    eng::RefArray<LineNode> lines_;   // oldest first
    eng::Node* content_ = nullptr;    // a child; holds the lines and scrolls
    float targetY_ = 0;
    bool moving_ = false;
    float idle_ = 0;
};
