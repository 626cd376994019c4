// The station's guide on a fresh save with the real guide panel: the captain on duty
// explains the hangar and the galaxy map, each step acknowledged by a tap on its text box
// or by itself after 30.5 s, and the guide is then marked done.
#include <gtest/gtest.h>

#include <string>

#include "Classes/Model/TestDataLoader.h"
#include "Language/Language.h"
#include "Layers/TutorialPanel.h"
#include "Model/CommonSave.h"
#include "StationFixture.h"
#include "UI/MiniLoading.h"
#include "UI/StationPanel.h"
#include "UI/Statusbar.h"
#include "UI/LangText.h"
#include "engine/label/Label.h"
#include "engine/ui/Menu.h"

namespace {

using stationtest::StationTest;

class StationGuideTest : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        if (HasFatalFailure()) return;
        gCommonSave.setInt(kSettingTutorial2, 0);   // as a new save starts
        ASSERT_TRUE(testDataLoader().loadCaptain(false));   // as start-up loads it
    }
    Statusbar* bar() const { return Statusbar::getInstance(); }
    TutorialPanel* panel() const { return bar() ? dynamic_cast<TutorialPanel*>(bar()->guidePanel()) : nullptr; }
    // The text of the step shown.
    std::string shownText() const {
        TutorialPanel* p = panel();
        eng::Node* box = p ? p->getTextBox() : nullptr;
        if (!box) return "";
        for (eng::Node* child : box->children())
            if (auto* label = dynamic_cast<eng::Label*>(child); label && label->dimensions().width == 400)
                return label->string();
        return "";
    }
    void tapTextBox() {
        ASSERT_NE(panel()->getTextBox(), nullptr);
        tap(centreOf(panel()->getTextBox()));
    }
};

TEST_F(StationGuideTest, TapsWalkTheGuideThroughTheHangarAndTheMapOnce) {
    ASSERT_NE(openHub(), nullptr);
    ASSERT_NE(panel(), nullptr) << "the guide panel is the tutorial panel of the captain on duty";
    EXPECT_EQ(panel()->getPortrait(), 1);
    EXPECT_EQ(panel()->getStep(), 12);
    EXPECT_EQ(shownText(), langText("guide_c_1"));
    EXPECT_FALSE(bar()->menu()->isEnabled()) << "the station waits for the guide";

    seconds(0.5f);   // slid in
    tapTextBox();
    seconds(1);
    EXPECT_TRUE(MiniLoading::isSameUI(kPanelPlainInfo)) << "step 12 opens the hangar";
    EXPECT_EQ(panel()->getStep(), 13);
    EXPECT_EQ(shownText(), langText("guide_c_2"));
    EXPECT_NE(panel()->getHighlight(), nullptr);

    tapTextBox();
    seconds(1);
    EXPECT_EQ(panel()->getStep(), 14);
    EXPECT_EQ(shownText(), langText("guide_c_3"));
    EXPECT_NE(panel()->getHighlight(), nullptr) << "around the captain's head";

    tapTextBox();
    seconds(1.5f);
    EXPECT_TRUE(MiniLoading::isSameUI(kPanelMap)) << "step 14 opens the galaxy map";
    EXPECT_EQ(panel()->getStep(), 15);
    EXPECT_EQ(shownText(), langText("guide_c_4"));

    tapTextBox();
    seconds(0.5f);
    EXPECT_EQ(gCommonSave.getInt(kSettingTutorial2), 1);
    EXPECT_EQ(bar()->guideStep(), 0);
    EXPECT_EQ(bar()->getChildByTag(Statusbar::kGuideLayerTag), nullptr);
    EXPECT_TRUE(bar()->menu()->isEnabled());
}

// Step 13 shows 0.3 s after step 12 is acknowledged; left alone it is acknowledged 30.5 s
// after it appeared.
TEST_F(StationGuideTest, AStepLeftAloneIsAcknowledgedAfterThirtyAndAHalfSeconds) {
    ASSERT_NE(openHub(), nullptr);
    seconds(0.5f);
    tapTextBox();
    int shown = -1, acknowledged = -1;
    for (int frame = 0; frame < 40 * 30 && acknowledged < 0; ++frame) {
        frames(1);
        const int step = panel()->getStep();
        if (shown < 0 && step == 13 && panel()->getPanelLayer()) shown = frame;
        if (shown >= 0 && bar()->guideStep() == 14) acknowledged = frame;
    }
    ASSERT_GE(shown, 0);
    ASSERT_GE(acknowledged, 0);
    EXPECT_NEAR(acknowledged - shown, 30.5 * 30, 1);
}

} // namespace
