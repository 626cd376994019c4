// The guide panel in a battle: the steps it acknowledges by a tap or by itself, what it
// places for each step, the pointer line, and the step actions it performs. The battle is
// paused while a step shows, as the battle layer pauses it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../UI/BattleWindowFixture.h"
#include "Game/FighterSlot.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/FighterType.h"
#include "Layers/TutorialPanel.h"
#include "engine/base/Values.h"
#include "engine/notify/NotificationCenter.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

using eng::Size;
using eng::Vec2;

// The steps acknowledged, in order.
class Acks : public eng::Object {
public:
    // The observer is a member of the fixture and not a counted heap object, hence makeStatic().
    // It listens from construction on, before SetUp() makes the panel, so that no step is missed.
    Acks() {
        makeStatic();
        eng::NotificationCenter::instance().addObserver(this, &Acks::heard, TutorialPanel::kNotification);
    }
    // The notification centre outlives the fixture and would otherwise still hold the address of a
    // destroyed observer.
    ~Acks() override { eng::NotificationCenter::instance().removeAllObservers(this); }
    void heard(eng::Object* step) {
        // A step arrives as an integer object. Something else, or null, is recorded as -1, so a
        // wrong payload shows up in the comparison instead of being dropped.
        auto* value = dynamic_cast<eng::IntValue*>(step);
        steps.push_back(value ? value->value : -1);
    }
    std::vector<int> steps;
};

