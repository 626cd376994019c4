#pragma once
// A running scene in a 640 x 960 window with touches injected through the dispatcher,
// for the widget tests. Everything made in a test is freed by the teardown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

namespace uitest {

using Journal = std::vector<std::string>;

constexpr float kFrame = 1.0f / 30;
const eng::Size kWindow(640, 960);

// A full-window layer that notes what reaches it; it claims every touch it is offered.
class CatchLayer : public eng::Layer {
public:
    CatchLayer(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}
    bool onTouchBegan(eng::Touch*) override { return note("began"), true; }
    void onTouchMoved(eng::Touch*) override { note("moved"); }
    void onTouchEnded(eng::Touch*) override { note("ended"); }
    void onTouchCancelled(eng::Touch*) override { note("cancelled"); }

private:
    void note(const char* what) { journal_.push_back(name_ + ":" + what); }
    std::string name_;
    Journal& journal_;
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        d.end();
        eng::TouchDispatcher::instance().removeAll();
        d.attachView(kWindow);
        d.setDesignResolution(kWindow, eng::ResolutionPolicy::ShowAll);
        baseline = eng::Object::liveCount();
        scene = eng::Scene::create();
        d.runWithScene(scene);
        d.mainLoop(kFrame);
        ASSERT_TRUE(scene->isRunning());
    }
    void TearDown() override {
        d.end();
        eng::TouchDispatcher::instance().removeAll();
        EXPECT_EQ(eng::Object::liveCount(), baseline) << "objects left alive after the scene ended";
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) d.mainLoop(kFrame);
    }
    static void began(eng::Vec2 p, int id = 1) { eng::TouchDispatcher::instance().handleBegan(id, p); }
    static void moved(eng::Vec2 p, int id = 1) { eng::TouchDispatcher::instance().handleMoved(id, p); }
    static void ended(eng::Vec2 p, int id = 1) { eng::TouchDispatcher::instance().handleEnded(id, p); }
    static void cancelled(eng::Vec2 p, int id = 1) { eng::TouchDispatcher::instance().handleCancelled(id, p); }
    static void tap(eng::Vec2 p, int id = 1) {
        began(p, id);
        ended(p, id);
    }

    CatchLayer* addCatcher(const std::string& name, int priority, eng::Node* parent = nullptr) {
        auto* l = new CatchLayer(name, journal);
        l->autorelease();
        l->setTouchPriority(priority);
        l->setSwallowsTouches(true);
        l->setTouchEnabled(true);
        (parent ? parent : scene)->addChild(l);
        return l;
    }

    // A sprite of a blank texture of the given size: known sizes without image files.
    static eng::Sprite* blank(float w, float h) {
        auto* t = eng::Texture::create(nullptr, static_cast<int>(w), static_cast<int>(h), "blank");
        return eng::Sprite::createWithTexture(t);
    }

    eng::Director& d = eng::Director::instance();
    eng::Scene* scene = nullptr;
    Journal journal;
    long baseline = 0;
};

} // namespace uitest
