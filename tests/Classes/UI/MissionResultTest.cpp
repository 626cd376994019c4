// The result window: what it shows and pays for a won, a replayed, a lost and an endless
// battle, which buttons it offers, and where each button leads and what it charges.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../Model/EventRecorder.h"
#include "BattleWindowFixture.h"
#include "Classes/Model/PackageFiles.h"
#include "Map/LevelBonus.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/FragmentManager.h"
#include "UI/LangText.h"
#include "UI/MissionResult.h"
#include "UI/TouchesSwallower.h"
#include "engine/label/DigitLabel.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

namespace {

using eng::Vec2;

// Every digit label's text under the node.
void digitsOf(const eng::Node* node, std::vector<std::string>& out) {
    // Visits a node before its children, in child order, so the texts come out in a fixed order
    // that tests can compare as a whole list.
    if (auto* digits = dynamic_cast<const eng::DigitLabel*>(node)) out.push_back(digits->string());
    for (eng::Node* child : node->children()) digitsOf(child, out);
}
// The fireworks over the title: the particle system scaled 1.4 (the icons glow too).
int fireworks(const eng::Node* node) {
    // The exact float comparison holds because the scale is set to 1.4 and not computed; a
    // particle system at another scale counts as 0, but its children are still searched.
    int n = dynamic_cast<const eng::ParticleSystem*>(node) && node->scale() == 1.4f ? 1 : 0;
    for (eng::Node* child : node->children()) n += fireworks(child);
    return n;
}
// Counts the node itself as well as everything below it, and classes derived from T count too.
template <class T>
int countOf(const eng::Node* node) {
    int n = dynamic_cast<const T*>(node) ? 1 : 0;
    for (eng::Node* child : node->children()) n += countOf<T>(child);
    return n;
}
// Compares whole strings, so "2" is not found merely because "02:05" contains it.
bool contains(const std::vector<std::string>& list, const std::string& item) {
    for (const std::string& s : list)
        if (s == item) return true;
    return false;
}
// Declared ahead because the tests use it before its definition at the end.
std::string sprites(const eng::Node* node);

class MissionResultTest : public windowtest::BattleWindowTest {
protected:
    void SetUp() override {
        BattleWindowTest::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so without this check
        // the battle would start on a half-built fixture.
        if (HasFatalFailure()) return;
        startBattle(1, 4, standardBonuses());
        // These balances are the base for later sums: a first clear worth 100 gems ends at 200
        // gems and 6 energy.
        gData.updateGem(100);
        gData.updateEnergy(5);
    }
    // A won first clear: the time bonus missed.
    void wonFirstClear() {
        // Fills in the judge's results by hand, so it must run before show(). The figures add up:
        // awards 10 + 20 + 30 = 60, half of that is the base bonus of 30, plus 0 and 10 makes 100
        // gems. It also sets won and replay, so a test that wants other values changes them
        // afterwards.
        judge->won = true;
        judge->replay = 0;
        judge->battleTime = 125;
        judge->kills = 14;
        judge->losses = 2;
        judge->timeAward = 10;
        judge->killAward = 20;
        judge->lossAward = 30;
        judge->bonus1 = 30;
        judge->bonus2 = 0;
        judge->bonus3 = 10;
        judge->gems = 100;
    }
    // Opening the window is what pays: the balances have already changed when this returns, so set
    // the judge and the balances before it.
    MissionResult* show() {
        MissionResult* window = MissionResult::initLayer();
        return open(window);
    }
    static int gems() {
        // Starts at -1, so a read that leaves the variable alone cannot pass for an empty purse.
        int n = -1;
        gData.getGem(n);
        return n;
    }
    static float buttonY(MissionResult* w, int tag) { return w->getButton(tag)->position().y; }
    // Tags come in child order, so comparing the list checks which buttons exist, their order, and
    // that there are no others.
    static std::vector<int> buttonTags(MissionResult* w) {
        std::vector<int> tags;
        for (eng::Node* child : w->getButtons()->children()) tags.push_back(child->tag());
        return tags;
    }
    static std::string texts(const eng::Node* node) { return textsOf(node); }
    static bool has(const std::string& texts, const char* key) {
        // The newline ends a label's text in the collected string, so a label that merely begins
        // with the wanted words does not match.
        return texts.find(std::string(gLanguage.getString(key)) + "\n") != std::string::npos;
    }
};

TEST_F(MissionResultTest, AFirstClearShowsTheWinItsAwardsAndMedalsAndPaysGemsAndEnergy) {
    wonFirstClear();
    EventRecorder events;
    events.listen({kEventUpdateGem, kEventUpdateEnergy});
    MissionResult* w = show();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getWindow()->contentSize(), eng::Size(550, 790));
    EXPECT_EQ(w->getWindow()->position(), Vec2(320, d.winSize().height / 2));
    const std::string all = texts(w);
    EXPECT_TRUE(has(all, "battle_win"));
    EXPECT_TRUE(has(all, "battle_used_time"));
    EXPECT_TRUE(has(all, "first_pass"));
    EXPECT_TRUE(w->isFirstClear());
    EXPECT_EQ(fireworks(w->getWindow()), 1);
    std::vector<std::string> digits;
    digitsOf(w->getWindow(), digits);
    // 125 s reads as 02:05; the rest are the kills, losses, three awards and the gem total set
    // above.
    for (const char* d : {"02:05", "14", "2", "10", "20", "30", "100"}) EXPECT_TRUE(contains(digits, d)) << d;

