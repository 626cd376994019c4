#pragma once
// The one place where the game moves between the title, the station and battles. Each
// move replaces the running scene by the loading scene with a load type and a value
// saying where the move came from; the loading scene performs the load and shows the
// target. The director also creates and deletes the battle world and the judge, and
// remembers the chosen galaxy, stage and whether this is the tutorial battle.
// Main thread only.

namespace eng {
class Scene;
}

enum LoadingType {
    kLoadSpaceStation = 1,
    kLoadBattle = 2,
    kLoadRestart = 3,
    kLoadHome = 4,
    kLoadNextStage = 5,
};

class GameDirector {
public:
    static constexpr int kLoadingSceneTag = 2014;
    static constexpr float kFadeSeconds = 0.4f;

    // Makes the loading scene of a move (autoreleased; null when it cannot be made).
    using LoadingSceneMaker = eng::Scene* (*)(int type, int value);

    // A new battle of the galaxy and stage (stage -1 for an endless galaxy).
    void startGame(int galaxy, int stage);
    // The same battle again; from: 2 the pause window, 3 the result window.
    void restartGame(int from);
    // The stage after the given one, or stage 1 of the next finite galaxy.
    void startNextStage(int galaxy, int stage);
    // Whether startNextStage would start a battle: not after the last stage of the last
    // finite galaxy, nor from a galaxy that is unknown or endless. Windows ask it before
    // they charge for the next stage.
    bool canStartNextStage(int galaxy, int stage) const;
    // from: 0 the title, 2 the pause window, 3 the result or tutorial-over window.
    void enterSpaceStation(int from);
    void backToHome();
    // A battle whose load failed never starts: its world and judge go as when leaving a
    // battle, and the player goes back where it was chosen: the title (load type 4,
    // value 1) or the station (load type 1, value 3).
    void abandonGame(bool toTitle);
    void startLoading(int type, int value);

    int getGalaxy() const { return galaxy_; }
    int getStage() const { return stage_; }
    bool isTutorial() const { return tutorial_; }

    // The loading scene's factory, MainLoading::scene unless a test records the moves
    // instead; without one a move changes no scene and says so in the log.
    static eng::Scene* makeLoadingScene(int type, int value);
    void setLoadingSceneMaker(LoadingSceneMaker maker) { loadingSceneMaker_ = maker; }
    LoadingSceneMaker getLoadingSceneMaker() const { return loadingSceneMaker_; }

private:
    // Stops and deletes the battle world; its map's fighter types leave the registry
    // once nothing of the world can read them any more.
    void deleteWorld();

    int galaxy_ = -1;
    int stage_ = -1;
    bool tutorial_ = false;
    LoadingSceneMaker loadingSceneMaker_ = &GameDirector::makeLoadingScene;
};

extern GameDirector& gGameDirector;
