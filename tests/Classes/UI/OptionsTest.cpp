/*
 * Tests the Options screen in its two forms, a page hung on the fixture's stand and a popup placed
 * on the scene. Taps on its switches and buttons are followed through to the saved settings, the
 * audio volumes and records, the loaded language and the texts shown. Options keeps one current
 * instance, set while it is open and null after removal, so loops remove the page before opening
 * the next. Records and event lists are cleared just before the taps under test, so that only
 * their effects are counted.
 */
#include <gtest/gtest.h>

#include "Classes/Model/TestDataLoader.h"
#include "StationPageFixture.h"
#include "UI/AboutLayer.h"
#include "UI/HelpLayer.h"
#include "UI/Options.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/MenuItem.h"

namespace {

using eng::Vec2;

class OptionsTest : public stationtest::StationPageTest {
protected:
    Options* openPage() {
        Options* options = Options::initLayer(false);
        EXPECT_NE(options, nullptr);
        stand->addChild(options);
        frames(10);
        return options;
    }
    // Nothing places a popup for it, unlike a page on the stand, so its offset is set here before
    // it joins the scene.
    Options* openPopup() {
        Options* options = Options::initLayer(true);
        EXPECT_NE(options, nullptr);
        options->setPosition(Options::kPopupX, Options::kPopupY);
        scene->addChild(options, Options::kPopupZ);
        frames(10);
        return options;
    }
    // Gives an empty string when the item has no sprite or texture, so a comparison with an image
    // path fails instead of crashing. The item itself must not be null.
    static std::string normalImage(eng::MenuItemSprite* item) {
        auto* sprite = dynamic_cast<eng::Sprite*>(item->normalImage());
        return sprite && sprite->texture() ? sprite->texture()->name() : "";
    }
    // Lists only the starts of music, in order; volume changes and effects in the same record are
    // left out.
    std::vector<std::string> musicPlayed() const {
        std::vector<std::string> out;
        for (const auto& e : audio.record())
            if (e.kind == eng::AudioKind::Music && e.action == eng::AudioAction::Play) out.push_back(e.path);
        return out;
    }
    // The two switch captions come first, then the button captions by index. Absent buttons are
    // skipped, so a shorter list means fewer buttons.
    static std::vector<std::string> labels(Options* options) {
        std::vector<std::string> out{options->getMusicLabel()->string(), options->getSoundLabel()->string()};
        for (int i = 0; i < Options::kButtonLabels; ++i)
            if (eng::Label* l = options->getButtonLabel(i)) out.push_back(l->string());
        return out;
    }
};

TEST_F(OptionsTest, ThePageHasTheSwitchesAndFourButtons) {
    // Set before the page opens, and only for sound, so that the two switches must show different
    // images: each has to read its own setting.
    gCommonSave.setInt(kSettingSound, 0);
    Options* options = openPage();
    EXPECT_EQ(Options::getInstance(), options);
    EXPECT_FALSE(options->isPopup());
    EXPECT_EQ(options->getMusicLabel()->position(), Vec2(125 + 93, -65));
    EXPECT_EQ(options->getSoundLabel()->position(), Vec2(125 + 93, -185));
    EXPECT_EQ(options->getMusicSwitch()->tag(), Options::kMusicSwitchTag);
    EXPECT_EQ(options->getSoundSwitch()->tag(), Options::kSoundSwitchTag);
    // The switch stands 188 to the right of its label's position, at x = 406, on the same row.
    EXPECT_EQ(options->getMusicSwitch()->position(), Vec2(125 + 93 + 188, -65));
    EXPECT_EQ(normalImage(options->getMusicSwitch()), "img/buttons/btn_on.png");
    EXPECT_EQ(normalImage(options->getSoundSwitch()), "img/buttons/btn_off.png");
    // The four buttons share x = 312 and follow each other 78 apart, from -292 down to -526.
    const struct {
        eng::MenuItemSprite* item;
        float y;
    } buttons[] = {{options->getLanguageButton(), -292},
                   {options->getHelpButton(), -370},
                   {options->getAboutButton(), -448},
                   {options->getBackButton(), -526}};
    for (const auto& b : buttons) {
        ASSERT_NE(b.item, nullptr);
        EXPECT_EQ(b.item->position(), Vec2(312, b.y));
        EXPECT_EQ(b.item->contentSize(), eng::Size(420, 62));
    }
    EXPECT_EQ(labels(options), (std::vector<std::string>{"Music", "Sound", "Language: English", "Help", "About",
                                                          "Back to Title"}));
    EXPECT_EQ(options->getCloseButton(), nullptr);
    options->removeFromParent();
    EXPECT_EQ(Options::getInstance(), nullptr);
}

TEST_F(OptionsTest, ThePopupHasOnlyTheSwitchesAndTheLanguageButton) {
    Options* options = openPopup();
    EXPECT_TRUE(options->isPopup());
    EXPECT_EQ(options->getHelpButton(), nullptr);
    EXPECT_EQ(options->getAboutButton(), nullptr);
    EXPECT_EQ(options->getBackButton(), nullptr);
    ASSERT_NE(options->getLanguageButton(), nullptr);
    EXPECT_EQ(options->getLanguageButton()->position(), Vec2(320, -322));
    // 320 - 195 + 93 = 218, the same x as on the page; the row is 15 lower, at -80 instead of -65.
    EXPECT_EQ(options->getMusicLabel()->position(), Vec2(320 - 195 + 93, -80));
    // The backdrop covers the window under the popup's offset and takes its taps.
    addProbe("title", 1);
    tap(Vec2(30, 30));
    EXPECT_TRUE(journal.empty());

    // Keeps the popup alive after its close button removes it, so that its parent can still be
    // read.
    eng::Retained<Options> watch(options);
    ASSERT_NE(options->getCloseButton(), nullptr);
    tap(centreOf(options->getCloseButton()));
    EXPECT_EQ(options->parent(), nullptr);
    EXPECT_EQ(Options::getInstance(), nullptr);
}

TEST_F(OptionsTest, MusicSwitchesOffAndOnWithTheTuneOfTheScreen) {
    // The title's tune wins even though a status bar exists too, as the first row shows. Without a
    // title the status bar means the station, and with neither of them the battle's kind decides.
    const struct {
        const char* screen;
        bool title, statusbar, endless;
        const char* tune;
    } cases[] = {
        {"title", true, true, false, "Sounds/music_title.mp3"},
        {"station", false, true, false, "Sounds/music_spacestation.mp3"},
        {"finite battle", false, false, false, "Sounds/music_galaxy.mp3"},
        {"endless battle", false, false, true, "Sounds/music_blackhole.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        // All three links are replaced in each round before the page opens, so no answer is left
        // over from the previous screen.
        gScreenLinks.titleExists = [&c] { return c.title; };
        gScreenLinks.statusbarExists = [&c] { return c.statusbar; };
        gScreenLinks.battleIsEndless = [&c] { return c.endless; };
        Options* options = openPage();
        audio.clearRecord();

        tap(centreOf(options->getMusicSwitch()));   // on -> off
        EXPECT_EQ(gCommonSave.getInt(kSettingMusic), 0);
        EXPECT_EQ(audio.musicVolume(), 0);
        EXPECT_EQ(normalImage(options->getMusicSwitch()), "img/buttons/btn_off.png");
        // Switching off only mutes; a tune started here would be an error.
        EXPECT_TRUE(musicPlayed().empty());

        tap(centreOf(options->getMusicSwitch()));   // off -> on
        EXPECT_EQ(gCommonSave.getInt(kSettingMusic), 1);
        EXPECT_EQ(audio.musicVolume(), 1);
        EXPECT_EQ(normalImage(options->getMusicSwitch()), "img/buttons/btn_on.png");
        // Exactly one start is expected, so switching on must pick the right tune at once and not
        // start another first.
        EXPECT_EQ(musicPlayed(), std::vector<std::string>{c.tune});
        EXPECT_TRUE(audio.isMusicPlaying());
        EXPECT_EQ(effectsPlayed().size(), 2u) << "a click for each tap";
        options->removeFromParent();
    }
}

// The new setting takes effect before the click is played: switching off is therefore silent,
// while switching on can already be heard.
TEST_F(OptionsTest, SoundOffIsSilentAtOnceAndSoundOnClicks) {
    Options* options = openPage();
    audio.clearRecord();
    tap(centreOf(options->getSoundSwitch()));
    EXPECT_EQ(gCommonSave.getInt(kSettingSound), 0);
    EXPECT_EQ(audio.effectsVolume(), 0);
    EXPECT_TRUE(effectsPlayed().empty()) << "no click once the sound is off";
    EXPECT_EQ(normalImage(options->getSoundSwitch()), "img/buttons/btn_off.png");

    tap(centreOf(options->getSoundSwitch()));
    EXPECT_EQ(gCommonSave.getInt(kSettingSound), 1);
    EXPECT_EQ(audio.effectsVolume(), 1);
    // The record was not cleared between the taps, so this one sound belongs to the second tap.
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{kButtonTapSound});
    EXPECT_FALSE(options->getSoundSwitch()->isSelected());
}

TEST_F(OptionsTest, TheLanguageButtonSwitchesEveryOpenScreenAndTheChoiceIsKept) {
    // The saved number is 0 for English and 1 for Chinese. With no language loaded the button goes
    // to English, not on to Chinese.
    const struct {
        VDLangCode before;
        int lan;
        VDLangCode after;
        const char* music;
    } cases[] = {
        {kLangNone, 0, kLangEn, "Music"},   // nothing loaded yet: English
        {kLangEn, 1, kLangZh, "音乐"},
        {kLangZh, 0, kLangEn, "Music"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lan);
        gLanguage.purge();
        if (c.before != kLangNone) {
            ASSERT_TRUE(testDataLoader().loadBuiltinLanguage(c.before));
        } else {
            eng::LogCapture quiet;   // loading "no language" is reported as a failed precondition
            gLanguage.load(nullptr, 0, kLangNone);
        }
        Options* options = openPage();
        // Cleared after the page is open, so the list below holds just what the language button
        // sets off, in that order.
        links.clear();

        tap(centreOf(options->getLanguageButton()));
        EXPECT_EQ(gCommonSave.getInt(kSettingLan), c.lan);
        EXPECT_EQ(gLanguage.getLanCode(), c.after);
        EXPECT_EQ(links, (std::vector<std::string>{"title language", "carousel language", "statusbar language"}));
        EXPECT_EQ(options->getMusicLabel()->string(), c.music);
        EXPECT_EQ(options->getButtonLabel(Options::kLanguageLabel)->string(),
                  c.after == kLangZh ? "语言：中文" : "Language: English");
        // Compared with the loaded table instead of a fixed text, so the check holds in both
        // languages.
        EXPECT_EQ(options->getButtonLabel(Options::kBackLabel)->string(), gLanguage.getString("back_to_main_menu"));
        options->removeFromParent();
    }

    // A restart: the settings are read again from their file, and start-up loads the
    // language they name; the options show the saved switches.
    tap(centreOf(openPage()->getLanguageButton()));   // to Chinese
    tap(centreOf(Options::getInstance()->getMusicSwitch()));   // music off
    Options::getInstance()->removeFromParent();
    // The store is emptied before it is reopened, and the language purged, so that the checks
    // below cannot pass on values still in memory.
    eng::SettingsStore::instance().resetForTests();
    eng::SettingsStore::instance().openAt(dir);
    gLanguage.purge();
    ASSERT_TRUE(testDataLoader().loadLanguageOfSetting());
    EXPECT_EQ(gLanguage.getLanCode(), kLangZh);
    Options* again = openPage();
    EXPECT_EQ(again->getMusicLabel()->string(), "音乐");
    EXPECT_EQ(normalImage(again->getMusicSwitch()), "img/buttons/btn_off.png");
    // Sound was never touched, so it shows that saving the music switch left its neighbour alone.
    EXPECT_EQ(normalImage(again->getSoundSwitch()), "img/buttons/btn_on.png");
}

TEST_F(OptionsTest, HelpAndCreditsOpenOneAtATimeOverThePage) {
    Options* options = openPage();
    tap(centreOf(options->getHelpButton()));
    HelpLayer* help = HelpLayer::getInstance();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->parent(), options->getContentNode());
    EXPECT_EQ(help->zOrder(), Options::kPanelZ);
    frames(15);