    // Medals: the base and the losses paid, the time missed; rows read base, losses, time.
    std::vector<std::string> medals;
    digitsOf(w->getConditionPanel(), medals);
    // The values come in child order, base, time, losses, so the missed time bonus is the "0%" in
    // the middle.
    EXPECT_EQ(medals, (std::vector<std::string>{"+50%", "0%", "+10 "}));
    std::vector<float> rowsY;
    // Only the medal icons stand at x 74, which picks one sprite per row.
    for (eng::Node* child : w->getConditionPanel()->children())
        if (auto* s = dynamic_cast<eng::Sprite*>(child); s && s->position().x == 74) rowsY.push_back(s->position().y);
    // Same child order as the values: time sits lowest at 35 and losses at 80, between base and
    // time.
    EXPECT_EQ(rowsY, (std::vector<float>{125, 35, 80}));
    EXPECT_EQ(w->getConditionPanel()->contentSize(), eng::Size(538, 155));

    EXPECT_EQ(gems(), 200);
    EXPECT_EQ(savedEnergy(), 6);
    EXPECT_EQ(events.count(kEventUpdateGem), 1);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Sounds/sound_win.mp3"});

    EXPECT_EQ(buttonTags(w), (std::vector<int>{MissionResult::kNextTag, MissionResult::kRestartTag, MissionResult::kBackTag}));
    // The buttons are 77 apart, with the way back lowest.
    EXPECT_EQ(buttonY(w, MissionResult::kNextTag), 220);
    EXPECT_EQ(buttonY(w, MissionResult::kRestartTag), 143);
    EXPECT_EQ(buttonY(w, MissionResult::kBackTag), 66);
    EXPECT_NE(w->getNextEnergyIcon(), nullptr) << "the next stage costs 1";
    // The price of a restart follows the world's own clock, not the 125 s written into the judge,
    // so it is asked for here and not assumed.
    if (world->getEnergyToRestart() < 1) {
        EXPECT_EQ(w->getRestartEnergyIcon(), nullptr) << "a quick restart is free";
    }
}

