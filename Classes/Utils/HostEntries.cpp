/*
 * Connects the host bridge to the event centre and the settings. The two entries treat threads
 * differently: events are delivered at once on the calling thread, while the payment set-up is
 * posted to the main thread's queue.
 */
#include "Utils/HostEntries.h"

#include <optional>

#include "Utils/EventCenter.h"
#include "Utils/PaySettings.h"
#include "engine/base/MainThreadQueue.h"

void installHostEntries() {
    eng::HostBridge::setEventHandler(hostNotifyListeners);
    eng::HostBridge::setPaymentTypeHandler(hostSetPaymentType);
}

void uninstallHostEntries() {
    eng::HostBridge::setEventHandler(nullptr);
    eng::HostBridge::setPaymentTypeHandler(nullptr);
}

void hostNotifyListeners(int eventId, const eng::HostTable* table) {
    std::optional<eng::HostTable> texts = EventCenter::parseHostTable(table, eventId);
    // The listeners get a pointer to a local table that ends with this call, so they must copy
    // whatever they keep.
    EventCenter::instance()->notifyListeners(eventId, texts ? &*texts : nullptr);
}

void hostSetPaymentType(int appId, int phoneType) {
    eng::MainThreadQueue::instance().post([appId, phoneType] { savePaymentType(appId, phoneType); });
}
