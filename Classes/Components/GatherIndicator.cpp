#include "Components/GatherIndicator.h"

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/FighterType.h"
#include "GameObject/GatherParts.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"

GatherIndicator::GatherIndicator() {}

GatherIndicator::~GatherIndicator() {}

GatherIndicator* GatherIndicator::create(FighterType* type, FighterLevel* level, int enemyLook) {
    auto* meter = new GatherIndicator();
    if (!meter->init(type, level, enemyLook)) {
        delete meter;
        return nullptr;
    }
    meter->autorelease();
    return meter;
}

bool GatherIndicator::init(FighterType* type, FighterLevel* level, int enemyLook) {
    BATTLE_ASSERT(battle::kGameSource, type && level && level->gatherMeter, "");
    if (!type || !level || !level->gatherMeter) return false;
    meterRect_ = level->gatherMeter->meterRect;

    bool enemy = enemyLook != 0;
    std::string backgroundPath = GatherMeter::getBackgroundTex(enemy, type->id, level->level);
    background_ = eng::Sprite::create(backgroundPath);
    addChild(background_);
    eng::Sprite* outline = eng::Sprite::create(GatherMeter::getOutlineTex(enemy, type->id, level->level));
    addChild(outline);

    eng::Size size = background_->contentSize();
    renderTexture_ = eng::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (gGame) maskSource_ = gGame->getMaskSourceSprite(backgroundPath.c_str());

    // The meter's rectangle is given from the top of the picture; drawing counts from the bottom.
    meterRect_.origin.y = outline->contentSize().height - meterRect_.origin.y - meterRect_.size.height;
    return true;
}

void GatherIndicator::setProgress(float percent) {
    if (!renderTexture_ || !maskSource_ || !background_ || !gGame) return;
    if (eng::Texture* texture = maskSource_->texture()) texture->setAntiAlias(false);
    eng::Sprite* mask = gGame->getMaskSprite();
    mask->setPosition(0, percent * meterRect_.size.height * 0.01f + meterRect_.origin.y - mask->contentSize().height);

    renderTexture_->beginWithClear(eng::Color4F(0, 0, 0, 1));
    renderTexture_->visitInto(maskSource_.get());
    renderTexture_->visitInto(mask);
    renderTexture_->end();

    eng::Sprite* picture = renderTexture_->sprite();
    background_->setTexture(renderTexture_->texture());
    background_->setTextureRect(picture->textureRect());
    background_->setFlipY(true);
    eng::log("gather-meter: %f %f %f %f", static_cast<double>(meterRect_.origin.x),
             static_cast<double>(meterRect_.origin.y), static_cast<double>(meterRect_.size.width),
             static_cast<double>(meterRect_.size.height));
}