// Each medal row's condition text stands on one line, inside its row's height and left
// of the row's gem, with the row's value inside the panel: in both languages, for the
// longest texts the stage files give.
TEST_F(MissionResultTest, EveryMedalRowsTextFitsItsRow) {
    const struct {
        VDLangCode language;
        const char* file;
    } languages[] = {{kLangEn, "Lang/lang.en"}, {kLangZh, "Lang/lang.zh"}};
    // Two sets, because the count bonus may be for kills or for losses and each has its own
    // wording.
    const std::vector<std::vector<std::string>> stages = {
        {"+Gem:50%:$Ruin", "+Gem:38v:@Kill>88", "+Gem:29%:@Time<=588"},
        {"+Gem:50%:$Ruin", "+Gem:45v:@Loss<=8", "+Gem:29%:@Time<=588"},
    };
    for (const auto& language : languages) {
        const std::string text = packagefiles::resource(language.file);
        gLanguage.load(text.data(), static_cast<unsigned>(text.size()), language.language);
        // If the load did not take, the same language would be measured twice and the other never.
        ASSERT_EQ(gLanguage.getLanCode(), language.language);
        for (const auto& bonuses : stages) {
            SCOPED_TRACE(std::string(language.file) + ": " + bonuses[1]);
            startBattle(1, 4, bonuses);
            wonFirstClear();
            // The helper leaves this bonus at 0, which would show a shorter value; 45 fills the
            // row with the full amount.
            judge->bonus2 = 45;
            MissionResult* w = show();
            ASSERT_NE(w, nullptr);
            const eng::Node* panel = w->getConditionPanel();
            // A row's children come in order: the medal, the text, the gem, the value.
            const eng::RefArray<eng::Node>& children = panel->children();
            int rows = 0;
            // Slides one child at a time, so most windows do not line up with a row; the casts and
            // the x of 74 below drop those. Writing i + 3 < size also avoids an unsigned underflow
            // on a nearly empty panel.
            for (size_t i = 0; i + 3 < children.size(); ++i) {
                auto* label = dynamic_cast<const eng::Label*>(children[i + 1]);
                auto* gem = dynamic_cast<const eng::Sprite*>(children[i + 2]);
                auto* value = dynamic_cast<const eng::DigitLabel*>(children[i + 3]);
                if (!label || !gem || !value || children[i]->position().x != 74) continue;
                ++rows;
                SCOPED_TRACE(label->string());
                EXPECT_EQ(label->lines().size(), 1u) << "wraps";
                float right = 0;
                // Takes the furthest right edge among the drawn runs, since that is where the text
                // really ends.
                for (const eng::Label::Run& run : label->runs()) right = std::max(right, run.x + run.width);
                // The gem's position is its centre, so half its width comes off to reach its left
                // edge.
                EXPECT_LE(label->position().x + right, gem->position().x - gem->contentSize().width / 2)
                    << "runs under its gem";
                EXPECT_LE(value->position().x + value->contentSize().width * value->scale(), panel->contentSize().width)
                    << "the value leaves the panel";
                // 45 is the distance between rows at 125, 80 and 35.
                EXPECT_LE(label->contentSize().height, 45) << "taller than the row pitch";
            }
            // Without this the loop could match no row at all and the test would pass having
            // measured nothing.
            EXPECT_EQ(rows, 3);
        }
    }
}

TEST_F(MissionResultTest, AReplayedStageIsShorterAndPaysNoEnergy) {
    wonFirstClear();
    judge->replay = 1;
    MissionResult* w = show();
    // The first-clear line is gone, which takes 55 off the 790 of a first clear; the gems are
    // still paid.
    EXPECT_EQ(w->getWindow()->contentSize().height, 735);
    EXPECT_FALSE(has(texts(w), "first_pass"));
    EXPECT_EQ(gems(), 200);
    EXPECT_EQ(savedEnergy(), 5);
}

TEST_F(MissionResultTest, ALostFiniteBattleShowsTheJudgesGemsButPaysNone) {
    // No bonus is set, so the shown total is just 60 + 3 = 63.
    judge->won = false;
    judge->battleTime = 61;
    judge->timeAward = 60;
    judge->killAward = 3;
    judge->gems = 63;
    MissionResult* w = show();
    EXPECT_EQ(w->getWindow()->contentSize().height, 650);
    const std::string all = texts(w);
    EXPECT_TRUE(has(all, "battle_lost"));
    EXPECT_TRUE(has(all, "eventually_won"));
    EXPECT_EQ(fireworks(w->getWindow()), 0);
    EXPECT_NE(sprites(w->getWindow()).find("result_title_background_gray"), std::string::npos);
    std::vector<std::string> digits;
    digitsOf(w->getWindow(), digits);
    EXPECT_TRUE(contains(digits, "63"));
    EXPECT_EQ(gems(), 100) << "shown, not paid";
    // Only the next-stage button drops out; the other two keep the heights they have after a win.
    EXPECT_EQ(buttonTags(w), (std::vector<int>{MissionResult::kRestartTag, MissionResult::kBackTag}));
    EXPECT_EQ(buttonY(w, MissionResult::kRestartTag), 143);
    EXPECT_EQ(buttonY(w, MissionResult::kBackTag), 66);
}

