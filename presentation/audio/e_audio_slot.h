#pragma once
#include <cstdint>

// The sound slots of SoundManager. Only Atmo, Interface and Dialogs are ever
// filled; music plays on the music player's own source.
enum class EAudioSlot : std::int32_t {
  General = 0,
  Music = 1,
  Atmo = 2,
  Interface = 3,
  Dialogs = 4,
};
