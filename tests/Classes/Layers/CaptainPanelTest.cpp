// The captain panel of a battle: its layout, raising and lowering, the skill buttons and
// the energy bar following the captain's energy, the mineral counter, the full-energy
// glow, the skill tip, the message and the captain overlay.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "BattleScreenFixture.h"
#include "GameObject/Captain.h"
#include "Layers/CaptainPanel.h"
#include "UI/DropTipList.h"
#include "engine/audio/AudioRecord.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace {

using screentest::ScreenTest;

// Drives a real captain panel inside a built battle and checks where it and its parts rest after
// each step. SetUp leaves the panel lowered and the battle already in play, so no test here waits
// for the opening. The tests then act by one of three routes: a press on the portrait or a skill,
// an event sent through the shared dispatcher, or a direct call on the panel. Since the looks
// change over time, a test first reads the motion state or the start values, then lets seconds
// pass and reads the final ones.
class CaptainPanelTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        build();
        frames(1);
        // The state is forced to play, which skips the opening sequence that would otherwise lead
        // there.
        world->setState(kGsPlay);
        panel = layer->getCaptainPanel();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use panel
        // without checking it again. The size is read after this check because it goes through the
        // pointer.
        ASSERT_NE(panel, nullptr);
        w = panel->contentSize().width;
        h = panel->contentSize().height;
    }
    eng::MenuItem* portrait() const { return static_cast<eng::MenuItem*>(panel->getPortraitButton()); }
    // Counts a segment when it is both visible and fully opaque. One that is still fading is left
    // out, so a count taken too early comes out low.
    int visibleSegments() const {
        int n = 0;
        for (int i = 0; i < CaptainPanel::kSegments; ++i)
            n += panel->getSegment(i)->isVisible() && panel->getSegment(i)->opacity() == 255;
        return n;
    }
    // Looks at direct children only; an emitter nested deeper is not counted.
    int particles(eng::Node* parent) const {
        int n = 0;
        for (eng::Node* child : parent->children()) n += dynamic_cast<eng::ParticleSystem*>(child) != nullptr;
        return n;
    }
    // The event carries no amount, so the captain has to hold the new energy before it is sent. In
    // the other order a listener would read the old value.
    void setEnergy(int energy) {
        captain->setSkillEnergy(energy);
        gEventDispatcher.dispatchEvent(kEventSkillEnergyChanged, nullptr);
    }
    // Searches the whole audio record, so a test clears the record first if the sound must come
    // from its own action.
    bool played(const char* sound) const {
        for (const auto& e : audio.record())
            if (e.kind == eng::AudioKind::Effect && e.path == sound) return true;
        return false;
    }

    CaptainPanel* panel = nullptr;
    float w = 0, h = 0;
};

TEST_F(CaptainPanelTest, LaysOutThePortraitTheSkillsAndTheDropList) {
    // The lowered rest. The raised one is y = -27, so the panel travels 208 points between them.
    EXPECT_EQ(panel->position(), eng::Vec2(-5, -235));
    EXPECT_EQ(panel->getMotionState(), CaptainPanel::kDown);
    ASSERT_NE(panel->getChildByTag(CaptainPanel::kPortraitMenuTag), nullptr);
    EXPECT_EQ(portrait()->tag(), CaptainPanel::kPortraitTag);
    EXPECT_EQ(portrait()->position(), eng::Vec2(w / 2, 323));
    EXPECT_EQ(panel->getDropTipList()->position(), eng::Vec2(2, h + 2));
    EXPECT_EQ(panel->getSparLabel()->position(), eng::Vec2(50, h - 23));

    const char* names[] = {"Ion Beam", "Shield Wall", "Mind Control"};
    for (int i = 1; i <= 3; ++i) {
        eng::MenuItem* skill = panel->getMenuItem(i);
        ASSERT_NE(skill, nullptr) << i;
        // The tags run from 1002 to 1004, as the skills are numbered from 1.
        EXPECT_EQ(skill->tag(), 1001 + i);
        // The buttons stand 65 points apart going down: y is 200, 135 and 70.
        EXPECT_EQ(skill->position(), eng::Vec2(w / 2, 200 - 65.0f * (i - 1)));
        eng::Label* label = nullptr;
        bool lock = false;
        // The label and the lock carry no tag known here, so the children are told apart by type,
        // and the lock by the name of its texture.
        for (eng::Node* child : skill->children()) {
            if (auto* l = dynamic_cast<eng::Label*>(child)) label = l;
            auto* s = dynamic_cast<eng::Sprite*>(child);
            lock |= s && s->texture() && s->texture()->name() == "img/icons/icon_lock_skill.png";
        }
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->string(), names[i - 1]);
        EXPECT_EQ(lock, i == 2) << "only the skill at level 0 is locked";
        EXPECT_EQ(label->color(), i == 2 ? eng::Color3B(200, 200, 200) : eng::Color3B(255, 188, 70));
    }
}