// Records the touches that reach it below the panel.
class Below : public eng::Layer {
public:
    // Claims the touch and counts its start alone, so a tap adds one however it goes on.
    bool onTouchBegan(eng::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

constexpr float kSecond = 30;   // frames

class TutorialPanelTest : public windowtest::BattleWindowTest {
protected:
    void SetUp() override {
        BattleWindowTest::SetUp();
        // A failed ASSERT in the base set-up leaves that function but not this one, so it is
        // checked here before layers are used that may not exist.
        if (HasFatalFailure()) return;
        tutorialLayer = eng::Layer::create();
        layer->addChild(tutorialLayer, 30000);
        panel = TutorialPanel::create(gMainInterfaceManager.findCaptain(1));
        ASSERT_NE(panel, nullptr);
        // The touch test puts its listener at -118, right behind this, to see whether a touch gets
        // past the panel.
        panel->setTouchPriority(-119);
        tutorialLayer->addChild(panel, 998);
        target = eng::Node::create();
        // The target gives its size alone; where it is on the screen is passed separately as the
        // point.
        target->setContentSize(Size(120, 80));
        tutorialLayer->addChild(target);
        // The panel must slide in, draw its line and time out although the battle is at rest, so
        // pausing belongs to the set-up of every test here.
        world->pauseGame();
    }
    void TearDown() override {
        acks.steps.clear();
        BattleWindowTest::TearDown();
    }

    void showBattle(int step, bool withTarget, Vec2 point = Vec2(400, 300)) {
        // Without a target the panel gets null, which for step 4 means no highlight and no pointer
        // line.
        panel->showTutorialCaptain("step text", step, withTarget ? target : nullptr, point);
    }
    // Until the panel rests (0.5 s in).
    void slideIn() { frames(16); }

    Acks acks;
    eng::Layer* tutorialLayer = nullptr;
    TutorialPanel* panel = nullptr;
    eng::Node* target = nullptr;
};

TEST_F(TutorialPanelTest, WithoutATapAStepIsAcknowledgedOnceItHasSlidOutWhileTheBattleIsPaused) {
    // The seconds include sliding in and out. Step 7 lasts 6.5 s and the others 20.5 s, with and
    // without a target.
    const struct {
        int step;
        bool target;
        float seconds;
    } cases[] = {{1, false, 20.5f}, {4, true, 20.5f}, {7, false, 6.5f}, {10, true, 20.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step);
        acks.steps.clear();
        showBattle(c.step, c.target);
        ASSERT_EQ(world->getState(), static_cast<unsigned>(kGsPaused));
        slideIn();
        const eng::Size win = d.winSize();
        EXPECT_NEAR(panel->getPanelLayer()->position().x, win.width / 2 + 50, 0.01f) << "it slid in while paused";
        // Adding a half rounds to the nearest frame before the cut to int: 20.5 * 30 gives 615 and
        // 6.5 * 30 gives 195.
        const int due = static_cast<int>(c.seconds * kSecond + 0.5f);
        // 16 frames have gone by in slideIn(), so this stops two frames short of the due time, at
        // 613 of 615. The three frames below then go one past it, which leaves room for rounding.
        frames(due - 16 - 2);
        EXPECT_TRUE(acks.steps.empty());
        ASSERT_NE(panel->getPanelLayer(), nullptr);
        frames(3);
        EXPECT_EQ(acks.steps, std::vector<int>{c.step});
        // The panel layer goes with the acknowledgement, so the next case starts without remains
        // of this one.
        EXPECT_EQ(panel->getPanelLayer(), nullptr);
        EXPECT_EQ(tutorialLayer->getChildByTag(TutorialPanel::kPanelLayerTag), nullptr);
    }
}

// A target of 120 x 80 at (400, 300); the captain's bust stands left (x 100), so the text
// box rests at (-140, 500) on the panel layer unless the step moves it.
TEST_F(TutorialPanelTest, EachBattleStepPlacesItsHighlightTextBoxHandAndContinueLabel) {
    // Steps 4, 5 and 11 take the target's size of 120 x 80, step 8 adds 10 to both sides, steps 9
    // and 10 add 5, and steps 2 and 3 use sizes of their own. The hand stands 100 to the right of
    // "continue", in step 10 also 10 higher.
    const struct {
        int step;
        Size highlight;
        Vec2 highlightAt, continueAt, handAt, boxAt;
        bool continueShown;
    } cases[] = {
        {2, {100, 100}, {30, 310}, {30, 240}, {130, 240}, {-140, 620}, true},
        {3, {638, 220}, {347, 150}, {-30, 380}, {70, 380}, {-140, 500}, true},
        {4, {120, 80}, {51, 370}, {51, 315}, {151, 315}, {-140, 500}, true},
        {5, {120, 80}, {51, 370}, {51, 315}, {151, 315}, {-140, 500}, true},
        {8, {130, 90}, {32, 300}, {32, 240}, {132, 240}, {-140, 500}, true},
        {9, {125, 85}, {42, 300}, {42, 285}, {142, 285}, {-140, 560}, false},
        {10, {125, 85}, {-6, 300}, {-78, 230}, {22, 240}, {-140, 300}, false},
        {11, {120, 80}, {51, 370}, {51, 315}, {151, 315}, {-140, 500}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step);
        // A step is shown straight over the previous one, with no frame between, so showing must
        // clear away what the last step placed.
        showBattle(c.step, true);
        eng::Node* highlight = panel->getHighlight();
        ASSERT_NE(highlight, nullptr);
        EXPECT_EQ(highlight->contentSize(), c.highlight);
        EXPECT_EQ(highlight->position(), c.highlightAt);
        eng::Node* more = panel->getContinueLabel();
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(more->parent(), panel->getPanelLayer()) << "beside the highlight, not in the box";
        EXPECT_EQ(more->position(), c.continueAt);
        // The label exists in steps 9 and 10 too but is hidden there.
        EXPECT_EQ(more->isVisible(), c.continueShown);
        ASSERT_NE(panel->getHand(), nullptr);
        EXPECT_EQ(panel->getHand()->position(), c.handAt);
        EXPECT_EQ(panel->getTextBox()->position(), c.boxAt);
        EXPECT_EQ(panel->getTextBox()->contentSize(), Size(440, 200));
        ASSERT_NE(panel->getPortraitNode(), nullptr);
        EXPECT_EQ(panel->getPortraitNode()->position(), Vec2(45, 620));
        EXPECT_EQ(panel->getPortraitNode()->isVisible(), c.step != 11);
        // No frame has run yet, so the panel layer still stands one window width to the right. The
        // places above are unaffected, as they are relative to their parents.
        EXPECT_EQ(panel->getPanelLayer()->position(), Vec2(d.winSize().width, 0)) << "it starts off the screen";
    }
}

TEST_F(TutorialPanelTest, AStepWithoutItsTargetShowsNoHighlightAndStep7NoHandNorContinue) {
    // With no highlight to stand beside, "continue" goes into the text box and the hand takes its
    // default place.
    showBattle(4, false);
    EXPECT_EQ(panel->getHighlight(), nullptr);
    ASSERT_NE(panel->getContinueLabel(), nullptr);
    EXPECT_EQ(panel->getContinueLabel()->parent(), panel->getTextBox());
    EXPECT_EQ(panel->getContinueLabel()->position(), Vec2(330, -10));
    EXPECT_EQ(panel->getHand()->position(), Vec2(70, 380));
    // The line is looked for after the slide, the time when it would be drawn; before that its
    // absence would say nothing.
    slideIn();
    EXPECT_EQ(panel->getPointerLine(), nullptr);

    showBattle(7, false);
    // Step 4 had a hand and a label a moment ago, so this also shows that a new step removes those
    // of the step before.
    EXPECT_EQ(panel->getHand(), nullptr);
    EXPECT_EQ(panel->getContinueLabel(), nullptr);
    EXPECT_EQ(panel->getHighlight(), nullptr);
}

TEST_F(TutorialPanelTest, ThePointerLineJoinsTheTextBoxToTheHighlightOnceThePanelRests) {
    struct Case {
        int step;
        Vec2 point;
        bool drawn;
    };
    // Step 4's line runs from (150, 10) in the text box to the top of the highlight less 6;
    // (139, 500) puts that end straight above the start, (139, 306) onto it.
    const Case cases[] = {{4, {400, 300}, true}, {4, {139, 500}, true}, {4, {139, 306}, false}, {3, {400, 700}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "step " << c.step << " at " << c.point.x << "," << c.point.y);
        showBattle(c.step, true, c.point);
        EXPECT_EQ(panel->getPointerLine(), nullptr) << "drawn once the panel rests";
        slideIn();
        eng::Node* line = panel->getPointerLine();
        // When start and end fall together the line has no length and no direction, so none is
        // made.
        if (!c.drawn) {
            EXPECT_EQ(line, nullptr);
            continue;
        }
        ASSERT_NE(line, nullptr);
        eng::Node* box = panel->getTextBox();
        eng::Node* highlight = panel->getHighlight();
        // Taken in window points, because the highlight and the text box have different parents;
        // the end is turned into the box's own coordinates below.
        const Vec2 mid = highlight->convertToWorldSpace(Vec2(highlight->contentSize().width / 2, highlight->contentSize().height / 2));
        const float k = highlight->contentSize().height;
        const float b = box->position().x;
        // With the box at x -140 the start is (150, 10) for step 4 and, near the box's upper edge,
        // (190, 190) for step 3, whose highlight lies higher.
        const Vec2 start = c.step == 3 ? Vec2(50 - b, 200 - 10) : Vec2(10 - b, 10);
        // Step 3 ends 60 left of the highlight's middle and 4 inside its lower edge; step 4 ends
        // at the middle, 6 inside the upper edge.
        const Vec2 endWorld = c.step == 3 ? Vec2(mid.x - 60, mid.y - k / 2 + 4) : Vec2(mid.x, mid.y + k / 2 - 6);
        const Vec2 end = box->convertToNodeSpace(endWorld);
        EXPECT_EQ(line->position(), start);
        // With its anchor at the middle of the lower end the line turns about its start, so
        // position and rotation can be checked apart.
        EXPECT_EQ(line->anchorPoint(), Vec2(0.5f, 0));
        EXPECT_FLOAT_EQ(line->contentSize().width, 5);
        // The far end of the line, turned clockwise from straight up.
        const float r = line->rotation() * 3.14159265f / 180;
        const float length = line->contentSize().height;
        // Rotation is clockwise from straight up, so the sine goes with x and the cosine with y:
        // at 0 degrees the end is right above the start, at 90 degrees to its right.
        EXPECT_NEAR(start.x + std::sin(r) * length, end.x, 0.05f);
        EXPECT_NEAR(start.y + std::cos(r) * length, end.y, 0.05f);
        // An end straight above the start has no horizontal distance, where a slope worked out by
        // division could fail.
        EXPECT_FALSE(std::isnan(line->rotation()));
    }
}

TEST_F(TutorialPanelTest, ATapInTheStepsRectangleAcknowledgesItAFifthOfASecondAfterTheFingerLifts) {
    Below* below = new Below();
    below->autorelease();
    below->setTouchEnabled(true);
    // Puts this layer right behind the panel at -119, so its count tells whether the panel let a
    // touch through.
    below->setTouchPriority(-118);
    layer->addChild(below);

    showBattle(4, true);
    slideIn();
    const eng::Rect lit = panel->getHighlight()->worldBoundingBox();
    tap(Vec2(lit.minX() - 20, lit.midY()));   // beside the highlight
    seconds(0.5f);
    EXPECT_TRUE(acks.steps.empty()) << "a tap outside the highlight is not taken";
    EXPECT_EQ(below->touches, 1);

    began(Vec2(lit.midX(), lit.midY()));
    // The wait for the acknowledgement starts at the release; a finger held for a full second must
    // not set it off.
    seconds(1);
    EXPECT_TRUE(acks.steps.empty()) << "nothing while the finger is down";
    ended(Vec2(lit.midX(), lit.midY()));
    // Five frames are 0.17 s, still under a fifth of a second; with the two below it is 0.23 s.
    frames(5);
    EXPECT_TRUE(acks.steps.empty());
    frames(2);
    EXPECT_EQ(acks.steps, std::vector<int>{4});
    EXPECT_EQ(below->touches, 2) << "the panel does not swallow the touch";

    // Step 7 takes a tap anywhere; step 3 a tap on the text box, not on its highlight.
    acks.steps.clear();
    showBattle(7, false);
    slideIn();
    tap(Vec2(5, 5));
    seconds(0.3f);
    EXPECT_EQ(acks.steps, std::vector<int>{7});

    acks.steps.clear();
    // The high point moves the highlight well away from the text box, so a tap can hit one without
    // the other.
    showBattle(3, true, Vec2(400, 900));
    slideIn();
    // 200 right of the middle is still inside the highlight, which is 638 wide in this step.
    tap(centreOf(panel->getHighlight()) + Vec2(200, 0));
    seconds(0.3f);
    EXPECT_TRUE(acks.steps.empty());
    tap(centreOf(panel->getTextBox()));
    seconds(0.3f);
    EXPECT_EQ(acks.steps, std::vector<int>{3});
}

TEST_F(TutorialPanelTest, ATapAsTheStepTimesOutStillAcknowledgesItOnce) {
    showBattle(1, false);
    // The tap falls 0.1 s before the step's end at 20.5 s, and its own delay of 0.2 s runs past
    // that end. Both ways of acknowledging are then under way, and one of them must win.
    seconds(20.4f);
    tap(centreOf(panel->getTextBox()));
    seconds(1);
    EXPECT_EQ(acks.steps, std::vector<int>{1});
}

TEST_F(TutorialPanelTest, Step9SelectsTheThirdSkillButtonOnTheTapAndWhenItIsAcknowledged) {
    // The captain's panel, or while it is not built a stand-in with its skill menu (1200)
    // and third skill button (1004).
    CaptainPanel* captainPanel = CaptainPanel::create(world->getCaptain());
    if (!captainPanel) {
        captainPanel = new CaptainPanel();
        captainPanel->autorelease();
        eng::MenuItemSprite* stand = eng::MenuItemSprite::create(eng::Node::create());
        stand->setContentSize(Size(100, 60));
        stand->setTag(1004);
        captainPanel->addChild(eng::Menu::create({stand}), 10, 1200);
    }
    layer->addChild(captainPanel);
    // The layer has to know the panel, as the guide reaches the skill button through it; the link
    // is taken back at the end of the test.
    layer->setCaptainPanel(captainPanel);
    auto* skill = captainPanel->getChildByTag(1200)->getChildByTagAs<eng::MenuItem>(1004);
    ASSERT_NE(skill, nullptr);

    showBattle(9, true);
    slideIn();
    EXPECT_FALSE(skill->isSelected());
    began(centreOf(panel->getHighlight()));
    EXPECT_TRUE(skill->isSelected()) << "a taken touch selects it";
    // Cleared by hand between touch and release, so that the selection seen afterwards must come
    // from the acknowledgement.
    skill->unselected();
    ended(centreOf(panel->getHighlight()));
    seconds(0.3f);
    EXPECT_EQ(acks.steps, std::vector<int>{9});
    EXPECT_TRUE(skill->isSelected()) << "and so does the acknowledgement";

    skill->unselected();
    showBattle(9, true);
    // Longer than the step's 20.5 s, with no touch, so this acknowledgement comes from the
    // time-out.
    seconds(21);
    EXPECT_EQ(acks.steps, (std::vector<int>{9, 9}));
    EXPECT_TRUE(skill->isSelected()) << "also when the step times out";
    layer->setCaptainPanel(nullptr);
}

// Steps 4 to 6 start the build of slots 1 to 3, by a tap or when the step times out.
TEST_F(TutorialPanelTest, TheBuildStepsStartTheirSlotsBuildEitherWay) {
    SKIP_UNTIL_BUILT("Classes/Game/FighterBuilder.cpp", "Classes/Game/FighterSlot.cpp", "Classes/Game/GameMoney.cpp",
                     "Classes/Game/FighterBuildTimer.cpp");
    // The types are owned here and the slots get plain pointers to them, so this vector has to
    // stay alive while builds run.
    std::vector<std::unique_ptr<FighterType>> types;
    for (int i = 1; i <= 3; ++i) {
        types.push_back(battletest::makeType("probe" + std::to_string(i), 1, 0));
        FighterLevel* level = types.back()->getLevel(1);
        level->buildCost = 10;
        // Long enough for the first build to be still running some 21 s later, when the second one
        // is counted.
        level->buildTime = 3000;
        auto* slot = new FighterSlot();
        slot->setType(types.back().get(), 1, world);
        GameTestAccess::slots(*world).push_back(slot);   // the world deletes its slots
    }
    // Covers the cost of 10 for each build, so money cannot be the reason why one does not start.
    GameTestAccess::setMoney(*world, 1000);
    showBattle(4, true);
    slideIn();
    tap(centreOf(panel->getHighlight()));
    seconds(0.3f);
    ASSERT_EQ(world->getBuilder().runningTimers().size(), 1u) << "tapped";

    // Without a target there is nothing to tap, yet the time-out has to start the second slot's
    // build just the same.
    showBattle(5, false);
    seconds(21);
    ASSERT_EQ(world->getBuilder().runningTimers().size(), 2u) << "timed out";
    EXPECT_EQ(acks.steps, (std::vector<int>{4, 5}));
    // Ends the running builds before the types they use go out of scope.
    world->getBuilder().cancleAllBuilds();
}

// The station's steps: the portrait keeps its x, the text box sits 316 below it, the hand
// is made for every step and "continue" stays in the box; a step lasts 30.5 s.
TEST_F(TutorialPanelTest, StationStepsLayOutAndTimeOutTheirOwnWay) {
    // Step 13's highlight is measured from the top of the window, so its expected y depends on the
    // window's height.
    const float H = d.winSize().height;
    panel->showTutorialCaptainOnMenu("guide", 12, nullptr, Vec2());
    EXPECT_EQ(panel->getPortraitNode()->position(), Vec2(0, 620));
    EXPECT_EQ(panel->getPortraitNode()->zOrder(), 10);
    // The portrait's 620 less 316 gives 304, and the hand stands 100 lower at 204.
    EXPECT_EQ(panel->getTextBox()->position(), Vec2(-140, 304));
    EXPECT_EQ(panel->getHand()->position(), Vec2(70, 204));
    EXPECT_EQ(panel->getContinueLabel()->parent(), panel->getTextBox());
    EXPECT_EQ(panel->getContinueLabel()->position(), Vec2(330, -10));
    EXPECT_EQ(panel->getHighlight(), nullptr);
    // Stops 0.1 s short of the 30.5 s and then goes 0.1 s past it, so both an early and a late end
    // would be caught.
    seconds(30.4f);
    EXPECT_TRUE(acks.steps.empty());
    seconds(0.2f);
    EXPECT_EQ(acks.steps, std::vector<int>{12});

    // Step 13 gets a highlight of fixed size although no target is given, unlike a battle step.
    panel->showTutorialCaptainOnMenu("guide", 13, nullptr, Vec2(200, 100));
    ASSERT_NE(panel->getHighlight(), nullptr);
    EXPECT_EQ(panel->getHighlight()->contentSize(), Size(530, 336));
    EXPECT_EQ(panel->getHighlight()->position(), Vec2(108, H - 318));

    panel->showTutorialCaptainOnMenu("guide", 14, target, Vec2(200, 100));
    // The target's 120 x 80 with 10 added to both sides, as in battle step 8.
    EXPECT_EQ(panel->getHighlight()->contentSize(), Size(130, 90));
    EXPECT_EQ(panel->getHighlight()->position(), Vec2(-106, 130));
    EXPECT_EQ(panel->getTextBox()->position(), Vec2(-140, 304));

    panel->showTutorialCaptainOnMenu("guide", 16, target, Vec2(200, 100));
    EXPECT_EQ(panel->getHighlight()->position(), Vec2(240, 120));
    // In step 16 the box sits 280 higher than the usual 304. "Continue" stays its child, but its
    // place is far outside the box, down to the right.
    EXPECT_EQ(panel->getTextBox()->position(), Vec2(-140, 584));
    EXPECT_EQ(panel->getContinueLabel()->parent(), panel->getTextBox());
    EXPECT_EQ(panel->getContinueLabel()->position(), Vec2(590, -418));
    EXPECT_EQ(panel->getHand()->position(), Vec2(335, 68));
    // Just past the half second of sliding in, after which the line is drawn.
    seconds(0.6f);
    EXPECT_NE(panel->getPointerLine(), nullptr);
    EXPECT_EQ(panel->getPanelLayer()->scheduler(), d.scheduler());
}

TEST_F(TutorialPanelTest, AcknowledgingWithoutAStepShownDoesNothing) {
    // With no step shown there is no number to report, so the call must leave without posting.
    panel->displayAnimate();
    EXPECT_TRUE(acks.steps.empty());
    showBattle(1, false);
    // The second call comes while the first is still being carried out, and the 21 s below also
    // pass the step's own time-out; together they must still give a single acknowledgement.
    panel->displayAnimate();
    panel->displayAnimate();
    seconds(21);
    EXPECT_EQ(acks.steps, std::vector<int>{1});
}

TEST_F(TutorialPanelTest, APanelWantsACaptain) {
    // The refusal shows in two ways: the caller gets null, which it has to check before use, and
    // the log names the reason.
    EXPECT_EQ(TutorialPanel::create(nullptr), nullptr);
    EXPECT_TRUE(log.containsSubstring("Null Captain!"));
}

} // namespace