TEST_F(MissionResultTest, AnEndlessRunShowsItsRecordBonusAndFragmentAndPaysBoth) {
    startBattle(100, 0, {});
    judge->won = false;
    judge->battleTime = 400;
    judge->gems = 48;
    judge->endlessBonus = 30;
    judge->fragmentId = 200;
    judge->fragmentCount = 2;
    int before = 0;
    // The stored number is read first, because the test is about the two fragments added and not
    // the total.
    gData.getTatterNumber(200, before);
    MissionResult* w = show();
    EXPECT_EQ(w->getWindow()->contentSize().height, 650);
    const std::string all = texts(w);
    EXPECT_TRUE(has(all, "blackhole_1")) << "the galaxy's name is the title";
    EXPECT_TRUE(has(all, "keeping_time"));
    EXPECT_TRUE(has(all, "record_bonus"));
    EXPECT_NE(all.find(FragmentManager::getFragName(200) + "\n"), std::string::npos);
    EXPECT_NE(all.find("x2\n"), std::string::npos);
    EXPECT_FALSE(has(all, "not_get"));
    EXPECT_NE(sprites(w->getWindow()).find("result_title_background_red"), std::string::npos);
    EXPECT_EQ(w->getConditionPanel()->contentSize().height, 120);
    std::vector<std::string> digits;
    digitsOf(w->getConditionPanel(), digits);
    EXPECT_EQ(digits, std::vector<std::string>{"+30%"});
    int after = 0;
    gData.getTatterNumber(200, after);
    EXPECT_EQ(after, before + 2);
    // 100 + 48: the record bonus of 30% is shown but not added again. Unlike a lost finite battle,
    // an endless run is paid although won is false.
    EXPECT_EQ(gems(), 148);

    // Without a record bonus or a fragment: "not_get" twice, nothing added.
    startBattle(100, 0, {});
    judge->fragmentId = 200;
    judge->fragmentCount = 0;
    MissionResult* plain = show();
    const std::string none = texts(plain->getConditionPanel());
    int count = 0;
    // Each search starts one character past the last hit, so every occurrence is counted once: one
    // for the bonus, one for the fragment.
    for (size_t at = none.find(std::string(gLanguage.getString("not_get")) + "\n"); at != std::string::npos;
         at = none.find(std::string(gLanguage.getString("not_get")) + "\n", at + 1))
        ++count;
    EXPECT_EQ(count, 2);
    int unchanged = 0;
    gData.getTatterNumber(200, unchanged);
    EXPECT_EQ(unchanged, after);
}

TEST_F(MissionResultTest, BeforeTheStationGuideOnlyTheWayBackIsOffered) {
    gCommonSave.setInt(kSettingTutorial2, 0);
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        startBattle(1, 4, standardBonuses());
        wonFirstClear();
        // Must follow wonFirstClear(), which sets won to true.
        judge->won = won;
        MissionResult* w = show();
        EXPECT_EQ(buttonTags(w), std::vector<int>{MissionResult::kBackTag});
        // A lone button in this case stands at 80, not at the 66 it has below others.
        EXPECT_EQ(buttonY(w, MissionResult::kBackTag), 80);
    }
}

TEST_F(MissionResultTest, TheLastStageOfTheLastGalaxyOffersNoNextStage) {
    startBattle(3, 10, standardBonuses());
    wonFirstClear();
    MissionResult* w = show();
    EXPECT_EQ(buttonTags(w), (std::vector<int>{MissionResult::kRestartTag, MissionResult::kBackTag}));
    // After a win with no next stage the pair keeps its spacing of 77 but sits 24 higher than
    // after a loss.
    EXPECT_EQ(buttonY(w, MissionResult::kRestartTag), 167);
    EXPECT_EQ(buttonY(w, MissionResult::kBackTag), 90);
}

TEST_F(MissionResultTest, AFighterUnlockedByTheStageIsAnnouncedWithASingleCheckButton) {
    startBattle(1, 3, standardBonuses());   // the stage that unlocks fighter 41
    wonFirstClear();
    EventRecorder events;
    // Listening has to start before show(), since the unlock event is sent while the window opens.
    events.listen({kEventFighterUnlock});
    MissionResult* w = show();
    EXPECT_EQ(w->getFirstNewFighter(), 41);
    ASSERT_EQ(events.count(kEventFighterUnlock), 1);
    EXPECT_EQ(events.entries[0].data, std::vector<int>{41});
    EXPECT_TRUE(has(texts(w), "new_fighter_unlocked"));
    EXPECT_TRUE(has(texts(w), "check"));
    // Next and restart are withheld although the stage was won. The one button keeps the back tag
    // and only its text changes, so it still leads to the station.
    EXPECT_EQ(buttonTags(w), std::vector<int>{MissionResult::kBackTag});
    EXPECT_EQ(buttonY(w, MissionResult::kBackTag), 66);
    tapItem(w->getButton(MissionResult::kBackTag));
    expectDirectorAsked("enterSpaceStation(3)");
}

TEST_F(MissionResultTest, BackLeadsToTheStationAndTakesOnePress) {
    wonFirstClear();
    MissionResult* w = show();
    tapItem(w->getButton(MissionResult::kBackTag));
    expectDirectorAsked("enterSpaceStation(3)");
    // The first press disables the whole menu, which is what makes the later presses do nothing.
    EXPECT_FALSE(w->getButtons()->isEnabled());
    {
        // Clears the recorded request, so that the check below sees only what the repeated presses
        // cause.
        forgetMoves();
        tapItem(w->getButton(MissionResult::kBackTag));
        tapItem(w->getButton(MissionResult::kRestartTag));
        expectDirectorNotAsked();
    }
}

