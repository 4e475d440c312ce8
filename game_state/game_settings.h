/*
 * Wraps a shared Audio object, null by default, as a named record for the framework.
 */
#pragma once
#include <memory>

#include "framework/record.h"
#include "game_state/audio.h"

// Per-profile settings, at "Game.Player.Settings".
struct GameSettings {
  std::shared_ptr<::Audio> Audio;
};
LUMORA_RECORD_NAMED(GameSettings, "Lumora.Data.Settings.GameSettings",
                    Audio)
