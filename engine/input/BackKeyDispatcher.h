#pragma once
// The back key goes only to the most recently enabled handler that is still enabled,
// so a popup shown over a screen takes the key until it goes away. Main thread only.

#include <cstddef>
#include <vector>

namespace eng {

class BackKeyHandler {
public:
    virtual ~BackKeyHandler();   // disables, so a destroyed handler is never called
    virtual void onBackKey() = 0;
};

class BackKeyDispatcher {
public:
    static BackKeyDispatcher& instance();

    // Puts the handler on top; enabling it again moves it to the top.
    void enable(BackKeyHandler* handler);
    void disable(BackKeyHandler* handler);
    bool isEnabled(const BackKeyHandler* handler) const;
    BackKeyHandler* top() const { return stack_.empty() ? nullptr : stack_.back(); }
    size_t handlerCount() const { return stack_.size(); }
    void removeAll();

    // False when no handler is enabled. The handler may enable or disable any handler,
    // itself included, during the call.
    bool handleBackKey();

private:
    BackKeyDispatcher() = default;
    std::vector<BackKeyHandler*> stack_;   // the newest last
};

} // namespace eng
