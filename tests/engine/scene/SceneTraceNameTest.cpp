/*
 * Checks the short names scenes carry for tracing: which ones are accepted, what a refused one
 * leaves behind, and what the running scene is called during and after a transition. The first
 * test needs only scenes, while the second steps the Director frame by frame.
 */
#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/app/Transition.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

using namespace eng;

namespace {

TEST(SceneTraceNameTest, OnlyOneLowerCaseWordIsTaken) {
    // Accepted names start with a lower-case letter and go on with lower-case letters or digits.
    // The last two cases mark the length limit: 32 characters pass and 33 do not.
    struct Case {
        const char* name;
        bool taken;
    } cases[] = {
        {"title", true},   {"battle", true},       {"stage2", true},   {"a", true},
        {"", false},       {"Title", false},       {"2stage", false},  {"station hub", false},
        {"game-over", false}, {"battle_1", false}, {"étoile", false},
        {"abcdefghijklmnopqrstuvwxyzabcdef", true}, {"abcdefghijklmnopqrstuvwxyzabcdefg", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Retained<Scene> scene(Scene::create());
        EXPECT_EQ(scene->traceName(), "scene") << "an unnamed scene";
        eng::LogCapture log;
        scene->setTraceName("before");
        EXPECT_EQ(scene->setTraceName(c.name), c.taken);
        EXPECT_EQ(scene->traceName(), c.taken ? c.name : "before") << "a refused name leaves the old one";
        EXPECT_EQ(log.containsSubstring("must be one lower-case word"), !c.taken);
    }
}

TEST(SceneTraceNameTest, ARunningTransitionIsNamedTransitionThenTheSceneItLeadsTo) {
    Director& d = Director::instance();
    // The Director is shared by the whole process, so it is reset before the test as well as after
    // it.
    d.end();
    Scene* a = Scene::create();
    a->setTraceName("first");
    d.runWithScene(a);
    d.mainLoop(1.0f / 30);
    Scene* b = Scene::create();
    b->setTraceName("second");
    d.replaceScene(TransitionFade::create(0.1f, b));
    d.mainLoop(1.0f / 30);
    EXPECT_EQ(d.runningScene()->traceName(), "transition");
    // Four more frames of 1/30 s make about 0.133 s, longer than the 0.1 s fade, so the scene it
    // leads to is running by then.
    for (int i = 0; i < 4; ++i) d.mainLoop(1.0f / 30);
    EXPECT_EQ(d.runningScene()->traceName(), "second");
    d.end();
}

} // namespace
