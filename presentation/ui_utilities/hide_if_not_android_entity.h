#pragma once
#include "engine/core/object.h"

// Keeps its object only on the platform the game is made for: that is this
// one, so it does nothing.
class HideIfNotAndroidEntity : public engine::Behaviour {};
