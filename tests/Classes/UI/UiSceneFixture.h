#pragma once
// A running scene in a 640 x 960 window for the game's widget tests: touches and the back
// key injected through the dispatchers, a manual clock, silent audio that records what
// it was asked to play, the button sounds and a few pictures of known sizes in a
// throw-away package, and the language texts the widgets show. The teardown checks that
// nothing made in a test outlives its scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Language/Language.h"
#include "StageFixture.h"
#include "UI/ButtonSound.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/fixtures/PackageDir.h"

namespace uitest {

using Journal = std::vector<std::string>;

using stagetest::kFrame;
const eng::Size kWindow(640, 960);

// A full-window layer that notes the touches that reach it and claims them all.
class Probe : public eng::Layer {
public:
    Probe(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
    bool onTouchBegan(eng::Touch*) override { return note("began"), true; }
    void onTouchEnded(eng::Touch*) override { note("ended"); }

private:
    void note(const char* what) { journal_.push_back(name_ + ":" + what); }
    std::string name_;
    Journal& journal_;
};

class UiSceneTest : public stagetest::StageTest {
protected:
    UiSceneTest() : StageTest(0) {}

    void SetUp() override {
        StageTest::SetUp();
        setWindow(kWindow);
        audio.setEffectsVolume(1);
        package.write(kButtonTapSound, "x");
        package.write(kButtonCloseSound, "x");
        picture("img/buttons/close.png", 40, 40);
        picture("img/buttons/bt_common.png", 60, 30);
        picture("img/buttons/bt_common_orange.png", 60, 30);
        picture("img/window_box.png", 90, 90);
        gLanguage.setString("ok", 2, "OK", 2);
        gLanguage.setString("cancel", 6, "Cancel", 6);
        gLanguage.setString("font_name", 9, "Arial", 5);
        audio.clearRecord();
        scene = eng::Scene::create();
        d.runWithScene(scene);
        d.mainLoop(kFrame);
        ASSERT_TRUE(scene->isRunning());
    }
    void TearDown() override {
        endStage();
        gLanguage.purge();
        StageTest::TearDown();
    }

    // A blank picture of a known size under a package path, without an image file.
    static void picture(const std::string& path, int w, int h) {
        eng::TextureCache::instance().add(path, eng::Texture::create(nullptr, w, h, path));
    }

    Probe* addProbe(const std::string& name, int priority) {
        auto* probe = new Probe(name, journal);
        probe->autorelease();
        probe->setTouchPriority(priority);
        probe->setSwallowsTouches(true);
        probe->setTouchEnabled(true);
        scene->addChild(probe);
        return probe;
    }

    testfx::PackageDir package{"ui-widgets"};
    eng::Scene* scene = nullptr;
    Journal journal;
};

} // namespace uitest
