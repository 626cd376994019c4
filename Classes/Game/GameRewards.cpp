// What kills pay: drops of articles or fragments, gems, diamonds and ore where the enemy
// died, skill energy, the judge's counts and the kill events; the drops in flight; the
// black holes the endless enemy comes through and the gem planet's quake rewards.
#include <algorithm>

#include "Components/CaptainSkill.h"
#include "Event/EventDispatcher.h"
#include "Event/EventIds.h"
#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "Game/GameJudge.h"
#include "GameObject/BlackHole.h"
#include "GameObject/Captain.h"
#include "GameObject/DropItem.h"
#include "GameObject/Fighter.h"
#include "GameObject/FighterType.h"
#include "GameObject/GemPlanet.h"
#include "GameObject/Giant.h"
#include "GameObject/GiantType.h"
#include "GameObject/SkillType.h"
#include "Layers/CaptainPanel.h"
#include "Layers/GameLayer.h"
#include "Map/GameMap.h"
#include "Model/Data.h"
#include "Model/DataManager.h"
#include "Model/GalaxyData.h"
#include "Model/TuningGlobals.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scheduler/Scheduler.h"

namespace {
using battle::kGameSource;

constexpr int kBossGemChance = 100;
constexpr int kGuardianDiamondChance = 10;
constexpr int kBossDiamondChance = 30;
constexpr int kGiantPieces = 3;

// Between 0 and 1, both included: the largest draws round up to 2147483648 when converted to
// float.
float uniform() { return static_cast<float>(lrand48()) * (1.0f / 2147483648.0f); }

// 100 always passes and 0 or less never, without a draw; otherwise a draw of 0..99 at
// most the chance.
bool chancePasses(int chance) {
    if (chance == 100) return true;
    if (chance <= 0) return false;
    return lrand48() % 100 <= chance;
}

// An amount dropped as at most `pieces` drops of amount / pieces (at least 1), the last
// taking what remains.
template <class Drop>
void dropInPieces(int amount, int pieces, Drop drop) {
    if (amount <= 0 || pieces <= 0) return;
    // For example, 10 in 3 pieces gives 3, 3 and 4, while 2 in 3 pieces gives 1 and 1 and the loop
    // ends early.
    int piece = std::max(1, amount / pieces);
    int left = amount;
    for (int i = 0; i < pieces && left > 0; ++i) {
        int give = i == pieces - 1 ? left : std::min(piece, left);
        drop(give);
        left -= give;
    }
}

// Between about 0.8 and 1.2 times the base, cut to a whole number. A base of 1 can therefore come
// out as 0, which is why callers test the result before dropping.
int roll(int base) { return static_cast<int>(base * (1.2f - 0.4f * uniform())); }

void sendKill(int galaxy, int boss, int kills) {
    // The array lives on the stack, so a receiver that needs the numbers after the dispatch has to
    // copy them.
    int data[3] = {galaxy, boss, kills};
    gEventDispatcher.dispatchEvent(kEventEnemyKill, data);
}
} // namespace

CaptainSkill* Game::activeLootSkill() const {
    for (CaptainSkill* skill : activeSkills_)
        if (skill->getType() && skill->getType()->getKind() == kSkillKindLoot) return skill;
    return nullptr;
}