TEST_F(CaptainPanelTest, ThePortraitRaisesAndLowersThePanel) {
    // Empties the record so that the sound found below belongs to this press and not to the
    // building of the battle.
    audio.clearRecord();
    tap(centre(portrait()));
    EXPECT_EQ(panel->getMotionState(), CaptainPanel::kRising);
    EXPECT_TRUE(played("Sounds/sound_ready_skill.mp3"));
    // Pressed again while it moves: nothing.
    panel->onMenuPressed(portrait());
    EXPECT_EQ(panel->getMotionState(), CaptainPanel::kRising);
    seconds(0.3);
    EXPECT_EQ(panel->position(), eng::Vec2(-5, -27));
    EXPECT_EQ(panel->getMotionState(), CaptainPanel::kUp);
    tap(centre(portrait()));
    EXPECT_EQ(panel->getMotionState(), CaptainPanel::kGoingDown);
    seconds(0.3);
    EXPECT_EQ(panel->position(), eng::Vec2(-5, -235));
    EXPECT_EQ(panel->getMotionState(), CaptainPanel::kDown);
}

TEST_F(CaptainPanelTest, ARisingPanelIsTurnedBackByBackToNormal) {
    panel->popUp();
    // 0.1 s catches the panel on its way up. Turned round there, it must still end exactly at the
    // lowered rest and not be off by the part it had not climbed.
    seconds(0.1);
    panel->backToNormal();
    EXPECT_EQ(panel->getMotionState(), CaptainPanel::kGoingDown);
    seconds(0.3);
    EXPECT_EQ(panel->position(), eng::Vec2(-5, -235));
    // Lowering a lowered panel does nothing.
    panel->backToNormal();
    EXPECT_EQ(panel->getMotionState(), CaptainPanel::kDown);
}

TEST_F(CaptainPanelTest, SkillButtonsLightOnlyAtFullEnergyAndWhenUnlocked) {
    // Skill 2 stays dark even at 100 because it is locked; energy alone does not enable it.
    setEnergy(100);
    EXPECT_TRUE(panel->getMenuItem(1)->isEnabled());
    EXPECT_FALSE(panel->getMenuItem(2)->isEnabled());
    EXPECT_TRUE(panel->getMenuItem(3)->isEnabled());
    // One point below full is enough to darken the two unlocked buttons again.
    setEnergy(99);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(panel->getMenuItem(i)->isEnabled()) << i;
}

TEST_F(CaptainPanelTest, EnergyBarShowsWholeTenthsWithTheBattle) {
    // Entering the stage at 0 energy faded every segment out.
    seconds(1.5);
    EXPECT_EQ(visibleSegments(), 0);
    // The state is a share of full energy: 0.3 of the ten segments lights three.
    panel->setEnergyState(0.3f);
    seconds(0.5);
    EXPECT_EQ(visibleSegments(), 3);
    panel->setEnergyState(0.7f);
    // The fourth shows at once, the fifth to seventh fade in a tenth apart.
    EXPECT_EQ(panel->getSegment(3)->opacity(), 255);
    // Indices start at 0, so segment 4 is the fifth. Going from three to seven, segments 4 to 6
    // are already visible but start transparent, while segment 7 stays hidden.
    EXPECT_EQ(panel->getSegment(4)->opacity(), 0);
    EXPECT_TRUE(panel->getSegment(6)->isVisible());
    EXPECT_FALSE(panel->getSegment(7)->isVisible());
    world->pauseGame();
    // Time still passes for the test here, but not for the bar, whose fades wait for the battle to
    // resume.
    seconds(1);
    EXPECT_EQ(panel->getSegment(4)->opacity(), 0) << "the bar stands still while paused";
    world->resumeGame();
    seconds(0.5);
    EXPECT_EQ(visibleSegments(), 7);
    EXPECT_EQ(panel->getLastShown(), 7);

    panel->setEnergyState(1.0f);
    seconds(0.5);
    EXPECT_EQ(visibleSegments(), 10);
    panel->setEnergyState(0);
    // Emptying the full bar is given 1.5 s, against 0.5 s for filling it. The segments must end
    // hidden, not merely transparent.
    seconds(1.5);
    EXPECT_EQ(visibleSegments(), 0);
    for (int i = 0; i < CaptainPanel::kSegments; ++i) EXPECT_FALSE(panel->getSegment(i)->isVisible()) << i;
}

