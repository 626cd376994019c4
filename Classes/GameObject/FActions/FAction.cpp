// Skeleton: to be built.
#include "GameObject/FActions/FAction.h"

FAction::~FAction() {}
void FAction::onEvent(EventObserver, GameObj*, const void*) {}
void FAction::terminate() {}
void FAction::addSubAction(FAction* action) { subActions_.push_back(action); }
