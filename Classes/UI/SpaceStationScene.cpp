/*
 * Assembles the station from its backdrop, carousel and status bar, and starts the music unless
 * its volume is zero; if one of the layers cannot be made, there is no scene.
 */
#include "UI/SpaceStationScene.h"

#include "UI/MainButtonList.h"
#include "UI/SpaceBackground.h"
#include "UI/Statusbar.h"
#include "Utils/AudioManager.h"
#include "engine/audio/AudioEngine.h"

SpaceStationScene* SpaceStationScene::scene() {
    auto* hub = new SpaceStationScene();
    if (!hub->init()) {
        hub->release();
        return nullptr;
    }
    hub->autorelease();
    return hub;
}

bool SpaceStationScene::init() {
    setTraceName("station");
    SpaceBackground* background = SpaceBackground::initLayer();
    MainButtonList* buttons = MainButtonList::initLayer();
    Statusbar* statusbar = Statusbar::initLayer();
    if (!background || !buttons || !statusbar) return false;
    addChild(background, 0);
    // All share order 0, so the sequence of these calls puts the status bar in front and the
    // backdrop behind.
    addChild(buttons, 0);
    addChild(statusbar, 0);
    if (gAudioManager.getMusicVolume() > 0) eng::AudioEngine::instance().playMusic(kMusic, true);
    return true;
}
