/*
 * Swaps the game's global state for a private set before each test and swaps it back after. SetUp
 * points the file system, settings and scramble key at a temporary directory, then fills the save,
 * language, galaxies and screen links on top of them, so the order of its steps matters. Tests
 * then register pages with gMainInterfaceManager through the add helpers, hang a page on the stand
 * and touch it. What the page does is read back from the save through the small getters, or from
 * the recorded events and links.
 */
#pragma once
// A station page on stage the way the status bar shows it: a stand hanging from the top
// of a 640 x 960 window, over a fresh save and settings of the test's own, the real
// pictures of Resources/, both language files scrambled into the test package, the
// progress registry emptied and the galaxies "galaxy_1" to "galaxy_3". The station's
// other screens are stood in for by recording links. Everything is put back afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Model/TestDataLoader.h"
#include "Classes/Model/EventRecorder.h"
#include "GameObject/AchievementGalaxy.h"
#include "GameObject/AchievementType.h"
#include "GameObject/CollectionGalaxy.h"
#include "GameObject/CollectionType.h"
#include "Language/Language.h"
#include "Model/CommonSave.h"
#include "Model/Data.h"
#include "Model/DataLoader.h"
#include "Model/FighterManager.h"
#include "Model/GalaxyData.h"
#include "Model/GalaxyManager.h"
#include "Model/MainInterfaceManager.h"
#include "Classes/Model/PackageFiles.h"
#include "UI/ScreenLinks.h"
#include "UiSceneFixture.h"
#include "Utils/AudioManager.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Control.h"