    // The page's buttons are under the panel's backdrop; called directly they still
    // open nothing more while the panel is there.
    options->touchAbout();
    options->touchHelp();
    EXPECT_EQ(AboutLayer::getInstance(), nullptr);
    // The same pointer as before: a second call must neither replace the open panel nor stack
    // another on it.
    EXPECT_EQ(HelpLayer::getInstance(), help);

    // The panel leaves its parent when closed; this reference lets the test look at it afterwards.
    eng::Retained<HelpLayer> watch(help);
    tap(centreOf(help->getBackButton()));
    frames(15);
    EXPECT_EQ(help->parent(), nullptr);
    EXPECT_EQ(HelpLayer::getInstance(), nullptr);

    tap(centreOf(options->getAboutButton()));
    ASSERT_NE(AboutLayer::getInstance(), nullptr);
    frames(15);
    // The rule holds the other way round too: with the credits open, help stays shut.
    options->touchHelp();
    EXPECT_EQ(HelpLayer::getInstance(), nullptr);
}

TEST_F(OptionsTest, BackToTheTitleSavesOnceAndLeavesOnce) {
    Options* options = openPage();
    events.entries.clear();
    tap(centreOf(options->getBackButton()));
    // The page must still be there after the first tap, since its button is looked up again; the
    // second tap must not save a second time.
    tap(centreOf(options->getBackButton()));
    EXPECT_EQ(events.count(kEventSaveProgress), 1);
}

} // namespace
