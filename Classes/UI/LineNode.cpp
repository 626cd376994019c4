// Skeleton: to be built.
#include "UI/LineNode.h"

uint8_t LineNode::getTotalOpacity() const { return 255; }
void LineNode::startFade(uint8_t, float, float) {}
