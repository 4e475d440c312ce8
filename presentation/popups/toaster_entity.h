#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Label;
}

// The toast banner on the root object (Root::Instance()->Toaster): Toast
// shows a text at once. The banner, this behaviour's own object, slides
// down from UpperLimit to LowerLimit (local height) in 0.5 s, holds for 4 s
// of game time and slides back in 0.5 s. A toast while the banner is out
// only replaces its text: the banner keeps its timing and does not stay
// longer.
class ToasterEntity : public engine::Behaviour {
 public:
  static constexpr float SLIDE_TIME = 0.5f;
  static constexpr float HOLD_TIME = 4.f;

  // Set in the scene.
  engine::Handle<engine::Label> ToastText;
  std::int32_t UpperLimit = 800;
  std::int32_t LowerLimit = 450;

  void Toast(const std::string& text);
  // Shows the first waiting text.
  void HandlePostponedToasts();
  // The banner's way out, hold and way back.
  engine::Routine ShowToaster();

  bool ToasterOpen() const { return _ToasterOpen; }

 protected:
  void OnCreated() override;
  void OnDisabled() override;

 private:
  engine::Routine Slide(std::int32_t height);

  std::vector<std::string> _PostponedToasts;
  bool _ToasterOpen = false;
};
