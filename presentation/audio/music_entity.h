#pragma once
#include <string>

#include "engine/core/object.h"

// Names a scene's music: when enabled it asks the music player for MusicID
// ("Global.Music.Track" in the string cache, then "Global.Music.Start").
// An empty id asks for silence.
class MusicEntity : public engine::Behaviour {
 public:
  // Set in the scene.
  std::string MusicID;

 protected:
  void OnEnabled() override;
};