namespace stationtest {

// SetUp gives this key to the data loader and scrambled() uses it for the files it prepares. The
// two must agree, or the loader could not read them.
constexpr char kKey[] = "St4t-Pages#1";
// With its anchor at the middle of its top edge, the 274-high stand reaches from y 1078 down to
// 804, so its top 118 points lie above the window. It is centred on x 320 and covers 6 to 634.
const eng::Vec2 kStandAt(320, 960 + 118);   // the status bar's stand, up
const eng::Size kStand(628, 274);

// One achievement as the file would give it.
struct Goal {
    // Also forms the two-digit end of the text keys and can raise the page's count, see
    // addAchievementPage().
    int id;
    int kind;
    int target;
    int gems = 0, energy = 0, diamonds = 0;
    int fragmentId = 0, fragments = 0;
};

// One collection set: its first article (the five from it), its reward code and amount.
struct Set {
    // A value of 6 makes a set of articles 6 to 10.
    int firstArticle;
    int code;
    int amount;
};

// A derived fixture that overrides SetUp() or TearDown() has to call these as well, since the
// helpers rely on the global state they set and restore.
class StationPageTest : public uitest::UiSceneTest {
protected:
    void SetUp() override {
        UiSceneTest::SetUp();
        // mkdtemp writes the generated name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/vm-station-page-XXXXXX";
        const char* made = mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        dir = made;
        eng::FileSystem& files = eng::FileSystem::instance();
        // Taken before the paths are changed, because TearDown() restores exactly this list.
        savedPaths = files.searchPaths();
        std::vector<std::string> paths = savedPaths;
        paths.push_back(packagefiles::resources().string());   // the real pictures, after the test's own files
        files.setSearchPaths(paths);
        // The writable directory and the settings store are moved to the temporary directory
        // before gData.init(), so the save starts out empty and the user's own files are not
        // involved.
        files.setWritableDir(dir);
        savedKey = testDataLoader().getScrambleKey();
        testDataLoader().setScrambleKey(kKey);
        eng::SettingsStore::instance().openAt(dir);
        ASSERT_TRUE(gData.init());
        ASSERT_TRUE(gData.checkAndFixDefaults());
        gCommonSave.setInt(kSettingMusic, 1);
        gCommonSave.setInt(kSettingSound, 1);
        // The plain language files are scrambled first, because the loader undoes the scrambling
        // with kKey when it reads them.
        for (const char* code : {"en", "zh"})
            package.write(std::string("Lang/lang.") + code,
                          scrambled(packagefiles::resource(std::string("Lang/lang.") + code)));
        // Puts a file under each sound's name. The content is one letter, not sound data, so tests
        // can check which sound was asked for but not how it plays.
        for (const char* sound : {"Sounds/sound_get_gem.mp3", "Sounds/sound_get_diamon.mp3",
                                  "Sounds/sound_get_fragment.mp3", "Sounds/sound_stage_list.mp3",
                                  "Sounds/sound_get_achievement.mp3"})
            package.write(sound, "x");
        // Has to follow both the key and the writing of the language files. Number 0 is English, 1
        // is Chinese.
        ASSERT_TRUE(testDataLoader().loadBuiltinLanguage(0));

        // The old manager is set aside, not deleted. The new one belongs to the fixture until
        // TearDown() deletes it.
        savedGalaxies = gGalaxyManager;
        gGalaxyManager = new GalaxyManager();
        for (int g = 1; g <= 3; ++g) {
            // The names match those the add helpers give their pages, which is how a page and its
            // galaxy belong together.
            auto galaxy = std::make_unique<GalaxyData>(g, "galaxy_" + std::to_string(g));
            galaxy->stages = 10;
            gGalaxyManager->addGalaxy(std::move(galaxy));
        }

        savedLinks = gScreenLinks;
        // Starts from a blank set, so no link wired by the game remains. The ones below either
        // answer false or note their call in links.
        gScreenLinks = ScreenLinks();
        gScreenLinks.titleExists = [] { return false; };
        gScreenLinks.statusbarExists = [] { return false; };
        gScreenLinks.battleIsEndless = [] { return false; };
        // These lambdas hold a pointer to the fixture, so they must not outlive it. TearDown()
        // puts the old links back for that reason too.
        gScreenLinks.carouselCensorNewAchievement = [this] { links.push_back("carousel achievement"); };
        gScreenLinks.statusbarCensorNewAchievement = [this] { links.push_back("statusbar achievement"); };
        gScreenLinks.carouselCensorNewCollection = [this] { links.push_back("carousel collection"); };
        gScreenLinks.statusbarCensorNewCollection = [this] { links.push_back("statusbar collection"); };
        gScreenLinks.titleChangeLanguage = [this] { links.push_back("title language"); };
        gScreenLinks.carouselChangeLanguage = [this] { links.push_back("carousel language"); };
        gScreenLinks.statusbarChangeLanguage = [this] { links.push_back("statusbar language"); };

        stand = eng::Node::create();
        stand->setContentSize(kStand);
        stand->setAnchorPoint(eng::Vec2(0.5f, 1));
        stand->setPosition(kStandAt);
        scene->addChild(stand);
        // Registered last, so that events sent while the save was being set up are not counted as
        // the page's. The sound record is cleared for the same reason.
        events.listen({kEventSaveProgress, kEventUpdateGem, kEventUpdateEnergy, kEventUpdateDiamon,
                       kEventUpdateTatter});
        audio.clearRecord();
    }

    // Takes things down from the page inwards: first the nodes that use the globals, then the
    // globals, then the files beneath them.
    void TearDown() override {
        // GoogleTest runs TearDown() even when an assertion stopped SetUp(), so the stand may not
        // have been made.
        if (stand) stand->removeFromParent();
        d.end();
        // Restored after the stage has ended, so a link called by a closing page still reaches the
        // recorder.
        gScreenLinks = savedLinks;
        // Needed for tests that called registerEventObserve(), as the manager is global and would
        // go on listening in the next test.
        gMainInterfaceManager.removeEventObserve();
        gMainInterfaceManager.removeAllAchievementGalaxy();
        gMainInterfaceManager.removeAllCollectionGalaxy();
        gFighterManager.removeAllFighterType();
        delete gGalaxyManager;
        gGalaxyManager = savedGalaxies;
        gData.close();
        gData.clearFighterList();
        gAudioManager.setEffectsVolume(1);
        gAudioManager.setMusicVolume(1);
        audio.stopMusic();
        eng::SettingsStore::instance().resetForTests();
        eng::SpriteFrameCache::instance().removeAll();
        testDataLoader().setScrambleKey(savedKey.c_str());
        eng::FileSystem::instance().setSearchPaths(savedPaths);
        eng::FileSystem::instance().setWritableDir("");
        // With an error code remove_all reports trouble instead of throwing, so a failed clean-up
        // does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        UiSceneTest::TearDown();
    }

