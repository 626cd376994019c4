/*
 * Keeps one unowned link as the current one and forgets it when it dies.
 */
#include "UI/StatusbarLink.h"

namespace {
StatusbarLink* gCurrent = nullptr;
}

StatusbarLink::~StatusbarLink() {
    if (gCurrent == this) gCurrent = nullptr;
}

StatusbarLink* StatusbarLink::current() { return gCurrent; }

void StatusbarLink::setCurrent(StatusbarLink* link) { gCurrent = link; }
