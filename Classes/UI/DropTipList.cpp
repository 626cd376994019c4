// Skeleton: to be built.
#include "UI/DropTipList.h"

#include "UI/LineNode.h"

DropTipList* DropTipList::create() { return eng::makeAutoreleased<DropTipList>(); }
void DropTipList::push(LineNode*) {}
void DropTipList::pushDiamond(int) {}
void DropTipList::pushMineral(int) {}
void DropTipList::pushGem(int) {}
void DropTipList::pushArticle(int) {}
void DropTipList::pushFrag(int) {}
void DropTipList::update(float) {}
