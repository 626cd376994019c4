#pragma once
// The opening, the title and the loading scene over the game's real content: the
// station's fixture (a fresh save, the English texts, galaxies 1 to 3 and two black
// holes, the repository's pictures and sounds, a 640 x 1136 window on a manual clock)
// with the repository's fighter files, maps and both language files scrambled into its
// package. The tutorial battle counts as done unless a test says otherwise, and the
// scene director starts with nothing chosen. A battle world a test makes goes with it.

#include <filesystem>
#include <string>

#include "StationFixture.h"
#include "Game/Game.h"
#include "Model/FighterManager.h"
#include "UI/MainLoading.h"
#include "UI/MainMenuScene.h"
#include "UI/StartupNotice.h"
#include "engine/app/Transition.h"

namespace titletest {

constexpr float kTick = 0.1f;   // the loading scene's step, as one frame

class TitleTest : public stationtest::StationTest {
protected:
    void SetUp() override {
        StartupNotice::reset();   // its object lives for the process: made before the count
        StationTest::SetUp();
        namespace fs = std::filesystem;
        const fs::path resources = packagefiles::resources();
        for (const char* folder : {"Units", "Maps", "Lang"})
            for (const fs::directory_entry& e : fs::recursive_directory_iterator(resources / folder)) {
                const std::string relative = fs::relative(e.path(), resources).generic_string();
                // The galaxy file is the fixture's own.
                if (e.is_regular_file() && relative != "Maps/galaxy") writeScrambled(relative, packagefiles::read(e.path()));
            }
        gCommonSave.setInt(kSettingTutorial1, 1);
        gGameDirector = GameDirector();
    }
    void TearDown() override {
        d.end();
        delete gGame;
        gGame = nullptr;
        gFighterManager.removeAllFighterType();
        gFighterManager.removeAllWeaponType();
        gMainInterfaceManager.removeGameObserver();
        gGameDirector = GameDirector();
        StartupNotice::reset();
        StationTest::TearDown();
    }

    // The title as the opening hands over to it, once it is on stage.
    MainMenuScene* showTitle() {
        d.runWithScene(MainMenuScene::scene());
        frames(1);
        return MainMenuScene::getInstance();
    }
    // The running fade, or null.
    eng::TransitionFade* runningFade() const { return dynamic_cast<eng::TransitionFade*>(d.runningScene()); }
    // The loading scene that runs, or that the running fade leads to.
    MainLoading* loadingScene() const {
        if (eng::TransitionFade* fade = runningFade()) return dynamic_cast<MainLoading*>(fade->inScene());
        return dynamic_cast<MainLoading*>(d.runningScene());
    }
    // Frames of 0.1 s, one loading tick each.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) d.mainLoop(kTick);
    }
    static bool backKey() { return eng::BackKeyDispatcher::instance().handleBackKey(); }
    // Until the running fade is over.
    void finishFade() {
        for (int i = 0; i < 60 && runningFade(); ++i) frames(1);
    }
};

} // namespace titletest