    // The package's player fighter list and the file of every fighter it names, scrambled
    // into the test package, then loaded.
    void loadPlayerFighters() {
        const std::string list = packagefiles::resource("Units/player_fighter_list");
        package.write("Units/player_fighter_list", scrambled(list));
        size_t start = 0;
        // Each line starts with a fighter's name up to the comma. For "alpha,3\nbeta,1\n" the
        // first pass has start 0 and end 7 and gives "alpha", the next starts at 8 and gives
        // "beta".
        while (start < list.size()) {
            size_t end = list.find('\n', start);
            // The last line may come without a line break, in which case it ends with the text.
            if (end == std::string::npos) end = list.size();
            const std::string name = list.substr(start, list.find(',', start) - start);
            // On a blank line the search for a comma runs on into the next line and yields a name
            // that is not empty, so it is end > start that rejects the line.
            if (!name.empty() && end > start)
                package.write("Units/" + name, scrambled(packagefiles::resource("Units/" + name)));
            start = end + 1;
        }
        // Comes after the loop because loading the list needs the files of the fighters it names.
        ASSERT_TRUE(testDataLoader().loadFighterList());
    }

    // XORs the text with the key, repeated as often as needed and starting anew for each text.
    // Applying it twice gives the original back. The argument is taken by value, so the caller's
    // string is unchanged, and an empty text stays empty.
    static std::string scrambled(std::string text) {
        const size_t n = std::strlen(kKey);
        for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>(text[i] ^ kKey[i % n]);
        return text;
    }

    // A page of achievements under the name of galaxy `index`, each goal bound to its save.
    static void addAchievementPage(int index, const std::vector<Goal>& goals, int count = 0) {
        auto* page = new AchievementGalaxy();
        page->setName("galaxy_" + std::to_string(index));
        page->setIndex(index);
        page->setLocked(false);
        for (const Goal& goal : goals) {
            auto* record = new AchievementType();
            record->setId(goal.id);
            char key[32];
            // Ids are padded to two digits: goal 4 of page 1 gets the key "ach_1_04" and the text
            // key "ach_text_1_04".
            std::snprintf(key, sizeof key, "ach_%d_%02d", index, goal.id);
            record->setKey(key);
            std::snprintf(key, sizeof key, "ach_text_%d_%02d", index, goal.id);
            record->setText(key);
            record->setKind(goal.kind);
            record->setTarget(goal.target);
            record->setGemReward(goal.gems);
            record->setEnergyReward(goal.energy);
            record->setDiamondReward(goal.diamonds);
            // Id 0 stands for no fragment reward, and the amount is then ignored.
            if (goal.fragmentId) record->setFragmentAmount(goal.fragmentId, goal.fragments);
            record->setExchange(index, 0);
            page->addAchievementType(record);
            // The count follows the highest id, not the number of goals: goals 1 and 4 give a
            // count of 4.
            page->setCount(std::max(page->getCount(), goal.id));
        }
        // A count other than 0 replaces the derived one, even when it is lower.
        if (count) page->setCount(count);
        // The page is handed over once it is filled. TearDown() clears the manager, so tests do
        // not delete pages.
        gMainInterfaceManager.addAchievementGalaxy(page);
    }

