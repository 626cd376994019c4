// The opening animation and the title screen: the opening's timing into the title, the
// title's first tap (to the station, or into the tutorial battle), taps while a scene
// fades, the options popup and the language switch, the back key and quitting, the tilt
// and the fighter icons that fly past.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "TitleFixture.h"
#include "UI/BackgroundAdorn.h"
#include "UI/InitGameAnimationLayer.h"
#include "UI/NormalTip.h"
#include "UI/Options.h"
#include "UI/ScreenLinks.h"
#include "UI/SpaceStationScene.h"
#include "UI/StartupNotice.h"
#include "Utils/RandomGenerator.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace {

using titletest::TitleTest;

// Plays the opening and the title on a manual clock of 30 frames a second, sending taps, back keys
// and tilt readings and then looking at the running scene and its nodes. A scene change asked for
// by a tap is seen only after a further frame, so the tests step one frame before they look for a
// fade. The title's hasActed flag is the common measure of whether a tap reached it or was taken
// by a fade, a popup or a message box. Frame counts are chosen to stop one frame before a change
// and then step over it.
constexpr float kHeight = 1136;

// Gives an empty string for a null sprite or one without a texture, so a lost picture fails the
// comparison instead of crashing the test.
std::string pictureOf(const eng::Sprite* sprite) {
    return sprite && sprite->texture() ? sprite->texture()->name() : "";
}

// Counts whole lines that are equal to the given one; a line that merely contains the text does
// not count.
int count(const eng::LogCapture& log, const std::string& line) {
    int n = 0;
    for (const std::string& l : log.lines()) n += l == line;
    return n;
}

class TitleScreenTest : public TitleTest {
protected:
    // The texts of a message box.
    static std::string textOf(NormalTip* tip) {
        // Joins the labels in child order. Only direct children of the window are read, so text
        // nested deeper, such as inside a button, is not part of the result.
        std::string text;
        for (eng::Node* child : tip->window()->children())
            if (auto* label = dynamic_cast<eng::Label*>(child)) text += label->string();
        return text;
    }
    // Returns the first message box directly under the title, or null when there is none; the
    // tests use null as the sign that the box has closed.
    static NormalTip* quitBox(MainMenuScene* title) {
        for (eng::Node* child : title->children())
            if (auto* tip = dynamic_cast<NormalTip*>(child)) return tip;
        return nullptr;
    }
};

// The opening runs 36 frames of fade-in (1.2 s), 18 frames of rest (0.6 s) and 24 frames of fade
// to the title (0.8 s), counted after one frame to get on stage. Each boundary is checked from
// both sides, so a change to any of these times fails here.
TEST_F(TitleScreenTest, TheOpeningFadesItsLogoInThenFadesToTheTitle) {
    d.runWithScene(InitGameAnimationLayer::scene());
    frames(1);   // on stage: the logo starts fading in
    eng::Scene* opening = d.runningScene();
    EXPECT_EQ(opening->traceName(), "opening");
    ASSERT_EQ(opening->childCount(), 1u);
    auto* layer = dynamic_cast<InitGameAnimationLayer*>(opening->children()[0]);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->studioLogo()->position(), eng::Vec2(320, kHeight * 0.7f));
    EXPECT_EQ(layer->makerLogo()->anchorPoint(), eng::Vec2(1, 0));
    EXPECT_EQ(layer->makerLogo()->position(), eng::Vec2(640, 0));
    EXPECT_EQ(layer->studioLogo()->opacity(), 0);

    // Six of the 36 fade-in frames. A linear fade would stand at about 42 of 255 here, so the
    // lower bound of 128 proves the ease-out.
    frames(6);   // 0.2 s
    EXPECT_GT(layer->studioLogo()->opacity(), 128) << "an ease-out is past half way at a sixth of the time";
    EXPECT_LT(layer->studioLogo()->opacity(), 200);
    frames(30);   // 1.2 s
    EXPECT_EQ(layer->studioLogo()->opacity(), 255);
    frames(17);
    EXPECT_EQ(d.runningScene(), opening) << "the logo stays 0.6 s";
    frames(1);   // 1.8 s
    eng::TransitionFade* fade = runningFade();
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->duration(), 0.8f);
    EXPECT_EQ(fade->inScene()->traceName(), "title");
    frames(23);
    EXPECT_EQ(d.runningScene(), fade);
    frames(1);
    EXPECT_EQ(d.runningScene()->traceName(), "title");
    EXPECT_NE(MainMenuScene::getInstance(), nullptr);
    // Two more seconds: if the opening's hand-over ran again, the title would be replaced or be
    // under a new fade by now.
    frames(60);
    EXPECT_EQ(d.runningScene()->traceName(), "title") << "the opening hands over once";
}

