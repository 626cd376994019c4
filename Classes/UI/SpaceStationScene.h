#pragma once
// The station hub, the scene between battles: the drifting backdrop, the carousel of
// panel buttons and the status bar with the open panel, with the station's music.

#include "engine/scene/Scene.h"

class SpaceStationScene : public eng::Scene {
public:
    static constexpr const char* kMusic = "Sounds/music_spacestation.mp3";

    // A new hub scene (autoreleased), or null.
    static SpaceStationScene* scene();
    virtual bool init();
};
