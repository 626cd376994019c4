#pragma once
// The game's ends of the host's two native entries. The host calls them on its own
// thread: events go to the event centre as copied texts, and the payment set-up is
// saved later on the main thread, where every other settings write happens.

#include "engine/platform/HostBridge.h"

// Connects both entries to the host bridge; main thread, at start-up. Until then the
// bridge drops what the host reports.
void installHostEntries();
// Disconnects them; once this returns neither entry is running.
void uninstallHostEntries();

// Host thread. Hands the event's texts (see EventCenter::parseHostTable) to its
// listeners; a null table reaches them as null.
void hostNotifyListeners(int eventId, const eng::HostTable* table);
// Host thread. Queues the four settings writes for the main thread's next frame.
void hostSetPaymentType(int appId, int phoneType);
