#pragma once
// Named notifications between parts of the game that do not know each other.
// Observers are NOT retained: an observer must remove itself (removeAllObservers in
// its destructor or onExit) before it goes away. Main thread only.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Callback.h"
#include "engine/base/Object.h"

namespace eng {

class NotificationCenter {
public:
    static NotificationCenter& instance();

    // The callback gets the posted object. With a sender, only posts of that object reach
    // the observer. A target observes a name once: adding the same pair again is ignored.
    void addObserver(Object* target, Callback<Object*> callback, const std::string& name,
                     Object* sender = nullptr);
    template <class T, class M>
    void addObserver(T* target, void (M::*member)(Object*), const std::string& name, Object* sender = nullptr) {
        addObserver(static_cast<Object*>(target), Callback<Object*>(static_cast<M*>(target), member), name, sender);
    }
    void removeObserver(Object* target, const std::string& name);
    void removeAllObservers(Object* target);
    void removeAll();   // tests

    // Observers removed during the post are not called after that; ones added wait for
    // the next post. Calls go in the order the observers were added.
    void post(const std::string& name, Object* object = nullptr);

    bool hasObserver(const std::string& name) const;
    size_t observerCount() const { return observers_.size(); }

private:
    struct Observer {
        Object* target = nullptr;
        Callback<Object*> callback;
        std::string name;
        Object* sender = nullptr;
        bool alive = true;
    };
    NotificationCenter() = default;

    std::vector<std::shared_ptr<Observer>> observers_;
};

} // namespace eng
