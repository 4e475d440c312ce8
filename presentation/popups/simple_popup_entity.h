#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
class InputField;
}  // namespace engine

// A panel that slides in over a fading blocker, optionally with a name
// input (the profile screen, the consent prompt). Show slides the panel
// from where it was built to MoveTo while the blocker fades to FadeTo, then
// focuses the input; Hide takes both back. Each stops whatever animation is
// still running first, so a Hide during the show slides back from wherever
// the panel is. InputBlocker catches all input while the panel moves.
//
// A name typed past MaxLength UTF-16 units shows the toast of
// "lbl:error:long:name" and is cut back to MaxLength.
class SimplePopupEntity : public engine::Behaviour {
 public:
  static constexpr std::string_view TR_ERROR_LONG_NAME = "lbl:error:long:name";

  // Set in the scene.
  engine::Handle<engine::Image> Blocker;
  engine::Handle<engine::GameObject> Container;
  engine::Handle<engine::GameObject> InputBlocker;
  // Seconds of the show and hide animations.
  float AnimationTime = 0.5f;
  engine::Color FadeTo;
  engine::Vector3 MoveTo;
  // Optional.
  engine::Handle<engine::InputField> Input;
  std::int32_t MaxLength = 12;

  void Show();
  void Hide();
  // Listener of the input's changes; reads the input itself.
  void OnInputChanged(const std::string& val);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::Routine ShowRoutine();
  engine::Routine HideRoutine();
  // Steps the fade, then the slide, until either is done.
  engine::Routine Animate(engine::Color toColor, engine::Vector3 toPosition);
  bool HasTargets() const;

  bool _Hiding = false;
  engine::Color _OriginalColor;
  engine::Vector3 _OriginalPosition;
  engine::Event<const std::string&>::Id _InputListener = 0;
};
