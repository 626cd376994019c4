#pragma once
// Tweens any named property of a target that implements TweenDelegate, for values the
// engine has no action for (a gauge's fill, a camera's zoom).

#include <string>

#include "engine/actions/Action.h"

namespace eng {

// Implemented by the node that owns the property; key names the property.
class TweenDelegate {
public:
    virtual ~TweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

// Hands the delegate the value from `from` to `to`; the last value is exactly `to`.
// A target that is no TweenDelegate is logged at start and left alone.
class ActionTween : public IntervalAction {
public:
    ActionTween(float duration, std::string key, float from, float to)
        : IntervalAction(duration), key_(std::move(key)), from_(from), to_(to) {}
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    void start(Node* target) override;
    void update(float progress) override;
    void stop() override;
    const std::string& key() const { return key_; }

private:
    std::string key_;
    float from_, to_;
    TweenDelegate* delegate_ = nullptr;
};

} // namespace eng
