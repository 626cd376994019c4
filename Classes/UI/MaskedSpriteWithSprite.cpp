#include "UI/MaskedSpriteWithSprite.h"

#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/sprite/Sprite.h"

eng::Sprite* maskedSpriteWithSprite(eng::Sprite* picture, eng::Sprite* mask, float x, float y) {
    ENG_ASSERT(picture != nullptr, "maskedSpriteWithSprite: picture must not be nil.");
    ENG_ASSERT(mask != nullptr, "maskedSpriteWithSprite: mask must not be nil.");
    if (!picture || !mask) return nullptr;

    mask->setAnchorPoint(eng::Vec2(0, 0));
    mask->setPosition(0, 0);
    picture->setAnchorPoint(eng::Vec2(0, 0));
    picture->setPosition(x, y);
    // The mask's alpha goes into the target as it is; the picture then keeps only as much
    // of itself as that alpha allows and takes the same alpha.
    mask->setBlendFunc(eng::BlendFunc(eng::BlendFactor::One, eng::BlendFactor::Zero));
    if (mask->texture()) mask->texture()->setAntiAlias(false);
    picture->setBlendFunc(eng::BlendFunc(eng::BlendFactor::DstAlpha, eng::BlendFactor::Zero));

    const eng::Size size = mask->contentSize();
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    eng::RenderTexture* target = eng::RenderTexture::create(w, h);
    if (!target) return nullptr;
    target->beginWithClear(eng::Color4F(0, 0, 0, 0));
    target->visitInto(mask);
    target->visitInto(picture);
    target->end();

    eng::Sprite* result = eng::Sprite::createWithTexture(target->texture(), eng::Rect(0, 0, w, h));
    result->setFlipY(true);   // a drawn image's rows run bottom-up
    return result;
}
