// Skeleton: to be built.
#include "GameObject/DropItem.h"

DropItem::~DropItem() {}
DropItem* DropItem::create(int, int, int, eng::Node*, float) { return nullptr; }
bool DropItem::init(int, int, int, eng::Node*, float) { return false; }
void DropItem::onEnter() { eng::Sprite::onEnter(); }
void DropItem::update(float) {}
