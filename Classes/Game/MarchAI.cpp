// Skeleton: to be built.
#include "Game/MarchAI.h"

MarchAI::~MarchAI() {}
void MarchAI::initWithMap() {}
void MarchAI::reset() {}
void MarchAI::update(float) {}
void MarchAI::finiteAI(float) {}
void MarchAI::endlessAI(float) {}
bool MarchAI::emergencyCheck(const SAIArgument*) { return false; }