TEST_F(MissionResultTest, AQuickRestartIsFreeAndImmediate) {
    wonFirstClear();
    MissionResult* w = show();
    ASSERT_LT(world->getEnergyToRestart(), 1) << "under 30 s of play";
    tapItem(w->getButton(MissionResult::kRestartTag));
    expectDirectorAsked("restartGame(3)");
    EXPECT_EQ(savedEnergy(), 6) << "only the first clear's energy came in";
}

TEST_F(MissionResultTest, TheNextStageIsPaidWithAFlyingEnergyIconBeforeItStarts) {
    wonFirstClear();
    MissionResult* w = show();
    tapItem(w->getButton(MissionResult::kNextTag));
    // The charge is made at the press; the stage starts only once the icon has arrived.
    EXPECT_EQ(savedEnergy(), 5) << "6 after the first clear, less the 1 the next stage costs";
    EXPECT_FALSE(w->getButtons()->isEnabled());
    // Disabling the menu stops only its own buttons; one swallower on the scene is there for the
    // other touches during the flight.
    EXPECT_EQ(countOf<TouchesSwallower>(d.runningScene()), 1);
    // The two steps put the icon's arrival between 1.1 s and 1.3 s.
    seconds(1.1f);
    expectDirectorNotAsked();
    seconds(0.2f);
    // The director gets the stage just played, 4, and not the number of the next one.
    expectDirectorAsked("startNextStage(1, 4)");
}

TEST_F(MissionResultTest, TooLittleEnergyForTheNextStageOffersTheWayBackAndSpendsNothing) {
    wonFirstClear();
    // A first clear would pay one energy as the window opens, enough to afford the next stage, so
    // this has to be a replay.
    judge->replay = 1;
    gData.updateEnergy(0);
    MissionResult* w = show();
    tapItem(w->getButton(MissionResult::kNextTag));
    ASSERT_NE(messageBox(), nullptr);
    EXPECT_NE(messageText().find(langText("not_enough_energy_tip2")), std::string::npos);
    EXPECT_EQ(savedEnergy(), 0);
    expectDirectorNotAsked();
    messageBox()->touchOK();
    expectDirectorAsked("enterSpaceStation(3)");
}

// The director cannot go on from a galaxy it does not know: nothing is charged.
TEST_F(MissionResultTest, NothingIsChargedForAStageTheDirectorWouldNotStart) {
    // Galaxy 7 still gets a next button, so the refusal has to come at the press and before any
    // charge.
    startBattle(7, 2, standardBonuses());
    wonFirstClear();
    MissionResult* w = show();
    ASSERT_NE(w->getButton(MissionResult::kNextTag), nullptr);
    // Read after the window has opened, so the first clear's energy is already in it.
    const int energy = savedEnergy();
    tapItem(w->getButton(MissionResult::kNextTag));
    // Longer than the icon's flight, so a late start would show up as well.
    seconds(1.5f);
    EXPECT_EQ(savedEnergy(), energy);
    expectDirectorNotAsked();
    EXPECT_TRUE(w->getButtons()->isEnabled()) << "the other buttons still work";
}

TEST_F(MissionResultTest, ARestartAfterThirtySecondsCostsEnergy) {
    // 45 s on the world's clock passes the 30 s up to which a restart is free.
    world->getClock().set(0, 45, 0);
    wonFirstClear();
    judge->replay = 1;
    ASSERT_EQ(world->getEnergyToRestart(), 1);
    MissionResult* w = show();
    ASSERT_NE(w->getRestartEnergyIcon(), nullptr);
    tapItem(w->getButton(MissionResult::kRestartTag));
    // A replay adds nothing, so 5 less the price of 1 leaves 4.
    EXPECT_EQ(savedEnergy(), 4);
    seconds(1.3f);
    // A paid restart waits for the icon, while a free one asks the director at once.
    expectDirectorAsked("restartGame(3)");
}

// Lists the texture names under the node, one to a line, so a test can search for part of a file
// name; sprites without a texture are passed over.
std::string sprites(const eng::Node* node) {
    std::string out;
    if (auto* sprite = dynamic_cast<const eng::Sprite*>(node); sprite && sprite->texture())
        out += sprite->texture()->name() + "\n";
    for (eng::Node* child : node->children()) out += sprites(child);
    return out;
}

} // namespace