// Handles a fighter's death while the battle is in play. The current side decides: on the own side
// it is at most a loss, on the enemy side it pays drops, energy and a kill, even for an own
// fighter that had been turned.
void Game::onFighterKilled(Fighter* fighter, GameObj*) {
    if (state_ != kGsPlay || !fighter) return;
    int galaxy = galaxyNumber();
    if (fighter->getSide() != GameObj::kSideEnemy) {
        // A turned enemy that dies on the own side counts nothing.
        if (fighter->getHomeSide() != GameObj::kSideOwn || !gGameJudge) return;
        ++gGameJudge->losses;
        int data[3] = {galaxy, 0, static_cast<int>(gGameJudge->losses)};
        gEventDispatcher.dispatchEvent(kEventAllyKilled, data);
        return;
    }
    eng::Vec2 p = fighter->position();
    // Endless maps drop fragments and other maps articles. Each table entry is tested on its own,
    // so one kill can drop several or none.
    if (map_ && map_->isEndless()) {
        if (galaxy_ && galaxy_->endless)
            for (const FragDropConfig& drop : galaxy_->endless->drops)
                if (chancePasses(drop.probability)) onDropFrag(drop.tatterId, p);
    } else if (map_) {
        for (const ArticleDropConfig& drop : map_->getArticleDrops())
            if (chancePasses(drop.dropPercent)) onDropArticle(drop.articleId, p);
    }

    FighterType* type = fighter->getType();
    FighterLevel* level = fighter->getLevel();
    int cls = type ? type->type : kFighterClassNone;
    bool bossFlag = type && type->isBoss();
    // Guardians share the boss treatment for gems and ore, but the kill event further down reports
    // bossFlag alone.
    bool boss = cls == kFighterGuardian || bossFlag;
    int gemChance = boss ? kBossGemChance : gDefaultGemDropProp;
    // Guardian is asked first, so a guardian that also carries the boss flag keeps the guardian
    // chance.
    int diamondChance = cls == kFighterGuardian ? kGuardianDiamondChance
                                                : bossFlag ? kBossDiamondChance : gDefaultDiamondDropProp;
    int gems = roll(level ? level->dropGem : 0);
    int diamonds = roll(map_ ? map_->dia : 0);
    if (CaptainSkill* loot = activeLootSkill()) {
        int count = loot->getLevelRecord() ? loot->getLevelRecord()->count : 0;
        // A loot skill can only raise the amount: count 20 gives 20 to 30, and the larger of that
        // and the normal roll stays. The gem chance becomes certain as well.
        gems = std::max(gems, static_cast<int>(count * (1 + 0.5f * uniform())));
        gemChance = 100;
    }
    if (diamonds > 0 && chancePasses(diamondChance)) {
        eng::log("Drop Dia %d %d%%", diamonds, diamondChance);
        onDropDiamond(diamonds, p);
    }
    if (gems > 0 && chancePasses(gemChance)) {
        if (boss) {
            int pieces = 1 + static_cast<int>(lrand48() % 2);
            // The pieces are for show and pass credit false; the whole amount is credited once
            // below. Passing true here would pay the gems twice.
            dropInPieces(gems, pieces, [&](int piece) { onDropGems(piece, p, false); });
            gDataManager.gainGem(gems, true);
        } else {
            onDropGems(gems, p, true);
        }
    }
    if (cls == kFighterGatherer && fighter->getCarriedOre() > 0) onDropMineral(fighter->getCarriedOre(), p);
    if (boss) {
        int ore = roll(level ? level->dropOre : 0);
        int pieces = 1 + static_cast<int>(lrand48() % 2);
        dropInPieces(ore, pieces, [&](int piece) { onDropMineral(piece, p); });
    }
    // Energy is added only below the maximum, at the rate the map sets.
    if (captain_ && captain_->getSkillEnergy() != Captain::kMaxSkillEnergy && map_)
        rechargeSkillEnergy(map_->skill_rate);
    // Asked this late so that drops and energy work without a judge; only the count and the event
    // need one.
    if (!gGameJudge) return;
    // Raised before the event is sent, so receivers get the total including this kill.
    ++gGameJudge->kills;
    sendKill(galaxy, bossFlag ? 1 : 0, static_cast<int>(gGameJudge->kills));
}

// Pays for a giant much as onFighterKilled does for a boss, but from the giant's own type and
// without asking for the play state. The kill goes into the same judge counter, and its event
// carries the boss mark.
void Game::onGiantKilled(Giant* giant) {
    if (!giant) return;
    GiantType* type = giant->getType();
    eng::Vec2 p = giant->position();
    int gems = type ? type->dropGem : 0;
    int diamonds = type ? type->dropDiamon : 0;
    int ore = type ? type->dropOre : 0;
    int chance = 40 + static_cast<int>(lrand48() % 10);
    if (CaptainSkill* loot = activeLootSkill()) {
        int count = loot->getLevelRecord() ? loot->getLevelRecord()->count : 0;
        gems = std::max(gems, static_cast<int>(count * (1 + 0.5f * uniform())));
    }
    if (chance >= lrand48() % 100) onDropDiamond(diamonds, p);
    if (gems > 0) {
        // As with bosses, the pieces do not credit anything; the sum is booked in one call below.
        dropInPieces(gems, kGiantPieces, [&](int piece) { onDropGems(piece, p, false); });
        gDataManager.gainGem(gems, true);
    }
    dropInPieces(ore, kGiantPieces, [&](int piece) { onDropMineral(piece, p); });
    if (captain_ && captain_->getSkillEnergy() != Captain::kMaxSkillEnergy && map_)
        rechargeSkillEnergy(map_->skill_rate);
    if (!gGameJudge) return;
    ++gGameJudge->kills;
    sendKill(galaxyNumber(), 1, static_cast<int>(gGameJudge->kills));
}

// --- Drops ---

DropItem* Game::makeDrop(int kind, int id, int amount, eng::Vec2 point, bool onBattleScheduler) {
    // Builds the spinning drop that the onDrop methods share and hands it to launchDropTip. The
    // captain's portrait button is passed along when there is a panel, null otherwise. The wait is
    // 1 to 2 seconds, and the result is null when no drop could be created.
    CaptainPanel* panel = layer_ ? layer_->getCaptainPanel() : nullptr;
    float wait = 1 + uniform();
    DropItem* drop = DropItem::create(kind, id, amount, panel ? panel->getPortraitButton() : nullptr, wait);
    if (!drop) return nullptr;
    drop->setPosition(point);
    drop->setScale(0.7f);
    drop->setRotation(10 + 340 * uniform());
    float turn = uniform() > 0.5f ? -360.0f : 360.0f;
    float period = 5 + 3 * uniform();
    if (onBattleScheduler && scheduler_) drop->setScheduler(scheduler_.get());
    drop->runAction(eng::RepeatForever::create(eng::RotateBy::create(period, turn)));
    launchDropTip(drop);
    return drop;
}

