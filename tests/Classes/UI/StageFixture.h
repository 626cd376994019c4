#pragma once
// What every screen test of the game starts from: the director with nothing on stage and
// no touch, back-key or tilt handler, a manual clock, silent audio that records what it
// was asked to play, and the count of live objects, which the teardown expects again.
// A fixture calls SetUp first and TearDown last; fingers, frames and the played effects
// are here too.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Clock.h"
#include "engine/app/Director.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/BackKeyDispatcher.h"
#include "engine/input/TiltDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

namespace stagetest {

constexpr float kFrame = 1.0f / 30;
// 2024-03-14 12:00 UTC.
constexpr long long kStartMs = 1710417600000LL;

class StageTest : public ::testing::Test {
protected:
    explicit StageTest(long long clockStartMs = kStartMs) : clockStartMs_(clockStartMs) {}

    void SetUp() override {
        clearStage();
        eng::Clock::setManual(clockStartMs_);
        audio.useSilentBackend();
        countObjectsFromHere();
    }
    void TearDown() override {
        endStage();
        audio.clearRecord();
        eng::Clock::setReal();
        EXPECT_EQ(eng::Object::liveCount(), baseline) << "objects left alive after the test";
    }

    // The objects alive now belong to the fixture: the teardown expects as many.
    void countObjectsFromHere() { baseline = eng::Object::liveCount(); }
    void clearStage() {
        d.end();
        eng::TouchDispatcher::instance().removeAll();
        eng::BackKeyDispatcher::instance().removeAll();
        eng::TiltDispatcher::instance().removeAll();
    }
    // As clearStage, and the cached textures and the objects waiting for release go too.
    void endStage() {
        clearStage();
        eng::TextureCache::instance().removeAll();
        eng::AutoreleasePool::instance().drain();
    }
    // A window of that size in design points.
    void setWindow(eng::Size size) {
        d.attachView(size);
        d.setDesignResolution(size, eng::ResolutionPolicy::ShowAll);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) d.mainLoop(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(s * 30 + 0.5f)); }

    static void began(eng::Vec2 p, int id = 1) { eng::TouchDispatcher::instance().handleBegan(id, p); }
    static void moved(eng::Vec2 p, int id = 1) { eng::TouchDispatcher::instance().handleMoved(id, p); }
    static void ended(eng::Vec2 p, int id = 1) { eng::TouchDispatcher::instance().handleEnded(id, p); }
    static void cancelled(eng::Vec2 p, int id = 1) { eng::TouchDispatcher::instance().handleCancelled(id, p); }
    static void tap(eng::Vec2 p, int id = 1) {
        began(p, id);
        ended(p, id);
    }
    static bool backKey() { return eng::BackKeyDispatcher::instance().handleBackKey(); }
    // The centre of a node's box on the screen.
    static eng::Vec2 centreOf(const eng::Node* node) {
        const eng::Size s = node->contentSize();
        return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }

    // The effects the audio engine was asked to play, in order.
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (const auto& e : audio.record())
            if (e.kind == eng::AudioKind::Effect && e.action == eng::AudioAction::Play) out.push_back(e.path);
        return out;
    }
    bool played(const std::string& path) const {
        for (const std::string& p : effectsPlayed())
            if (p == path) return true;
        return false;
    }

    eng::Director& d = eng::Director::instance();
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    long baseline = 0;

private:
    long long clockStartMs_;
};

} // namespace stagetest