TEST_F(CaptainPanelTest, CounterFlashesRedWhenMoneyGoesAndGlowsWhenItComes) {
    // The view showed the battle's money when it was built.
    EXPECT_EQ(panel->getSparLabel()->string(), "200");
    // The emitters are compared with this starting count, so any that the panel already owns do
    // not matter.
    const int before = particles(panel);
    panel->updateSparNum(320);
    EXPECT_EQ(panel->getSparLabel()->string(), "320");
    EXPECT_EQ(particles(panel), before + 1);
    panel->updateSparNum(80);
    EXPECT_EQ(panel->getSparLabel()->string(), "80");
    // No time has run since the gain, so its emitter is still there. An unchanged count therefore
    // shows that the loss added none.
    EXPECT_EQ(particles(panel), before + 1);
    // Two frames in, the flash is still close to red. The colour is checked by bounds because it
    // is already on its way back to the resting cyan.
    frames(2);
    EXPECT_GT(panel->getSparLabel()->color().r, 200);
    EXPECT_LT(panel->getSparLabel()->color().g, 100);
    seconds(0.3);
    EXPECT_EQ(panel->getSparLabel()->color(), eng::Color3B(0, 255, 255));
    // The same amount again counts as a gain.
    const int now = particles(panel);
    panel->updateSparNum(80);
    EXPECT_EQ(particles(panel), now + 1);
    // The battle layer's money goes to the counter.
    layer->refreshMoney(345);
    EXPECT_EQ(panel->getSparLabel()->string(), "345");
}

TEST_F(CaptainPanelTest, FullEnergyGlowsOnceUntilTheEnergyDrops) {
    // The glow hangs in the UI layer and not in the panel, so it has to be looked up there.
    eng::Node* ui = layer->getUiLayer();
    gEventDispatcher.dispatchEvent(kEventSkillEnergyFull, nullptr);
    gEventDispatcher.dispatchEvent(kEventSkillEnergyFull, nullptr);
    int glows = 0;
    for (eng::Node* child : ui->children()) glows += child->tag() == CaptainPanel::kGlowTag;
    EXPECT_EQ(glows, 1);
    EXPECT_EQ(ui->getChildByTag(CaptainPanel::kGlowTag)->zOrder(), 100);
    setEnergy(100);
    EXPECT_NE(ui->getChildByTag(CaptainPanel::kGlowTag), nullptr) << "still full";
    // The glow goes as the event is handled; no frame is run before the check.
    setEnergy(50);
    EXPECT_EQ(ui->getChildByTag(CaptainPanel::kGlowTag), nullptr);
}

TEST_F(CaptainPanelTest, SkillTipSlidesOutAndBack) {
    eng::Node* tip = panel->getChildByTag(CaptainPanel::kSkillTipTag);
    ASSERT_NE(tip, nullptr);
    // The tip rests 360 points left of the panel's right edge and comes out to 2 points right of
    // it, a slide of 362.
    EXPECT_EQ(tip->position(), eng::Vec2(w - 360, 323));
    panel->showSkillTip(true);
    EXPECT_EQ(panel->getTipMotionState(), CaptainPanel::kTipOut);
    seconds(0.15);
    EXPECT_EQ(tip->position(), eng::Vec2(w + 2, 323));
    EXPECT_EQ(panel->getTipMotionState(), CaptainPanel::kTipResting);
    panel->cancelSkill();
    seconds(0.15);
    EXPECT_EQ(tip->position(), eng::Vec2(w - 360, 323));
}

