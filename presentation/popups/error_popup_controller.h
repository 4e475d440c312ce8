#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

// The "no creature" notice: on "Global.Error.NoCreature" it shows the text
// stored under the string-cache key of the same name (read, not taken) and
// scales the panel in over a white blocker, which darkens only once the
// panel is at full size. OnClose (the notice's button) scales it out; the
// blocker clears only after the panel has gone.
//
// "Global.DeactivateForPopups" goes out when it starts to appear,
// "Global.ActivateAfterPopups" once it has gone.
class ErrorPopupController : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Handle<engine::Image> WhiteBlocker;
  engine::Handle<engine::Label> Label;
  // Seconds of each animation.
  float FadeTime = 0.5f;
  engine::Handle<engine::GameObject> ErrorPopup;

  // Signal callback.
  void OnNoCreature();
  // Bound to the notice's closing button.
  void OnClose();

  engine::Routine ScaleIn(bool activate);
  // Ends with the panel and the blocker active as `keepActive`, then
  // dispatches "Global.ActivateAfterPopups" and `signal` (unless empty).
  engine::Routine ScaleOut(std::string signal, bool keepActive);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  bool HasTargets() const;
};