    // Returns null when the page is not registered, so a test can look for a page that should be
    // absent.
    static AchievementType* goal(int page, int id) {
        AchievementGalaxy* galaxy = gMainInterfaceManager.findAchievementGalaxy(page);
        return galaxy ? galaxy->findAchievementType(id) : nullptr;
    }

    // A collection page of sets under the name of galaxy `index`.
    static void addCollectionPage(int index, const std::vector<Set>& sets) {
        auto* page = new CollectionGalaxy();
        page->setName("galaxy_" + std::to_string(index));
        page->setIndex(index);
        page->setLocked(false);
        // Sets are numbered from 1 in the order given, independent of their articles.
        int id = 0;
        for (const Set& s : sets) {
            auto* set = new CollectionType();
            set->setId(++id);
            set->setName("collection_name_" + std::to_string(index));
            // The first set keeps the plain name and later ones add their number: on page 2 they
            // are "collection_name_2", "collection_name_2_2", "collection_name_2_3".
            if (id > 1) set->setName(set->getName() + "_" + std::to_string(id));
            std::vector<int> articles;
            for (int j = 0; j < 5; ++j) articles.push_back(s.firstArticle + j);
            set->setCollectionVector(&articles);
            set->setReward(s.code, s.amount);
            page->addCollectionType(set);
        }
        gMainInterfaceManager.addCollectionGalaxy(page);
    }

    // Counts go to consecutive articles: holdArticles(6, {1, 0, 1}) sets 6 to 1, 7 to 0 and 8 to
    // 1, and leaves 9 and 10 as they were.
    static void holdArticles(int first, std::vector<int> counts) {
        for (size_t j = 0; j < counts.size(); ++j) gData.setCollectionNumber(first + static_cast<int>(j), counts[j]);
    }
    // The getters fill a reference. Starting from 0 makes the result 0 if nothing is written to
    // it, and the same holds for the four functions below.
    static int articleCount(int id) {
        int n = 0;
        gData.getCollectionNumber(id, n);
        return n;
    }
    static int gems() {
        int n = 0;
        gData.getGem(n);
        return n;
    }
    static int energy() {
        int n = 0;
        gData.getEnergy(n);
        return n;
    }
    static int diamonds() {
        int n = 0;
        gData.getDiamon(n);
        return n;
    }
    static int tatters(int id) {
        int n = 0;
        gData.getTatterNumber(id, n);
        return n;
    }

    // The centre of a node, in window coordinates.
    static eng::Vec2 centreOf(const eng::Node* node) {
        // Half the content size is a point in the node's own coordinates, which the conversion
        // then carries to the window.
        const eng::Size s = node->contentSize();
        return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }
    // A finger that goes down, moves by `by` in steps, waits and lets go.
    void drag(eng::Vec2 from, eng::Vec2 by, int steps = 4, int framesBetween = 0) {
        began(from);
        // With 4 steps and an offset of (-40, 0) the finger passes -10, -20, -30 and -40. The
        // frames run before each move, so none pass between the last move and the release.
        for (int i = 1; i <= steps; ++i) {
            frames(framesBetween);
            // The cast keeps the fraction: in whole numbers 1 / 4 would be 0 and the finger would
            // stay put until the last step.
            moved(from + by * (static_cast<float>(i) / steps));
        }
        ended(from + by);
    }

    std::string dir;
    std::vector<std::string> savedPaths;
    std::string savedKey;
    GalaxyManager* savedGalaxies = nullptr;
    // Null until SetUp() has made it. The scene holds it as a child, so it is removed from there
    // and not deleted.
    eng::Node* stand = nullptr;
    EventRecorder events;
    // One entry per call in the order they came, so tests can check both which screens were told
    // and how often.
    std::vector<std::string> links;
    ScreenLinks savedLinks;   // what the game wired, put back afterwards
};

} // namespace stationtest
