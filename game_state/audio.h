#pragma once

#include "framework/record.h"

// Per-profile volumes from 0 to 1, at "Game.Player.Settings.Audio". The sound
// service multiplies MainVolume with a slot's volume.
struct Audio {
  float MainVolume = 0.f;
  float MusicVolume = 0.f;
  float AtmoVolume = 0.f;
  float InterfaceVolume = 0.f;
  float DialogVolume = 0.f;
};
LUMORA_RECORD_NAMED(Audio, "Lumora.Data.Settings.Audio",
                    MainVolume, MusicVolume, AtmoVolume, InterfaceVolume, DialogVolume)