TEST_F(TitleScreenTest, TapsWhileTheTitleFadesInDoNothing) {
    d.runWithScene(InitGameAnimationLayer::scene());
    // One frame to get on stage and 54 for the logo, so the fade has just begun. The 23 taps below
    // fill all but its last frame.
    frames(55);
    ASSERT_NE(runningFade(), nullptr);
    for (int i = 0; i < 23; ++i) {
        tap(eng::Vec2(320, 500));
        frames(1);
    }
    ASSERT_NE(MainMenuScene::getInstance(), nullptr);
    EXPECT_FALSE(MainMenuScene::getInstance()->hasActed());
    frames(1);
    EXPECT_EQ(d.runningScene()->traceName(), "title");
    // Ignored taps must not be kept for later either: a second after the fade the title still
    // runs.
    frames(30);
    EXPECT_EQ(d.runningScene()->traceName(), "title");
}

TEST_F(TitleScreenTest, TheFirstTapEntersTheStationOnceTheTutorialIsDone) {
    MainMenuScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->hasEntered());
    eng::LogCapture log;
    // Two fingers lifting in one frame: only the first tap counts.
    tap(eng::Vec2(320, 500));
    tap(eng::Vec2(100, 300));
    EXPECT_TRUE(title->hasActed());
    // The tap only asks for the change of scene; the fade to the loading scene is running after
    // the next frame.
    frames(1);
    MainLoading* loading = loadingScene();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->loadType(), kLoadSpaceStation);
    EXPECT_EQ(loading->value(), 0);
    EXPECT_EQ(count(log, "MainLoading Created!"), 1);
    EXPECT_EQ(gGameDirector.getGalaxy(), -1) << "no battle was chosen";
    tap(eng::Vec2(320, 500));   // during the fade
    frames(1);
    EXPECT_EQ(count(log, "MainLoading Created!"), 1);

    // The old scene stays alive while the fade draws it, so the title's instance can be expected
    // to be null only once the fade is over.
    finishFade();
    EXPECT_EQ(MainMenuScene::getInstance(), nullptr) << "the title left the stage";
    EXPECT_FALSE(screenlinks::titleExists());
    // Stops at the first frame on which the station runs, and gives up after 90 frames (3 s) so
    // that a stuck load fails the check below.
    for (int i = 0; i < 90 && !dynamic_cast<SpaceStationScene*>(d.runningScene()); ++i) frames(1);
    EXPECT_NE(dynamic_cast<SpaceStationScene*>(d.runningScene()), nullptr);
    EXPECT_NE(gFighterManager.findFighterType("pf1"), nullptr) << "the player's fighters were loaded";
}

TEST_F(TitleScreenTest, BeforeTheTutorialBattleTheTapStartsIt) {
    gCommonSave.setInt(kSettingTutorial1, 0);
    // Emptied first so that finding galaxy 2 below proves the tap itself read the galaxies, not
    // the fixture.
    gGalaxyManager->removeAllGalaxy();
    MainMenuScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    tap(eng::Vec2(320, 500));
    // The fighters and the galaxies are read before the director is asked.
    EXPECT_NE(gFighterManager.findFighterType("pf1"), nullptr);
    EXPECT_NE(gGalaxyManager->findGalaxyData(2), nullptr);
    // Checked before any further frame: the tap has chosen the battle, galaxy 2 and stage 15, by
    // the time it returns, so the loading scene can count on it.
    EXPECT_EQ(gGameDirector.getGalaxy(), 2);
    EXPECT_EQ(gGameDirector.getStage(), 15);
    EXPECT_TRUE(gGameDirector.isTutorial());
    frames(1);
    MainLoading* loading = loadingScene();
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->loadType(), kLoadBattle);
    EXPECT_EQ(loading->value(), 0);
    EXPECT_TRUE(loading->comesFromTitle());
}

