/*
 * Checks ParamEditorLayer, which shows a Parameters set as a scrolling column of text fields. The
 * fixture fills the set before creating the editor, with 41 numbers and 2 texts, and the tests
 * find fields by tag: numbers count up from 1000 and texts from 2000, each in name order. Touches
 * are then sent in window coordinates to tell a drag, which scrolls, from a tap, which opens a
 * field.
 */
#include <gtest/gtest.h>

#include <string>

#include "Model/Parameters.h"
#include "UI/ParamEditorLayer.h"
#include "UiSceneFixture.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"

namespace {

using uitest::UiSceneTest;

TEST(ParamEditorLayoutTest, HeightFitsBothHeadingsAndEveryRowButNeverUndercutsTheWindow) {
    // 32 (n + t + 1) + 38: 20 above the first heading, 32 down to each row after it (the
    // text heading among them), 18 below the last row's middle.
    EXPECT_EQ(960, ParamEditorLayer::layoutHeight(10, 5, 960));     // 32 x 16 + 38 = 550 is less
    EXPECT_EQ(1510, ParamEditorLayer::layoutHeight(40, 5, 960));    // 32 x 46 + 38
    // Without rows the content needs only 32 + 38 = 70, so the window's height is used.
    EXPECT_EQ(1136, ParamEditorLayer::layoutHeight(0, 0, 1136));
}

class ParamEditorLayerTest : public UiSceneTest {
protected:
    // The editor is given this object's address, so it is a member and outlasts the test body.
    Parameters parameters;
    ParamEditorLayer* editor = nullptr;

    void SetUp() override {
        UiSceneTest::SetUp();
        eng::LogCapture quiet;
        // Starting the names at p100 keeps them all three digits long, so that name order is also
        // number order up to p139.
        for (int i = 0; i < 40; ++i) parameters.addFloat(static_cast<float>(i), ("p" + std::to_string(100 + i)).c_str());
        parameters.addFloat(4, "distanceTolerance");
        parameters.addString("alpha", "name");
        // Added after "name" although it sorts before it, which shows that rows follow names and
        // not the order of adding.
        parameters.addString("beta", "code");
        editor = ParamEditorLayer::createWith(&parameters);
        ASSERT_NE(nullptr, editor);
        scene->addChild(editor);
    }

    eng::TextField* field(int tag) const { return editor->getChildByTagAs<eng::TextField>(tag); }
    // A point inside a field, in window coordinates.
    eng::Vec2 inside(eng::TextField* f) const {
        // The box is in the editor's space, so the editor converts it and any scrolling is taken
        // in. Staying 2 from the left edge hits even a narrow field.
        eng::Rect box = f->boundingBox();
        return editor->convertToWorldSpace(eng::Vec2(box.origin.x + 2, box.origin.y + box.size.height / 2));
    }
};

TEST_F(ParamEditorLayerTest, RowsListNumbersThenTextsInNameOrder) {
    EXPECT_EQ(1446, editor->contentSize().height);   // 32 x (41 + 2 + 1) + 38
    ASSERT_EQ(43u, editor->fields().size());
    eng::TextField* first = field(1000);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ("4.000000", first->string());   // "distanceTolerance" sorts before "p100"
    EXPECT_EQ(eng::Vec2(280, 1446 - 20 - 32), first->position());
    EXPECT_EQ(eng::Vec2(0, 0.5f), first->anchorPoint());
    EXPECT_EQ("0.000000", field(1001)->string());
    EXPECT_EQ("39.000000", field(1040)->string());
    // The 41 numbers take tags 1000 to 1040, so the next tag is free.
    EXPECT_EQ(nullptr, field(1041));
    eng::TextField* code = field(2000);
    ASSERT_NE(nullptr, code);
    EXPECT_EQ("beta", code->string());
    EXPECT_EQ("alpha", field(2001)->string());
    // The text heading takes a row of its own between the two lists.
    EXPECT_EQ(first->position().y - 32 * 42, code->position().y);
    EXPECT_EQ(18, field(2001)->position().y);   // the last row: 1446 - 20 - 32 x 44

    int headings = 0;
    bool nameLabel = false;
    for (eng::Node* child : editor->children()) {
        auto* label = dynamic_cast<eng::Label*>(child);
        if (!label) continue;
        if (label->string() == "数值类型数据" || label->string() == "字符类型数据") {
            ++headings;
            EXPECT_EQ(eng::Color3B(255, 0, 0), label->color());
        }
        if (label->string() == "distanceTolerance") {
            nameLabel = true;
            EXPECT_EQ(eng::Vec2(10, first->position().y), label->position());
            EXPECT_EQ(18, label->fontSize());
        }
    }
    EXPECT_EQ(2, headings);
    EXPECT_TRUE(nameLabel);
}

TEST_F(ParamEditorLayerTest, ADragScrollsTheListAndItsReleaseOpensNoField) {
    eng::TextField* third = field(1002);
    eng::Vec2 p = inside(third);
    began(p);
    moved(p + eng::Vec2(0, 40));
    // Both moves are measured from the starting point, so the list ends up 100 higher and not 140.
    moved(p + eng::Vec2(0, 100));
    ended(p + eng::Vec2(0, 100));
    EXPECT_EQ(100, editor->position().y);
    EXPECT_EQ(nullptr, eng::TextField::attachedField());
    moved(p);   // no touch in flight: nothing moves
    EXPECT_EQ(100, editor->position().y);
}

TEST_F(ParamEditorLayerTest, ATapOpensTheTappedFieldAtDoubleSizeUntilItLetsGo) {
    eng::TextField* third = field(1002);
    tap(inside(third));
    EXPECT_TRUE(third->isAttached());
    EXPECT_EQ(2, third->scaleX());
    third->detachKeyboard();
    EXPECT_EQ(1, third->scaleX());

    // A cancelled touch is not a tap, even when it began on a field.
    began(inside(third));
    cancelled(inside(third));
    EXPECT_EQ(nullptr, eng::TextField::attachedField());
    tap(eng::Vec2(600, 5));   // no field there
    EXPECT_EQ(nullptr, eng::TextField::attachedField());
}

TEST_F(ParamEditorLayerTest, TagsAreKeptOncePerTag) {
    editor->addTag(7, "first");
    editor->addTag(7, "second");
    // Adding a tag that exists already changes nothing: the first text stays.
    EXPECT_EQ("first", editor->tags().at(7));
}

} // namespace
