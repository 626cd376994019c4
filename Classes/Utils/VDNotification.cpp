/*
 * Answers a request for a notifier with null, so callers must check.
 */
#include "Utils/VDNotification.h"

VDNotification* VDNotification::create() { return nullptr; }
