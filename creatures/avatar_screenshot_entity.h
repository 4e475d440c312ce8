#pragma once
#include <memory>

#include "engine/core/object.h"

namespace engine {
class RenderTexture;
}

// In the avatar editor: when the editor is left ("acm.editor.leave") the
// avatar as the scene's two portrait cameras last drew it becomes the
// current profile's full portrait and thumbnail.
class AvatarScreenshotEntity : public engine::Behaviour {
 public:
  // Set in the scene: the render targets of the full portrait
  // (1152 x 1536) and of the thumbnail (256 x 256).
  std::shared_ptr<engine::RenderTexture> FullRT;
  std::shared_ptr<engine::RenderTexture> ThumbRT;

  void OnTakeScreenshot();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};