TEST_F(CaptainPanelTest, AMessageFadesInWaitsAndGoes) {
    panel->displayMessage("Nothing to turn", 1.6f);
    eng::Node* message = panel->getChildByTag(CaptainPanel::kMessageTag);
    ASSERT_NE(message, nullptr);
    auto* label = message->getChildByTagAs<eng::Label>(CaptainPanel::kMessageLabelTag);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "Nothing to turn");
    EXPECT_EQ(label->color(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(message->position(), eng::Vec2(w + 2, 323));
    EXPECT_EQ(message->opacity(), 0);
    seconds(0.25);
    EXPECT_EQ(message->opacity(), 255);
    // A second message takes the box over with its text.
    panel->displayMessage("Again", 1.6f);
    // The box is the same node as before, so the label pointer taken above is still valid and
    // shows the new text.
    EXPECT_EQ(panel->getChildByTag(CaptainPanel::kMessageTag), message);
    EXPECT_EQ(label->string(), "Again");
    // Covers the 1.6 s the second message stays, with half a second over for its fades.
    seconds(2.1);
    EXPECT_EQ(panel->getChildByTag(CaptainPanel::kMessageTag), nullptr);
}

TEST_F(CaptainPanelTest, ALaunchedPointSkillShowsTheCaptainAndLowersThePanel) {
    panel->popUp();
    seconds(0.3);
    panel->showSkillTip(true);
    eng::Node* ui = layer->getUiLayer();
    const size_t before = ui->childCount();
    // The overlay is found as the one child that was not in this list, so the children must be
    // copied before the launch.
    std::vector<eng::Node*> old(ui->children().begin(), ui->children().end());
    panel->onSkillLaunched(1);
    ASSERT_EQ(ui->childCount(), before + 1);
    eng::Node* overlay = nullptr;
    for (eng::Node* child : ui->children())
        if (std::find(old.begin(), old.end(), child) == old.end()) overlay = child;
    ASSERT_NE(overlay, nullptr);
    // It starts one screen width to the right, 640 points, and slides in to x = 0.
    EXPECT_EQ(overlay->position(), eng::Vec2(640, 0));
    EXPECT_EQ(overlay->scheduler(), scheduler);
    EXPECT_EQ(panel->getMotionState(), CaptainPanel::kGoingDown);
    // The tip was sent out just before with no time in between, so the launch turns it round
    // before it has moved.
    EXPECT_EQ(panel->getTipMotionState(), CaptainPanel::kTipBack);
    seconds(0.6);
    EXPECT_EQ(overlay->position(), eng::Vec2(0, 0));
    world->pauseGame();
    // Far longer than the overlay's remaining stay, so it would be gone by now if the pause did
    // not hold it.
    seconds(5);
    EXPECT_EQ(ui->childCount(), before + 1) << "the overlay stands still while paused";
    world->resumeGame();
    seconds(2.3);
    EXPECT_EQ(ui->childCount(), before);
}

TEST_F(CaptainPanelTest, SkillPressesShowWhatTheLaunchLedTo) {
    // Full energy enables skills 1 and 3, the two pressed below.
    setEnergy(100);
    panel->popUp();
    seconds(0.3);
    // The beam waits for a point: the tip goes out and the panel stays up.
    panel->onMenuPressed(panel->getMenuItem(1));
    EXPECT_EQ(panel->getTipMotionState(), CaptainPanel::kTipOut);
    seconds(0.2);
    EXPECT_EQ(panel->getMotionState(), CaptainPanel::kUp);
    // Pressed again it is given up, and the panel goes down.
    panel->onMenuPressed(panel->getMenuItem(1));
    EXPECT_EQ(panel->getMotionState(), CaptainPanel::kGoingDown);
    seconds(0.3);
    // Turning an enemy with no enemy about: the message, and the panel stays up.
    panel->popUp();
    seconds(0.3);
    // The press goes straight to the handler. The launch is refused, and the reason appears in the
    // panel's message box.
    panel->onMenuPressed(panel->getMenuItem(3));
    eng::Node* message = panel->getChildByTag(CaptainPanel::kMessageTag);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getChildByTagAs<eng::Label>(CaptainPanel::kMessageLabelTag)->string(),
              "There is no enemy to turn right now.");
    EXPECT_EQ(panel->getMotionState(), CaptainPanel::kUp);
}

} // namespace
