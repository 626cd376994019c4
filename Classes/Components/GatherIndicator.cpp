/*
 * Shows a load level by drawing a source picture and a mask into a render texture, which then
 * becomes the background's picture. init builds the sprites, the texture and the meter rectangle,
 * and setProgress redraws them for each new load. The mask sprite comes from the game and is
 * positioned anew before each drawing.
 */
#include "Components/GatherIndicator.h"

#include <string>

#include "Game/BattleAssert.h"
#include "Game/Game.h"
#include "GameObject/FighterLevel.h"
#include "GameObject/FighterType.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr const char* kSource = "jni/../../Classes/Components/GatherIndicator";
}

GatherIndicator::GatherIndicator() {}
GatherIndicator::~GatherIndicator() {}

GatherIndicator* GatherIndicator::create(FighterType* type, FighterLevel* level, int enemyLook) {
    auto* indicator = new GatherIndicator();
    if (!indicator->init(type, level, enemyLook)) {
        // Deleted directly, because the object has not been handed to the autorelease pool yet.
        delete indicator;
        return nullptr;
    }
    indicator->autorelease();
    return indicator;
}

bool GatherIndicator::init(FighterType* type, FighterLevel* level, int enemyLook) {
    BATTLE_ASSERT(kSource, type && level && level->gatherMeter, "");
    if (!type || !level || !level->gatherMeter) return false;
    meterRect_ = level->gatherMeter->meterRect;
    const bool enemy = enemyLook != 0;
    const std::string backgroundPath = GatherMeter::getBackgroundTex(enemy, type->id, level->level);
    background_ = eng::Sprite::create(backgroundPath);
    addChild(background_);
    eng::Sprite* outline = eng::Sprite::create(GatherMeter::getOutlineTex(enemy, type->id, level->level));
    addChild(outline);

    // The render texture takes the background's size, so the redrawn picture can replace the
    // original.
    const eng::Size size = background_->contentSize();
    renderTexture_ = eng::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    // Without a game there is no mask source, and setProgress then does nothing.
    if (gGame) maskSource_ = gGame->getMaskSourceSprite(backgroundPath.c_str());
    // The file gives the meter from the top-left corner; drawing counts from the bottom.
    meterRect_.origin.y = outline->contentSize().height - meterRect_.origin.y - meterRect_.size.height;
    return true;
}

void GatherIndicator::setProgress(float percent) {
    if (!background_ || !renderTexture_ || !maskSource_ || !gGame) return;
    if (eng::Texture* source = maskSource_->texture()) source->setAntiAlias(false);
    eng::Sprite* mask = gGame->getMaskSprite();
    if (!mask) return;
    // The mask climbs by the meter's height from 0 to 100 percent. With origin 50, meter height 30
    // and a mask 64 high, y is -14 at 0, 1 at 50 and 16 at 100.
    mask->setPosition(0, percent * meterRect_.size.height * 0.01f + meterRect_.origin.y - mask->contentSize().height);
    renderTexture_->beginWithClear(eng::Color4F(0, 0, 0, 1));
    // The source goes in first, as the mask has to be drawn over it.
    renderTexture_->visitInto(maskSource_.get());
    renderTexture_->visitInto(mask);
    renderTexture_->end();
    background_->setTexture(renderTexture_->texture());
    // The rectangle is set to the whole new texture, in its pixel size.
    background_->setTextureRect(eng::Rect(0, 0, static_cast<float>(renderTexture_->pixelWidth()),
                                          static_cast<float>(renderTexture_->pixelHeight())));
    // The rendered picture is upside down when used as a texture, so the sprite flips it back.
    background_->setFlipY(true);
    eng::log("gather-meter: %f %f %f %f", static_cast<double>(meterRect_.origin.x),
             static_cast<double>(meterRect_.origin.y), static_cast<double>(meterRect_.size.width),
             static_cast<double>(meterRect_.size.height));
}
