// The drop list above the captain panel, stepped by a running battle: lines pushed at the
// bottom, five rows kept, the idle fade, the kinds of lines, and the clip to its rows.

#include <gtest/gtest.h>

#include <vector>

#include "../Layers/BattleScreenFixture.h"
#include "Layers/CaptainPanel.h"
#include "UI/DropTipList.h"
#include "UI/IconTextNode.h"
#include "UI/LineNode.h"
#include "UI/Text2Node.h"
#include "UI/TextNode.h"
#include "UI/UtilEx.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"

namespace {

using screentest::ScreenTest;

// Notes the clip rectangles the drawing asks for.
class ClipLog : public eng::NullRenderer {
public:
    // Passing the call on keeps the base renderer's scissor state right, which scissorEnabled() is
    // asked for later.
    void setScissor(const eng::Rect& r) override {
        clips.push_back(r);
        eng::NullRenderer::setScissor(r);
    }
    void disableScissor() override {
        ++disabled;
        eng::NullRenderer::disableScissor();
    }
    std::vector<eng::Rect> clips;
    int disabled = 0;
};

class DropTipListTest : public ScreenTest {
protected:
    // The list belongs to the captain panel, so the battle screen is built first. It is then put
    // into play, as the lines move and fade with the running battle.
    void SetUp() override {
        ScreenTest::SetUp();
        build();
        frames(1);
        world->setState(kGsPlay);
        list = layer->getCaptainPanel()->getDropTipList();
        ASSERT_NE(list, nullptr);
    }
    // Stops after 120 frames at the latest, so a list that never comes to rest fails the next
    // check and does not hang the test.
    void settle() {
        for (int i = 0; i < 120 && list->isMoving(); ++i) frames(1);
    }
    // Collects only direct children, in child order; the tests rely on that order when they index
    // the result.
    static std::vector<eng::Label*> labels(eng::Node* line) {
        std::vector<eng::Label*> out;
        for (eng::Node* child : line->children())
            if (auto* l = dynamic_cast<eng::Label*>(child)) out.push_back(l);
        return out;
    }
    DropTipList* list = nullptr;
};

TEST_F(DropTipListTest, FiveRowsOfTheLatestDropsStay) {
    // Five rows of 28 make the height of 140.
    EXPECT_EQ(list->contentSize(), eng::Size(400, 140));
    std::vector<LineNode*> pushed;
    eng::LogCapture log;
    // Six lines are pushed for five rows, one frame apart. The pointers are kept only to compare
    // identity: pushed[0] is the one that has to go, which leaves pushed[1] at the top.
    for (int i = 0; i < 6; ++i) {
        list->pushMineral(10 + i);
        pushed.push_back(list->lines().last());
        frames(1);
    }
    settle();
    ASSERT_EQ(list->lineCount(), 5u);
    EXPECT_EQ(list->lines()[0], pushed[1]) << "the oldest left at the top";
    EXPECT_TRUE(log.containsSubstring("Remove On Drop Tip Line."));
    // The content has moved up one row per push, 6 * 28 = 168, and removing the oldest line does
    // not take that back.
    EXPECT_FLOAT_EQ(list->getContent()->position().y, 6 * 28);
}

TEST_F(DropTipListTest, IdleLinesFadeOneAfterAnotherAndTheNextStartsAtTheBottom) {
    list->pushGem(5);
    list->pushGem(6);
    // Lines hang below the content's origin with their centres in the middle of a row: -14 for the
    // first, then 28 lower at -42.
    EXPECT_FLOAT_EQ(list->lines()[0]->position().y, -14);
    EXPECT_FLOAT_EQ(list->lines()[1]->position().y, -42);
    settle();
    EXPECT_FLOAT_EQ(list->getContent()->position().y, 56);
    // After 2.8 s at rest both lines are still there; 0.8 s later both are gone. The two steps
    // enclose the time of the fade without fixing its exact moment.
    seconds(2.8);
    EXPECT_EQ(list->lineCount(), 2u);
    eng::LogCapture log;
    seconds(0.8);
    EXPECT_EQ(list->lineCount(), 0u);
    EXPECT_TRUE(log.containsSubstring("Remove Faded Line"));
    // The content stays up there; the next line starts at the bottom row and slides down.
    EXPECT_FLOAT_EQ(list->getContent()->position().y, 56);
    list->pushDiamond(1);
    // With the list empty again, the new line takes the first row at -14 and the target falls back
    // to one row, 28. The content therefore travels down from 56 to 28.
    EXPECT_FLOAT_EQ(list->lines()[0]->position().y, -14);
    EXPECT_FLOAT_EQ(list->getTargetY(), 28);
    settle();
    EXPECT_FLOAT_EQ(list->getContent()->position().y, 28);
}

TEST_F(DropTipListTest, EachDropKindHasItsLine) {
    // The order of these calls decides the indices used below: 0 to 2 are icon lines, 3 is the
    // fragment and 4 the article. Five is also the most the list keeps, so none of them is pushed
    // out.
    list->pushDiamond(3);
    list->pushMineral(40);
    list->pushGem(7);
    list->pushFrag(201);
    list->pushArticle(1);
    ASSERT_EQ(list->lineCount(), 5u);
    struct Expected {
        const char* icon;   // null: a text line
        const char* text;
        eng::Color3B color;
    } expected[] = {
        {"img/icons/icon_diamond.png", "+3", eng::Color3B(0, 255, 0)},
        {"img/icons/icon_spar.png", "+40", eng::Color3B(0, 255, 255)},
        {"img/icons/icon_gem.png", "+7", eng::Color3B(255, 255, 0)},
    };
    for (size_t i = 0; i < 3; ++i) {
        // The cast is part of the check, as it fails if the drop was given another kind of line.
        auto* line = dynamic_cast<IconTextNode*>(list->lines()[i]);
        ASSERT_NE(line, nullptr) << i;
        eng::Sprite* icon = nullptr;
        for (eng::Node* child : line->children())
            if (auto* s = dynamic_cast<eng::Sprite*>(child)) icon = s;
        ASSERT_TRUE(icon && icon->texture());
        EXPECT_EQ(icon->texture()->name(), expected[i].icon);
        EXPECT_EQ(icon->position(), eng::Vec2(20, 0));
        EXPECT_FLOAT_EQ(icon->scaleX(), 0.6f);
        ASSERT_EQ(labels(line).size(), 1u);
        EXPECT_EQ(labels(line)[0]->string(), expected[i].text);
        EXPECT_EQ(labels(line)[0]->color(), expected[i].color);
        EXPECT_EQ(labels(line)[0]->position(), eng::Vec2(40, 0));
    }
    auto* frag = dynamic_cast<TextNode*>(list->lines()[3]);
    ASSERT_NE(frag, nullptr);
    // The colour depends on the fragment's code, so it is taken from the same lookup and not
    // written out here.
    EXPECT_EQ(labels(frag)[0]->color(), UtilEx::getFragColor(201));
    EXPECT_EQ(labels(frag)[0]->position(), eng::Vec2(9, 0));
    // In English an article line is its name alone.
    auto* article = dynamic_cast<TextNode*>(list->lines()[4]);
    ASSERT_NE(article, nullptr);
    EXPECT_EQ(labels(article).size(), 1u);
    EXPECT_EQ(labels(article)[0]->color(), eng::Color3B(0, 255, 0));

    eng::LogCapture log;
    // A null line is refused with a log entry and leaves the rows as they were.
    list->push(nullptr);
    EXPECT_EQ(list->lineCount(), 5u);
    EXPECT_TRUE(log.containsSubstring("Null LineNode"));
}

TEST_F(DropTipListTest, InChineseAnArticleLineSaysCollectionFirst) {
    // The table is loaded before the push, because the language in force at that moment decides
    // the kind of line that is made.
    const std::string chinese = packagefiles::resource("Lang/lang.zh");
    gLanguage.load(chinese.data(), static_cast<unsigned>(chinese.size()), kLangZh);
    list->pushArticle(1);
    auto* line = dynamic_cast<Text2Node*>(list->lines().last());
    ASSERT_NE(line, nullptr);
    const auto texts = labels(line);
    // Both texts must exist before they are indexed: first the word for the collection at x 9,
    // then the article's name at x 62.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->string(), gLanguage.getString("collection"));
    EXPECT_EQ(texts[0]->position(), eng::Vec2(9, 0));
    EXPECT_EQ(texts[1]->position(), eng::Vec2(62, 0));
    EXPECT_EQ(texts[1]->color(), eng::Color3B(0, 255, 0));
}

TEST_F(DropTipListTest, LinesAreDrawnOnlyInsideTheFiveRows) {
    ClipLog clip;
    // The logging renderer is local to this test, so the fixture's own one is put back on the last
    // line, before this one goes out of scope.
    d.setRenderer(&clip);
    list->pushGem(1);
    frames(1);
    ASSERT_FALSE(clip.clips.empty());
    const eng::Rect box = list->worldBoundingBox();
    // Other nodes may ask for clips as well, so the list's world box is compared with the last
    // rectangle requested.
    EXPECT_EQ(clip.clips.back(), box);
    EXPECT_FLOAT_EQ(box.size.width, 400);
    EXPECT_FLOAT_EQ(box.size.height, 140);
    EXPECT_GE(clip.disabled, 1);
    // A scissor left on would also cut whatever is drawn after the list.
    EXPECT_FALSE(clip.scissorEnabled()) << "the clip ends with the list";
    d.setRenderer(&renderer);
}

} // namespace
