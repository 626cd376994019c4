#pragma once
// One registration with the event centre: a target kept alive for as long as the
// registration lasts, and the member of it that the centre calls.

#include "engine/base/Callback.h"
#include "engine/base/Object.h"
#include "engine/platform/HostBridge.h"

class EventListener : public eng::Object {
public:
    // `data` holds the texts the host sent; null when it sent no table at all.
    using Handler = eng::Callback<int, const eng::HostTable*>;

    // Retains the target.
    EventListener(eng::Object* target, Handler handler);
    ~EventListener() override;

    // Calls the handler; nothing without a target.
    void execute(int eventId, const eng::HostTable* data) const;
    eng::Object* target() const { return target_; }

private:
    eng::Object* target_;
    Handler handler_;
};
