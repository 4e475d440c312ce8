#pragma once
#include <memory>

#include "engine/core/object.h"

namespace engine {
class RenderTexture;
}

// In the stable: whenever a creature editor is left ("acm.editor.leave"),
// stores what the portrait camera draws into FullRT as the portrait of the
// current creature's box in the current profile.
class CreatureScreenshotEntity : public engine::Behaviour {
 public:
  // Set in the scene: the portrait camera's target.
  std::shared_ptr<engine::RenderTexture> FullRT;

  void OnTakeScreenshot();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};
