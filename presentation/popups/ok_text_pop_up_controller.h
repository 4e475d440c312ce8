#pragma once
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

// A text notice with one closing button. Open(text) (bound in scenes) shows
// the text and scales the panel in while the white blocker darkens beside
// it; Close or OnClose scales it out. Both animations end in the step in
// which the panel's scale is done, so the blocker stops one step short of
// its target.
//
// "Global.DeactivateForPopups" goes out when it starts to appear,
// "Global.ActivateAfterPopups" once it has gone.
class OkTextPopUpController : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Handle<engine::Image> WhiteBlocker;
  engine::Handle<engine::Label> Label;
  // Seconds of each animation.
  float FadeTime = 0.5f;
  engine::Handle<engine::GameObject> Popup;

  void Open(const std::string& text);
  void Close();
  void OnClose();

  engine::Routine ScaleIn(bool activate);
  // Ends with the panel and the blocker active as `keepActive`, then
  // dispatches "Global.ActivateAfterPopups" and `signal` (unless empty).
  engine::Routine ScaleOut(std::string signal, bool keepActive);

 private:
  bool HasTargets() const;
};
