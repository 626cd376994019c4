#pragma once
// A scene that writes its stage hooks, draws and destruction into a shared list, so
// tests can check the order the director and transitions call them in.

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace apptest {

using Journal = std::vector<std::string>;

class RecordingScene : public eng::Scene {
public:
    RecordingScene(std::string name, Journal* journal) : name_(std::move(name)), journal_(journal) {}
    ~RecordingScene() override { note("freed"); }

    static RecordingScene* create(const std::string& name, Journal* journal) {
        return eng::makeAutoreleased<RecordingScene>(name, journal);
    }

    void onEnter() override { Scene::onEnter(); note("onEnter"); }
    void onEnterTransitionFinished() override { Scene::onEnterTransitionFinished(); note("onEnterTransitionFinished"); }
    void onExitTransitionStart() override { Scene::onExitTransitionStart(); note("onExitTransitionStart"); }
    void onExit() override { Scene::onExit(); note("onExit"); }
    void cleanup() override { Scene::cleanup(); note("cleanup"); }
    void draw(eng::VisitContext& ctx) override {
        ++draws;
        if (recordDraws) note("draw");
        if (ctx.renderer) ctx.renderer->drawNode(*this, ctx.world);
    }

    int draws = 0;
    bool recordDraws = false;

private:
    void note(const char* what) { journal_->push_back(name_ + "." + what); }
    std::string name_;
    Journal* journal_;
};

// Entries of the journal that start with the given prefix, in order.
inline Journal entriesOf(const Journal& j, const std::string& prefix) {
    Journal out;
    for (const auto& e : j)
        if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
    return out;
}

} // namespace apptest
