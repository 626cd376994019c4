// Skeleton: to be built.
#include "Game/GameJudge.h"

GameJudge* gGameJudge = nullptr;

void GameJudge::reset() {}
void GameJudge::calcAwards(GameMap*) {}
int GameJudge::getMedalResult() const { return 0; }
