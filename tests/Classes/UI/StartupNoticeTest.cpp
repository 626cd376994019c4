/*
 * Tests the notices posted at start-up, from the posted key to the message box on the scene.
 * Posted texts wait until a scene runs, are joined in one box and stay pending until the player
 * answers. If the scene is replaced first, the next scene shows them again, but a transition does
 * not. The last test measures the real save texts in both languages against the height of the box.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Model/PackageFiles.h"
#include "Language/Language.h"
#include "UI/NormalTip.h"
#include "UI/StartupNotice.h"
#include "UiSceneFixture.h"
#include "engine/app/Transition.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"

namespace {

// The text label of a message box.
eng::Label* textOf(NormalTip* tip) {
    // A box can hold other labels, so the message is recognised by its z-order as well as by its
    // type.
    for (eng::Node* child : tip->window()->children())
        if (auto* label = dynamic_cast<eng::Label*>(child)) {
            if (label->zOrder() == NormalTip::kTextZ) return label;
        }
    return nullptr;
}

// The message boxes on a scene.
std::vector<NormalTip*> boxesOn(eng::Scene* scene) {
    // Only direct children count, so a transition is not credited with the boxes of the scenes it
    // shows.
    std::vector<NormalTip*> out;
    for (eng::Node* child : scene->children())
        if (auto* tip = dynamic_cast<NormalTip*>(child)) out.push_back(tip);
    return out;
}

class StartupNoticeTest : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        StartupNotice::reset();   // the notice's own object exists before the count starts
        UiSceneTest::SetUp();
        gLanguage.setString("first", 5, "Something happened.", 19);
        // The length 29 counts the backslash and the n as two characters. The text shown later has
        // a real line break there.
        gLanguage.setString("second", 6, "It is kept as %s.\\nSee there.", 29);
    }
    void TearDown() override {
        // Drops whatever a test left unanswered, so that no text waits for the next test's scene.
        StartupNotice::reset();
        UiSceneTest::TearDown();
    }

    // The replacement takes effect in the main loop, so one frame has to run before the new scene
    // is the running one.
    eng::Scene* changeScene() {
        eng::Scene* next = eng::Scene::create();
        d.replaceScene(next);
        frames(1);
        EXPECT_EQ(next, d.runningScene());
        return next;
    }
};

TEST_F(StartupNoticeTest, TheTextsWaitForARunningSceneAndShowInOneBoxUntilAnswered) {
    // Takes away the scene set up by the fixture, so that the posts find nothing to show on.
    d.end();
    StartupNotice::post("first");
    StartupNotice::post("second", "VD2.dat.unusable-1");
    frames(3);   // nothing runs: the texts wait
    EXPECT_TRUE(StartupNotice::pending());
    EXPECT_EQ(nullptr, StartupNotice::shownTip());

    eng::Scene* first = eng::Scene::create();
    d.runWithScene(first);
    frames(2);
    std::vector<NormalTip*> boxes = boxesOn(first);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(boxes[0], StartupNotice::shownTip());
    EXPECT_EQ(StartupNotice::kZOrder, boxes[0]->zOrder());
    eng::Label* text = textOf(boxes[0]);
    ASSERT_NE(nullptr, text);
    // The two texts keep the order of posting, with a line break between them, and the argument of
    // the second post replaces its %s.
    EXPECT_EQ("Something happened.\nIt is kept as VD2.dat.unusable-1.\nSee there.", text->string());

    frames(30);
    EXPECT_EQ(1u, boxesOn(first).size()) << "one box, shown once";
    boxes[0]->touchOK();
    frames(2);
    EXPECT_TRUE(boxesOn(first).empty());
    EXPECT_FALSE(StartupNotice::pending());
    EXPECT_TRUE(boxesOn(changeScene()).empty()) << "an answered notice does not come back";
}

TEST_F(StartupNoticeTest, ASceneThatGoesBeforeTheAnswerHandsTheBoxToTheNextOneButATransitionGetsNone) {
    StartupNotice::post("first");
    frames(1);
    ASSERT_EQ(1u, boxesOn(scene).size());

    eng::Scene* next = eng::Scene::create();
    // The fade lasts 0.5 s, about 15 frames. The checks after 3 frames fall inside it, and the 20
    // further frames run past its end.
    d.replaceScene(eng::TransitionFade::create(0.5f, next));
    frames(3);
    auto* fade = dynamic_cast<eng::Transition*>(d.runningScene());
    ASSERT_NE(nullptr, fade);
    EXPECT_TRUE(boxesOn(fade).empty());
    EXPECT_TRUE(boxesOn(next).empty()) << "not while the transition runs";
    EXPECT_EQ(1u, boxesOn(scene).size()) << "the scene that goes shows it until it is gone";
    frames(20);
    ASSERT_EQ(next, d.runningScene());
    ASSERT_EQ(1u, boxesOn(next).size());
    EXPECT_EQ("Something happened.", textOf(boxesOn(next)[0])->string());

    EXPECT_TRUE(backKey());   // the back key answers it too
    frames(2);
    EXPECT_FALSE(StartupNotice::pending());
    EXPECT_TRUE(boxesOn(next).empty());
}

// The box holds 470 x 100 of text at size 28 and cuts off the rest.
TEST_F(StartupNoticeTest, EverySaveNoticeFitsTheBoxInBothLanguages) {
    // Each pair is posted as one notice: what happened, then where the old file was kept. The last
    // entry has no second text and is shown alone.
    const char* const keys[][2] = {
        {"save_restored", "save_kept_as"}, {"save_copied", "save_kept_as"}, {"save_recreated", "save_kept_as"},
        {"save_not_kept", "save_kept_as"}, {"save_restored", nullptr},
    };
    for (const char* code : {"en", "zh"}) {
        std::string file = packagefiles::resource(std::string("Lang/lang.") + code);
        ASSERT_FALSE(file.empty());
        gLanguage.load(file.c_str(), static_cast<unsigned>(file.size()), code[0] == 'e' ? kLangEn : kLangZh);
        for (const auto& pair : keys) {
            SCOPED_TRACE(std::string(code) + ": " + pair[0]);
            // Clears the previous pair, which would otherwise still be pending and add its lines
            // to this box.
            StartupNotice::reset();
            StartupNotice::post(pair[0]);
            if (pair[1]) StartupNotice::post(pair[1], "VD2.dat.unusable-12");
            frames(1);
            NormalTip* tip = StartupNotice::shownTip();
            ASSERT_NE(nullptr, tip);
            eng::Label* text = textOf(tip);
            ASSERT_NE(nullptr, text);
            const auto& runs = text->runs();
            // Two lines are the least from which a line height can be measured.
            ASSERT_GE(text->lines().size(), 2u);
            float lineHeight = 0;
            // The line height is the distance from the top of the first line to the top of the
            // second.
            for (const auto& run : runs)
                if (run.line == 1) lineHeight = run.top - runs.front().top;
            ASSERT_GT(lineHeight, 0);
            std::string shown;
            for (const auto& l : text->lines()) shown += "[" + l + "]";
            // The bottom of the last line must lie within the label. With lines of 30 in a height
            // of 100, a third line ends at 90 and fits, while a fourth would end at 120.
            EXPECT_LE(runs.back().top + lineHeight, text->dimensions().height)
                << text->lines().size() << " lines of " << lineHeight << ": " << shown;
            // A percent sign left in the text would mean that a placeholder was not filled in.
            EXPECT_EQ(std::string::npos, text->string().find('%')) << text->string();
        }
    }
}

} // namespace