// What start-up has to tell the player shows over the opening, and again over the title
// when the opening goes first; the title takes no tap while the box is up.
TEST_F(TitleScreenTest, AStartupNoticeShowsOverTheOpeningThenOverTheTitle) {
    // Posted before any scene runs, as start-up would do it; the notice waits until the opening is
    // on stage.
    StartupNotice::post("save_restored");
    d.runWithScene(InitGameAnimationLayer::scene());
    frames(2);
    NormalTip* tip = StartupNotice::shownTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->parent(), d.runningScene());
    EXPECT_EQ(d.runningScene()->traceName(), "opening");
    // The opening and its fade take 79 frames, so at 82 in all the title has been on stage for a
    // few.
    frames(80);
    ASSERT_EQ(d.runningScene()->traceName(), "title");
    // Asked for again because the earlier pointer belonged to the box over the opening, and that
    // scene has gone.
    tip = StartupNotice::shownTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->parent(), d.runningScene());
    tap(eng::Vec2(320, 500));
    EXPECT_FALSE(MainMenuScene::getInstance()->hasActed()) << "the box takes the tap";
    // Confirming the box is what settles the notice. Merely being shown over the opening did not,
    // which is why it came back over the title.
    tip->touchOK();
    frames(1);
    EXPECT_FALSE(StartupNotice::pending());
    tap(eng::Vec2(320, 500));
    EXPECT_TRUE(MainMenuScene::getInstance()->hasActed());
}

TEST_F(TitleScreenTest, TheOptionsButtonOpensThePopupAndTheBackKeyClosesIt) {
    MainMenuScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    eng::MenuItemSprite* button = title->optionsButton();
    EXPECT_EQ(button->position(), eng::Vec2(640 - 65, 65));
    // Cleared so that the list of effects below holds the sound of this one tap and nothing from
    // the title's start.
    audio.clearRecord();
    tap(centreOf(button));
    Options* options = Options::getInstance();
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->isPopup());
    EXPECT_EQ(options->parent(), title);
    EXPECT_EQ(options->position(), eng::Vec2(8, 700));
    EXPECT_EQ(options->zOrder(), 9999);
    EXPECT_FALSE(title->hasActed()) << "the button's tap is not the title's";
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"Sounds/sound_bt_touch_down.mp3"});
    tap(eng::Vec2(320, 200));   // the popup's shade takes it
    EXPECT_FALSE(title->hasActed());
    // The same call opens and closes the popup depending on whether one is up, so calling it twice
    // leaves a fresh popup for the back key.
    title->touchOptions();
    EXPECT_EQ(Options::getInstance(), nullptr) << "the button closes an open popup";
    title->touchOptions();
    ASSERT_NE(Options::getInstance(), nullptr);

    // The back key first closes the popup, then asks whether to quit.
    EXPECT_TRUE(backKey());
    EXPECT_EQ(Options::getInstance(), nullptr);
    // One press does one thing: the press that closed the popup must not also bring up the quit
    // question.
    EXPECT_EQ(quitBox(title), nullptr);
    EXPECT_TRUE(backKey());
    NormalTip* box = quitBox(title);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->zOrder(), 999);
    EXPECT_EQ(textOf(box), "Quit Voidmantle?\nSee you soon, commander!");
    // The title gives up the back key while its box is up; otherwise the next press would reach
    // the title instead of cancelling the box. Cancelling hands the key back, as checked below.
    EXPECT_FALSE(title->isBackKeyEnabled());
    EXPECT_TRUE(backKey());   // the box's own: cancel
    frames(1);
    EXPECT_EQ(quitBox(title), nullptr);
    EXPECT_TRUE(title->isBackKeyEnabled());
    EXPECT_EQ(host.quits, 0);

    EXPECT_TRUE(backKey());
    box = quitBox(title);
    ASSERT_NE(box, nullptr);
    // Confirming asks the host to quit exactly once. The earlier cancel left the count at 0, so
    // the 1 comes from this call.
    box->touchOK();
    EXPECT_EQ(host.quits, 1);
    EXPECT_FALSE(title->hasActed());
}

