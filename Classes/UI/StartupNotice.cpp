#include "UI/StartupNotice.h"

#include <utility>
#include <vector>

#include "Language/Language.h"
#include "UI/NormalTip.h"
#include "Utils/ConvertEscape.h"
#include "engine/app/Director.h"
#include "engine/app/Transition.h"
#include "engine/scheduler/Scheduler.h"

namespace {

// Never destroyed: it holds a node, which must not be released after the engine is gone.
class Notice : public eng::Object {
public:
    static Notice& instance() {
        static Notice* notice = new Notice();
        return *notice;
    }

    void post(const char* key, const std::string& argument) {
        texts_.emplace_back(key ? key : "", argument);
        eng::Scheduler::main()->schedule(this, eng::selectorKeyOf(&Notice::watch), [this](float) { watch(); }, 0,
                                         eng::kRepeatForever, 0, false);
    }

    bool pending() const { return !texts_.empty(); }
    NormalTip* shownTip() const { return tip_ && tip_->isRunning() ? tip_.get() : nullptr; }

    void reset() {
        eng::Scheduler::main()->unschedule(this, eng::selectorKeyOf(&Notice::watch));
        if (tip_ && tip_->parent()) tip_->removeFromParent();
        tip_.reset();
        texts_.clear();
    }

private:
    void watch() {
        if (tip_ && tip_->isAnswered()) {
            reset();
            return;
        }
        if (tip_ && tip_->isRunning()) return;
        eng::Scene* scene = eng::Director::instance().runningScene();
        // A transition hands over to its scene in a moment; the box goes there.
        if (!scene || !scene->isRunning() || dynamic_cast<eng::Transition*>(scene)) return;
        // A new box each time: one that left with its scene has had its actions stopped.
        if (tip_ && tip_->parent()) tip_->removeFromParent();
        std::string text = this->text();
        tip_ = NormalTip::initLayer(text.c_str(), false, NormalTip::Action(), NormalTip::Action());
        if (tip_) scene->addChild(tip_.get(), StartupNotice::kZOrder);
    }

    // The texts in the language loaded by now, one per line.
    std::string text() const {
        std::string all;
        for (const auto& [key, argument] : texts_) {
            std::string line = gLanguage.getString(key.c_str());
            size_t slot = line.find("%s");
            if (slot != std::string::npos) line.replace(slot, 2, argument);
            std::string resolved;
            convertEscape(line.c_str(), static_cast<unsigned>(line.size()), resolved);
            if (!all.empty()) all += '\n';
            all += resolved;
        }
        return all;
    }

    std::vector<std::pair<std::string, std::string>> texts_;
    eng::Retained<NormalTip> tip_;
};

} // namespace

void StartupNotice::post(const char* key, const std::string& argument) { Notice::instance().post(key, argument); }

bool StartupNotice::pending() { return Notice::instance().pending(); }

NormalTip* StartupNotice::shownTip() { return Notice::instance().shownTip(); }

void StartupNotice::reset() { Notice::instance().reset(); }
