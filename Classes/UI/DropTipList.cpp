/*
 * Stacks lines downwards inside a content node and scrolls that node upwards, so push places a
 * line once and the scroll does the rest. push sets the target and update eases towards it; only
 * after the scroll has settled does idle time count and the fade run. Lines leave from the front
 * of the array, either scrolled past the top or fully faded. visit narrows the renderer's scissor
 * while drawing and then puts back the state it found.
 */
#include "UI/DropTipList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Game/BattleAssert.h"
#include "GameObject/CollectionType.h"
#include "Language/Language.h"
#include "Model/FragmentManager.h"
#include "Model/MainInterfaceManager.h"
#include "UI/IconTextNode.h"
#include "UI/LangText.h"
#include "UI/LineNode.h"
#include "UI/Text2Node.h"
#include "UI/TextNode.h"
#include "UI/UtilEx.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace {

constexpr const char* kSource = "jni/../../Classes/UI/DropTipList";
constexpr float kSnapDistance = 6;
constexpr float kScrollShare = 0.24f;       // of the distance left, per frame
constexpr float kFadeStarted = -31536000;   // a year: the idle fade is started only once
const eng::Color3B kGreen(0, 255, 0);
const eng::Color3B kCyan(0, 255, 255);
const eng::Color3B kYellow(255, 255, 0);
const eng::Color3B kWhite(255, 255, 255);

// The longest int takes 11 characters, so with the plus sign and the terminator 13 of the 24 bytes
// are enough.
std::string plus(int n) {
    char text[24];
    std::snprintf(text, sizeof text, "+%d", n);
    return text;
}

} // namespace

DropTipList* DropTipList::create() {
    auto* list = new DropTipList();
    list->init();
    list->autorelease();
    return list;
}

bool DropTipList::init() {
    const eng::Size size(kLineWidth, kLineHeight * kMaxRows);
    setContentSize(size);
    content_ = eng::Node::create();
    content_->setContentSize(size);
    content_->setAnchorPoint(eng::Vec2(0, 0));
    content_->setPosition(0, 0);
    addChild(content_);
    return true;
}

void DropTipList::push(LineNode* line) {
    BATTLE_ASSERT(kSource, line, "Null LineNode");
    if (!line) return;
    // Line and target move by the same step, so the newest line always comes to rest at y 14, the
    // middle of the bottom row. The first line gets -14 and target 28; the second gets -42 and
    // target 56, which lifts the first to 42.
    if (LineNode* last = lines_.last()) {
        line->setPositionY(last->position().y - kLineHeight);
        targetY_ += kLineHeight;
    } else {
        line->setPositionY(kLineHeight * 0.5f - kLineHeight);
        targetY_ = kLineHeight;
    }
    moving_ = true;
    content_->addChild(line);
    lines_.push(line);
}

void DropTipList::pushDiamond(int n) { push(IconTextNode::create("img/icons/icon_diamond.png", plus(n), &kGreen, eng::Size())); }

void DropTipList::pushMineral(int n) { push(IconTextNode::create("img/icons/icon_spar.png", plus(n), &kCyan, eng::Size())); }

void DropTipList::pushGem(int n) { push(IconTextNode::create("img/icons/icon_gem.png", plus(n), &kYellow, eng::Size())); }

void DropTipList::pushArticle(int id) {
    const CollectionType* set = gMainInterfaceManager.findArticleCollection(id);
    // An unknown id gives an empty name, and a line is still pushed.
    const std::string name = set ? langText(set->getName().c_str()) : std::string();
    if (gLanguage.getLanCode() == kLangZh)
        push(Text2Node::create(langText("collection"), &kWhite, name, &kGreen, eng::Size()));
    else
        push(TextNode::create(name, &kGreen, eng::Size()));
}

void DropTipList::pushFrag(int id) {
    const eng::Color3B color = UtilEx::getFragColor(id);
    push(TextNode::create(FragmentManager::getFragName(id), &color, eng::Size()));
}

void DropTipList::update(float dt) {
    const float height = contentSize().height;
    if (moving_) {
        float y = content_->position().y;
        // The step is per frame and does not use dt. From 28 away the distance shrinks to 21.3,
        // 16.2, 12.3, 9.3, 7.1 and 5.4, so the sixth frame snaps to the target and restarts the
        // idle time.
        y += (targetY_ - y) * kScrollShare;
        if (std::fabs(targetY_ - y) <= kSnapDistance) {
            y = targetY_;
            moving_ = false;
            idle_ = 0;
        }
        content_->setPositionY(y);
        if (lines_.size() >= static_cast<size_t>(kMaxRows)) {
            while (LineNode* oldest = lines_.size() ? lines_[0] : nullptr) {
                // A line goes once its position reaches the top edge at 140. The sixth push makes
                // the target 168, which carries the first line from -14 to 154.
                if (content_->position().y + oldest->position().y < height) break;
                eng::log("Remove On Drop Tip Line.");
                oldest->removeFromParent();
                lines_.removeAt(0);
            }
        }
        return;
    }
    idle_ += dt;
    if (idle_ >= kIdleFade && lines_.size() > 0) {
        for (size_t i = 0; i < lines_.size(); ++i) lines_[i]->startFade(0, kFadeTime, kFadeStagger * i);
        // A float of this size moves in steps of 2, so adding a frame's dt leaves it unchanged.
        // The next scroll that settles sets it to 0 and arms the fade again.
        idle_ = kFadeStarted;
    }
    while (LineNode* oldest = lines_.size() ? lines_[0] : nullptr) {
        // The oldest line has the shortest fade delay, so the check can stop at the first line
        // that still shows.
        if (oldest->getTotalOpacity() != 0) break;
        eng::log("Remove Faded Line");
        oldest->removeFromParent();
        lines_.removeAt(0);
    }
}

void DropTipList::visit(eng::VisitContext& ctx) {
    eng::Renderer* renderer = ctx.renderer;
    if (!renderer || !isVisible()) {
        eng::Node::visit(ctx);
        return;
    }
    const bool wasOn = renderer->scissorEnabled();
    const eng::Rect outer = renderer->scissorRect();
    eng::Rect box = worldBoundingBox();
    if (wasOn) {
        // Inside another clip: only where both let through.
        const float x0 = std::max(box.minX(), outer.minX()), y0 = std::max(box.minY(), outer.minY());
        const float x1 = std::min(box.maxX(), outer.maxX()), y1 = std::min(box.maxY(), outer.maxY());
        // The floor at zero covers rectangles that do not meet: a list ending at x 400 in a clip
        // starting at 500 would otherwise be -100 wide.
        box = eng::Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }
    renderer->setScissor(box);
    eng::Node::visit(ctx);
    if (wasOn) renderer->setScissor(outer);
    else renderer->disableScissor();
}
