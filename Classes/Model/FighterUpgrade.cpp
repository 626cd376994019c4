/*
 * Holds just the defaulted constructor and destructor, which do no work.
 */
#include "Model/FighterUpgrade.h"

FighterUpgrade::FighterUpgrade() = default;

FighterUpgrade::~FighterUpgrade() = default;
