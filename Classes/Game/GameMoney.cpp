// The battle money and the build bar's world-side calls.
#include <climits>

#include "Game/FighterSlot.h"
#include "Game/Game.h"
#include "Layers/GameLayer.h"

void Game::consumeMoneyBy(unsigned amount) {
    // Widened to long long first, since int minus unsigned would wrap instead of going negative. A
    // cost of 50 against 30 leaves 0, and the caller is not told of the shortfall.
    long long left = static_cast<long long>(money_) - amount;
    money_ = left < 0 ? 0 : static_cast<int>(left);
    onMineralUpdated(money_);
}

void Game::gainMoney(unsigned amount) {
    long long sum = static_cast<long long>(money_) + amount;
    // Stops at INT_MAX instead of overflowing.
    money_ = sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
    onMineralUpdated(money_);
}

void Game::onMineralUpdated(int money) {
    if (layer_) layer_->refreshMoney(money);
    for (FighterSlot* slot : fighterSlots_) slot->onMineralUpdated(money);
}

void Game::onSlotMaxBuild() {
    for (FighterSlot* slot : fighterSlots_) slot->onBuildForbidden();
}

void Game::onBuildCompleted() {
    for (FighterSlot* slot : fighterSlots_) slot->onBuildCompleted();
}

FighterSlot* Game::getFighterSlot(int index) const {
    // Slots are numbered from 1: index 1 is element 0, and index 0 gives null.
    if (index < 1 || index > fighterSlotCount()) return nullptr;
    return fighterSlots_[static_cast<size_t>(index - 1)];
}
