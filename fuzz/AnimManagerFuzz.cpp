// Arbitrary bytes as the plain text of the animation file, read into the catalogue and
// emptied again; the engine's caches are emptied after each input, as a battle's end does.

#include <cstddef>
#include <cstdint>

#include "Animation/AnimManager.h"
#include "FuzzQuiet.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Texture.h"
#include "engine/sprite/AnimationCache.h"
#include "engine/sprite/SpriteFrameCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        AnimManager catalogue;
        catalogue.parseFromXml(reinterpret_cast<const char*>(data), size, nullptr);
        catalogue.getAnimation("bullet");
        catalogue.getTotalAnimations();
    }
    eng::AnimationCache::instance().removeAll();
    eng::SpriteFrameCache::instance().removeAll();
    eng::TextureCache::instance().removeAll();
    eng::AutoreleasePool::instance().drain();
    return 0;
}
