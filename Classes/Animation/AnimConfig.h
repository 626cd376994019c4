#pragma once
// One entry of the animation catalogue: a type and the model of that type. Frame
// animations are also in the engine's animation cache under the entry's name.

#include <memory>
#include <string>

#include "Animation/BeamModel.h"
#include "Animation/FrameModel.h"
#include "Animation/StreakModel.h"

enum AnimationType {
    kAnimNone = -1,
    kAnimSingleSprite = 0,       // "single_sprite": an image file name
    kAnimSprites = 1,            // "sprites": frames from image files
    kAnimSingleSpriteFrame = 2,  // "single_sprite_frame": a sprite frame name
    kAnimSpriteFrames = 3,       // "sprite_frames": frames from the sprite-frame cache
    kAnimParticle = 4,           // "particle": no model
    kAnimStreak = 5,             // "streak"
    kAnimBeam = 6,               // "beam"
};

class AnimConfig {
public:
    // The type's name for 0..6, null otherwise; the type of one of those names, -1 otherwise.
    static const char* getAnimationName(int type);
    static int getAnimationType(const char* name);

    int type = kAnimNone;
    bool loaded = false;
    std::string file;                        // types 0 and 2: the image or frame name
    std::unique_ptr<FrameModel> frames;      // types 1 and 3
    std::unique_ptr<StreakModel> streak;     // type 5
    std::unique_ptr<BeamModel> beam;         // type 6
};