void Game::onDropArticle(int id, eng::Vec2 point) {
    eng::log("onDropArticle: %d", id);
    // Article drops keep to the main scheduler, as they always have.
    DropItem* drop = makeDrop(DropItem::kKindArticle, id, 1, point, false);
    BATTLE_ASSERT(kGameSource, drop, "Null Drop Article");
    int count = 0;
    // An article without a readable count starts from 0, so its first drop stores 1. The count is
    // saved at the drop and does not wait for the item to arrive.
    if (!gData.getCollectionNumber(id, count)) count = 0;
    ++count;
    gData.setCollectionNumber(id, count);
    int data[2] = {id, count};
    gEventDispatcher.dispatchEvent(kEventArticleDropped, data);
}

void Game::onDropFrag(int id, eng::Vec2 point) {
    eng::log("onDropFrag: %d", id);
    makeDrop(DropItem::kKindFragment, id, 1, point, true);
    // Credited at once, even if makeDrop gave nothing to show.
    gDataManager.gainTatter(id, 1, true);
}

void Game::onDropGems(int amount, eng::Vec2 point, bool credit) {
    eng::log("onDropGems: %d", amount);
    makeDrop(DropItem::kKindGems, 0, amount, point, true);
    // Callers that split an amount and book the total themselves pass false.
    if (credit) gDataManager.gainGem(amount, true);
}

void Game::onDropMineral(int amount, eng::Vec2 point) {
    eng::log("onDropMineral: %d", amount);
    // Ore reaches the battle money when its drop arrives.
    makeDrop(DropItem::kKindOre, 0, amount, point, true);
}

void Game::onDropDiamond(int amount, eng::Vec2 point) {
    eng::log("onDropDiamond: %d", amount);
    makeDrop(DropItem::kKindDiamonds, 0, amount, point, true);
    gDataManager.gainDiamon(amount, true);
}

void Game::launchDropTip(DropItem* drop) {
    BATTLE_ASSERT(kGameSource, drop, "Null DropTip");
    if (!drop) return;
    // Without a layer the drop gets no parent, but it is still entered in drops_.
    if (eng::Node* overlay = layer_ ? layer_->getOverlayLayer() : nullptr) overlay->addChild(drop);
    drops_.push(drop);
}

void Game::onDropTipOk(DropItem* drop) {
    if (drop) drop->removeFromParent();
}

void Game::cancelAllDropTip() {
    // Gems, diamonds, fragments and articles were booked when they dropped, so taking their items
    // off the screen takes nothing back.
    for (DropItem* drop : drops_) drop->removeFromParent();
    drops_.clear();
}

// --- The gem planet and the black holes ---

void Game::onPlanetQuake() {
    // Quake rewards exist on endless maps only; elsewhere the quake pays nothing.
    QuakeDropConfig* quake = map_ && map_->isEndless() ? map_->getQuakeDrops() : nullptr;
    if (!quake) return;
    eng::Vec2 p;
    if (gemPlanet_) {
        eng::Size size = gemPlanet_->contentSize();
        eng::Vec2 anchor = gemPlanet_->anchorPoint();
        eng::Vec2 at = gemPlanet_->position();
        // The middle of the planet's lower edge, whatever its anchor: position (100, 200), size 80
        // by 60 and anchor (0.5, 0.5) give (100, 170).
        p = eng::Vec2(at.x + (0.5f - anchor.x) * size.width, at.y - anchor.y * size.height);
    }
    if (chancePasses(quake->gemChance)) {
        // Scales by 80 to 119 per cent: an amount of 50 gives 40 to 59.
        int gems = quake->gemAmount * (80 + static_cast<int>(lrand48() % 40)) / 100;
        int pieces = 1 + static_cast<int>(lrand48() % 2);
        // Here each piece credits itself, so no total is booked afterwards.
        dropInPieces(gems, pieces, [&](int piece) { onDropGems(piece, p, true); });
    }
    if (chancePasses(quake->diamondChance)) onDropDiamond(quake->diamondAmount, p);
    const EndlessConfig* endless = galaxy_ && galaxy_->endless ? &*galaxy_->endless : nullptr;
    if (chancePasses(quake->fragmentChance) && endless && !endless->drops.empty()) {
        // Any entry of the table can be drawn here, the last included, unlike in the judge's
        // fragment reward.
        size_t pick = static_cast<size_t>(lrand48()) % endless->drops.size();
        onDropFrag(endless->drops[pick].tatterId, p);
    }
}

BlackHole* Game::queryFreeBlackHole() const {
    BlackHole* freest = nullptr;
    // Picks the hole with the fewest units warping. The strict comparison lets the earlier hole
    // win a tie, and an empty list gives null.
    for (BlackHole* hole : blackHoles_)
        if (!freest || hole->warpingCount() < freest->warpingCount()) freest = hole;
    return freest;
}
