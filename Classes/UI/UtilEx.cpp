/*
 * Gives the screens stateless helpers for label outlines, colours, names, numbers and the
 * lack-of-gems message. The colour lookups differ in what they accept, but all reduce it to a
 * rarity and end in rarityColor, so a shade is changed in one table. Fighter names join a language
 * text with number2Roman. The gem message resolves its text's escapes, then chooses its callbacks
 * by whether a status bar exists.
 */
#include "UI/UtilEx.h"

#include <cmath>
#include <cstdio>

#include "Language/Language.h"
#include "UI/NormalTip.h"
#include "UI/StatusbarLink.h"
#include "Utils/ConvertEscape.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"

namespace {

const eng::Color3B kRarityColors[] = {
    {255, 255, 255},   // none
    {0, 255, 255},
    {255, 0, 255},
    {0, 255, 0},
    {255, 255, 0},
};

eng::Color3B rarityColor(int rarity) {
    // Values outside 1 to 4 fall back to entry 0, which also keeps the index inside the table.
    return rarity >= 1 && rarity <= 4 ? kRarityColors[rarity] : kRarityColors[0];
}

constexpr int kStrokeCopies = 12;

} // namespace

// Draws the label itself twelve times, in the outline colour and shifted around a circle, into a
// texture that then becomes its child. The label's position, colour and visibility are borrowed
// for this and must be put back before returning.
void UtilEx::createStroke(eng::Label* label, float width, eng::Color3B color) {
    if (!label) return;
    // Removed before anything can fail, so without a new texture the label is left with no outline
    // rather than an outdated one.
    label->removeChildByTag(kStrokeTag);
    const eng::Size s = label->contentSize();
    // The text may shift by the width to either side, hence twice the width: a 40 x 20 label with
    // width 2 needs 44 x 24.
    eng::RenderTexture* target = eng::RenderTexture::create(static_cast<int>(s.width + 2 * width),
                                                            static_cast<int>(s.height + 2 * width));
    if (!target) return;

    const eng::Vec2 position = label->position();
    const eng::Color3B ownColor = label->color();
    const bool visible = label->isVisible();
    label->setColor(color);
    // A hidden label would leave the texture empty, so it is shown while being drawn.
    label->setVisible(true);
    const eng::Vec2 anchor = label->anchorPoint();
    // Where the anchor must lie for the text to sit centred in the texture: for the 40 x 20 label
    // with a middle anchor and width 2, (22, 12). Copy 0 is then drawn at (22, 14) and copy 3 at
    // (24, 12).
    const eng::Vec2 base(s.width * anchor.x + width, s.height * anchor.y + width);
    target->beginWithClear(eng::Color4F(0, 0, 0, 0));
    for (int i = 0; i < kStrokeCopies; ++i) {
        const float a = eng::degToRad(30.0f * i);
        label->setPosition(base.x + std::sin(a) * width, base.y + std::cos(a) * width);
        target->visitInto(label);
    }
    target->end();
    label->setPosition(position);
    label->setColor(ownColor);
    label->setVisible(visible);

    target->setPosition(s.width / 2 - 0.5f, s.height / 2 - 0.5f);
    label->addChild(target, kStrokeZ, kStrokeTag);
}

// Takes the largest value that still fits, again and again: 1994 gives M, CM, XC, IV. The pairs
// must stay in falling order with the subtractive ones included, or 4 would come out as IIII. From
// 4000 on, M simply repeats.
std::string UtilEx::number2Roman(int n) {
    static const struct {
        int value;
        const char* letters;
    } kPairs[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"}, {90, "XC"}, {50, "L"},
                  {40, "XL"},  {10, "X"},   {9, "IX"},  {5, "V"},    {4, "IV"},  {1, "I"}};
    std::string out;
    for (const auto& p : kPairs) {
        while (n >= p.value) {
            out += p.letters;
            n -= p.value;
        }
    }
    return out;
}

// The tests rely on their rising order: 250 fails the first and passes the second, giving rarity
// 2. Ids below 100 share the first band, and 500 or more gives white.
eng::Color3B UtilEx::getFragColor(int fragmentId) {
    if (fragmentId < 200) return rarityColor(1);
    if (fragmentId < 300) return rarityColor(2);
    if (fragmentId < 400) return rarityColor(3);
    if (fragmentId < 500) return rarityColor(4);
    return rarityColor(0);
}

eng::Color3B UtilEx::getFragColor(const char* rarity) {
    if (!rarity) return rarityColor(0);
    const std::string r = rarity;
    for (int i = 1; i <= 4; ++i)
        if (r == "frag" + std::to_string(i)) return rarityColor(i);
    return rarityColor(0);
}

eng::Color3B UtilEx::getFighterColor(int rank) {
    switch (rank) {
    case 1: return rarityColor(1);
    case 2:
    case 3: return rarityColor(2);
    case 4: return rarityColor(3);
    case 5: return rarityColor(4);
    default: return rarityColor(0);
    }
}

// Id 7 at level 4 looks up "fighter_name_7" and appends "-IV"; a level below 1 leaves the bare
// name.
std::string UtilEx::getFighterName(int fighterId, int level) {
    char key[32];
    std::snprintf(key, sizeof key, "fighter_name_%d", fighterId);
    std::string name = gLanguage.getString(key);
    if (level >= 1) name += "-" + number2Roman(level);
    return name;
}

void UtilEx::showNotEnoughGemTip() {
    eng::Scene* scene = eng::Director::instance().runningScene();
    if (!scene) {
        eng::log("showNotEnoughGemTip: no running scene");
        return;
    }
    const LangString* raw = gLanguage["not_enough_gem_tip"];
    std::string text;
    // A missing text is only logged, and the message box is still requested with an empty one.
    if (raw) convertEscape(raw->text(), raw->length(), text);
    else eng::log("showNotEnoughGemTip: no text \"not_enough_gem_tip\"");

    NormalTip* tip = nullptr;
    if (StatusbarLink::current()) {
        // The status bar is looked up again at the tap: it may have gone in between.
        tip = NormalTip::initLayer(
            text.c_str(), false,
            eng::Callback<>([] {
                if (StatusbarLink* s = StatusbarLink::current()) s->showBuyGemUI();
            }),
            eng::Callback<>([] {
                if (StatusbarLink* s = StatusbarLink::current()) s->showBuyCancel();
            }));
    } else {
        tip = NormalTip::initLayer(text.c_str(), false, eng::Callback<>(), eng::Callback<>());
    }
    if (tip) scene->addChild(tip, kNotEnoughGemTipZ, kNotEnoughGemTipTag);
}

int UtilEx::countStr(const std::string& text, const std::string& pattern) {
    // Without this an empty pattern would match at every position, giving 4 for "abc".
    if (pattern.empty()) return 0;
    int count = 0;
    // Moving on by one character, not by the pattern's length, finds overlaps: "aa" occurs twice
    // in "aaa".
    for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + 1)) ++count;
    return count;
}

std::string UtilEx::addCommaToNumber(const std::string& text) {
    size_t start = 0;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) start = 1;
    const size_t point = text.rfind('.');
    const size_t end = point == std::string::npos || point < start ? text.size() : point;
    std::string out = text.substr(0, start);
    const std::string digits = text.substr(start, end - start);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: "-1234567.89" has seven
        // digits, so commas precede the second and fifth, giving "-1,234,567.89". The test on i
        // keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    out += text.substr(end);
    return out;
}
