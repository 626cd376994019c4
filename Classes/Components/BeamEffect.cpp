// Skeleton: to be built.
#include "Components/BeamEffect.h"

#include "engine/sprite/Sprite.h"

BeamEffect::BeamEffect() {}
BeamEffect::~BeamEffect() {}
BeamEffect* BeamEffect::create() { return eng::makeAutoreleased<BeamEffect>(); }
bool BeamEffect::init(BeamModel*, float, const eng::Color3B*) { return false; }
void BeamEffect::update(float) {}
void BeamEffect::onEnter() { eng::Node::onEnter(); }
void BeamEffect::reset() {}
void BeamEffect::addObserver(eng::Object*, eng::Callback<BeamEffect*>) {}
