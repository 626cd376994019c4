#pragma once
// The loading scene every move between the title, the station and a battle passes
// through: it fills a bar of ten cells in 2 s, performs the one load of its type on its
// third tick and then shows the target scene. A battle whose load fails never starts: the
// player goes back to where the battle was chosen.

#include "engine/base/Array.h"
#include "engine/scene/Scene.h"

namespace eng {
class Label;
class Sprite;
} // namespace eng

class GameMap;

class MainLoading : public eng::Scene {
public:
    static constexpr const char* kTraceName = "loading";
    static constexpr int kDirectorTag = 2014;   // the tag the scene director gives it
    static constexpr float kTickSeconds = 0.1f;
    static constexpr int kLoadTick = 2;   // the tick count at which the load runs: the third tick
    static constexpr int kTipCount = 16;  // "loading_tip_1" .. "loading_tip_16"

    // Logs "MainLoading Created!" and "MainLoading Released!".
    MainLoading();
    ~MainLoading() override;

    // A loading scene for a LoadingType and where the move came from (autoreleased), or null.
    static MainLoading* scene(int type, int value);
    virtual bool init(int type, int value);

    // The label and the lit cells for a percent.
    virtual void setLoadingLabelPro(int percent);

    // The loop starts only once the fade into the scene is over.
    void onEnterTransitionFinished() override;
    void onExit() override;

    int loadType() const { return type_; }
    int value() const { return value_; }
    int percent() const { return percent_; }
    int tickCount() const { return ticks_; }
    float elapsed() const { return elapsed_; }
    // The battle was chosen on the title (only the tutorial battle is).
    bool comesFromTitle() const { return fromTitle_; }
    eng::Label* percentLabel() const { return label_; }
    eng::Label* tipLabel() const { return tip_; }
    const eng::RefArray<eng::Sprite>& cells() const { return cells_; }

private:
    void loading(float dt);
    // The load of the type; false when the battle cannot start.
    bool load();
    bool loadBattle(GameMap* map);
    // At 100 %: the target scene, with the label at 100 only once it is built.
    void showTarget();
    void giveUpBattle(const char* why);

    int type_ = -1;
    int value_ = -1;
    float elapsed_ = 0;
    int percent_ = 0;
    int ticks_ = 0;
    bool fromTitle_ = false;
    eng::Label* label_ = nullptr;   // children
    eng::Label* tip_ = nullptr;
    eng::RefArray<eng::Sprite> cells_;
};