TEST_F(TitleScreenTest, TheLanguageSwitchRedrawsTheWordedPictures) {
    MainMenuScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    const TitleLogo& logo = title->logo();
    EXPECT_EQ(pictureOf(logo.productLogo), "img/logo_voidmantle_en.png");
    EXPECT_EQ(pictureOf(title->enterText()), "img/image_text/into_space_station_0.png");
    ASSERT_NE(title->logoSparkle(), nullptr);
    EXPECT_FLOAT_EQ(title->logoSparkle()->scaleX(), 0.84f);
    // Kept to show that changing the picture, whose size may differ, does not move the text.
    const eng::Vec2 textAt = title->enterText()->position();

    title->touchOptions();
    ASSERT_NE(Options::getInstance(), nullptr);
    tap(centreOf(Options::getInstance()->getLanguageButton()));
    EXPECT_EQ(gLanguage.getLanCode(), kLangZh);
    EXPECT_EQ(pictureOf(logo.productLogo), "img/logo_voidmantle_cn.png");
    EXPECT_EQ(pictureOf(logo.galaxyLogo), "img/logo_galaxy_cn.png");
    EXPECT_EQ(pictureOf(title->enterText()), "img/image_text/into_space_station_1.png");
    // The sparkle is fitted to the worded logo, so its scale changes with the language: 0.84 wide
    // for English, 0.61 for Chinese. Its x is set again to half the new picture's width.
    EXPECT_FLOAT_EQ(title->logoSparkle()->scaleX(), 0.61f);
    EXPECT_FLOAT_EQ(title->logoSparkle()->scaleY(), 1.1f);
    EXPECT_EQ(title->logoSparkle()->position(), eng::Vec2(logo.productLogo->contentSize().width * 0.5f, 35));
    EXPECT_EQ(title->enterText()->position(), textAt);
    // Exactly one action: none would mean the blinking stopped with the switch, and two would mean
    // a second blink was stacked on the first.
    EXPECT_EQ(title->enterText()->runningActionCount(), 1u) << "it goes on blinking";

    // The button toggles, so a second tap must bring back the English picture and scale in full.
    tap(centreOf(Options::getInstance()->getLanguageButton()));
    EXPECT_EQ(pictureOf(logo.productLogo), "img/logo_voidmantle_en.png");
    EXPECT_FLOAT_EQ(title->logoSparkle()->scaleX(), 0.84f);
}

TEST_F(TitleScreenTest, TheLogoBobsAndTheBackdropFollowsTheTilt) {
    MainMenuScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    const TitleLogo& logo = title->logo();
    EXPECT_EQ(logo.group->position(), eng::Vec2(320, kHeight * 0.715f));
    // Two seconds take every part to one end of its swing. The group is then 8 below its middle
    // (812.24 - 8 = 804.24) while the planet and both logos are above theirs; the wings turn by
    // equal and opposite angles.
    frames(60);   // one leg of every motion
    EXPECT_FLOAT_EQ(logo.group->position().y, kHeight * 0.715f - 8);
    EXPECT_FLOAT_EQ(logo.planet->position().y, 5);
    EXPECT_FLOAT_EQ(logo.productLogo->position().y, -60 + 3);
    EXPECT_FLOAT_EQ(logo.galaxyLogo->position().y, -109 + 5);
    EXPECT_FLOAT_EQ(logo.leftWing->rotation(), -1.7f);
    EXPECT_FLOAT_EQ(logo.rightWing->rotation(), 1.7f);
    frames(60);
    EXPECT_FLOAT_EQ(logo.group->position().y, kHeight * 0.715f + 8);
    EXPECT_FLOAT_EQ(logo.leftWing->rotation(), 1.7f);

    EXPECT_EQ(title->parallax()->position(), eng::Vec2(0, 0)) << "still until the first reading";
    // Each reading sets a target of -240 times the tilt: 0.5 gives x -120 and -0.25 gives y 60.
    // Each frame then covers 6% of what is left, so x goes to -7.2 and then to about -13.97.
    eng::TiltDispatcher::instance().handleTilt(0.5f, -0.25f, 0);
    frames(1);
    EXPECT_NEAR(title->parallax()->position().x, -120 * 0.06f, 1e-4);
    EXPECT_NEAR(title->parallax()->position().y, 60 * 0.06f, 1e-4);
    frames(1);
    EXPECT_NEAR(title->parallax()->position().x, -7.2f + (-120 + 7.2f) * 0.06f, 1e-4);
}

