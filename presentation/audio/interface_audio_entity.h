#pragma once
#include <memory>

#include "engine/core/object.h"

namespace engine {
class AudioClip;
}

// A button's or object's interface sound: OnInteract (bound by the scene to
// the press or tap) plays Clip on the interface slot, cutting off the
// source nearest its end when all are busy. With PlayOnAwake it also plays
// each time the behaviour is enabled.
class InterfaceAudioEntity : public engine::Behaviour {
 public:
  // Set in the scene.
  std::shared_ptr<engine::AudioClip> Clip;
  bool PlayOnAwake = false;

  void OnInteract();

 protected:
  void OnEnabled() override;
};