TEST_F(TitleScreenTest, TheTitlePlaysItsTuneWhenMusicIsOn) {
    const struct {
        int music;
        bool plays;
    } cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("music " + std::to_string(c.music));
        // Set before the title is made, since the choice to play is checked right after it comes
        // on stage.
        gCommonSave.setInt(kSettingMusic, c.music);
        audio.clearRecord();
        ASSERT_NE(showTitle(), nullptr);
        bool played = false;
        for (const auto& e : audio.record())
            played = played || (e.kind == eng::AudioKind::Music && e.action == eng::AudioAction::Play &&
                                e.path == MainMenuScene::kMusic && e.loop);
        EXPECT_EQ(played, c.plays);
        EXPECT_EQ(gAudioManager.getMusicVolume(), c.music);
        // The screen's tune is named even with music off, when nothing has been played.
        EXPECT_STREQ(Options::currentScreenTune(), MainMenuScene::kMusic);
        d.end();
    }
}

// Every number comes from the game's generator, in this order: the icon, the side, the
// two heights, the flight time, the scale, the wait for the next icon.
TEST_F(TitleScreenTest, FighterIconsCrossAtRandomOneAfterAnother) {
    d.runWithScene(eng::Scene::create());
    frames(1);
    // Draws the seven numbers ahead, then seeds again so that the layer gets the same ones. Any
    // extra or reordered draw in the layer shifts the values and fails the checks below.
    srand48(2024);
    std::vector<double> r;
    for (int i = 0; i < 7; ++i) r.push_back(uniformRandom());
    srand48(2024);
    BackgroundAdorn* adorn = BackgroundAdorn::initLayer();
    ASSERT_NE(adorn, nullptr);
    d.runningScene()->addChild(adorn);

    ASSERT_EQ(adorn->childCount(), 1u);
    auto* icon = dynamic_cast<eng::Sprite*>(adorn->children()[0]);
    ASSERT_NE(icon, nullptr);
    // Holds a reference so the icon can still be asked for its parent after the layer has dropped
    // it.
    eng::Retained<eng::Sprite> held(icon);   // to see it go
    // Cutting off the fraction gives 1 to 4 for a number from 0 up to but not including 1: 0.3
    // gives 2.2, so picture 2.
    const int code = static_cast<int>(4 * r[0] + 1);
    EXPECT_EQ(pictureOf(icon), "img/icons/random_plain_" + std::to_string(code) + ".png");
    const bool fromLeft = r[1] > 0.5;
    // Both ends lie 100 outside the 640 wide screen, so icons appear and vanish out of sight.
    const eng::Vec2 from(fromLeft ? -100 : 740, static_cast<float>(r[2]) * kHeight);
    const eng::Vec2 to(fromLeft ? 740 : -100, static_cast<float>(r[3]) * kHeight);
    EXPECT_EQ(icon->position(), from);
    const float scale = 0.5f + 0.6f * static_cast<float>(r[5]);
    EXPECT_FLOAT_EQ(icon->scale(), scale);
    // The x distance is 840 or -840, so the division is never by zero. A level flight gives a = 0
    // and a rotation of 90 to the right or 270 to the left; climbing at 45 degrees to the right
    // gives 90 - 45 = 45.
    const float a = std::atan((to.y - from.y) / (to.x - from.x)) * 180 / 3.14159265f;
    EXPECT_NEAR(icon->rotation(), fromLeft ? 90 - a : 270 - a, 1e-3);
    ASSERT_EQ(icon->childCount(), 1u);
    auto* trail = dynamic_cast<eng::ParticleSystem*>(icon->children()[0]);
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->positionType(), eng::ParticlePositionType::Grouped);
    EXPECT_EQ(trail->zOrder(), 999);

    const float seconds = 5 + 3.5f * static_cast<float>(r[4]);
    const float next = 2.4f + 3 * static_cast<float>(r[6]);
    // Rounded down to whole frames, so the checks stand one frame before and one after. With a
    // wait of 3.01 s this is 90: one icon after 89 frames, two after 91.
    const int nextFrames = static_cast<int>(next * 30);
    frames(nextFrames - 1);
    EXPECT_EQ(adorn->childCount(), 1u);
    frames(2);
    EXPECT_EQ(adorn->childCount(), 2u) << "the next icon after " << next << " s";
    // Brings the total to three frames past the flight time. Other icons may be in the air by
    // then, so the held icon's parent is checked, not the number of children.
    frames(static_cast<int>(seconds * 30) - nextFrames + 2);
    EXPECT_EQ(icon->parent(), nullptr) << "the first icon is gone after its " << seconds << " s flight";
}

} // namespace
