#pragma once
#include <cstdint>
#include <optional>

#include "engine/ui/image.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "presentation/animation/e_easing_types.h"
#include "presentation/animation/fade_color_in_out.h"
#include "presentation/animation/scale_in_out.h"
#include "presentation/animation/wobble_in_out.h"

// The standard appearance and disappearance of a UI element: a colour fade
// of its own image, a wobble (growing from nothing while width and height
// swing in opposite senses), a scale from one size to another, and an endless
// blink of the image's alpha. Each is switched on and tuned in the scene and
// starts when the element is enabled or on request.
//
// Owners that show and hide panels reverse the effects with SwapDirections,
// restart them with StartAnimations and wait for AllDone before they
// deactivate the panel.
//
// Within a frame the blink is stepped after the fade and the scale after the
// wobble, so when both of a pair run the later one is what shows. Disabling
// the object only stops the stepping: effects that were running carry on
// from where they were when it is enabled again, besides those restarted for
// being marked to start on enable.
class UIDefaultAnimation : public engine::Behaviour {
 public:
  UIDefaultAnimation() = default;

  // ---- settings (set in the scene) ----
  bool UseFadeInOut = true;
  bool FadeInOutOnEnable = true;
  // Seconds of the fade, and of each half-cycle of the blink.
  float FadeInOutAnimationTime = 0.75f;
  engine::Color FadeFrom{0.f, 0.f, 0.f, 0.f};
  engine::Color FadeTo{0.f, 0.f, 0.f, 0.f};
  EEasingTypes FIOEasing = EEasingTypes::SinusoidalInOut;

  bool UseWobbleInOut = false;
  bool WobbleInOutOnEnable = true;
  float WobbleInOutAnimationTime = 0.75f;
  // Toggled by SwapDirections; the wobble started here always grows in.
  bool WobbleIn = true;
  EEasingTypes WIOEasing = EEasingTypes::SinusoidalInOut;
  float WobbleX = 0.05f;
  float WobbleY = 0.05f;
  std::int32_t WobbleCount = 10;

  bool UseScaleInOut = false;
  bool ScaleInOutOnEnable = true;
  float ScaleInOutAnimationTime = 0.75f;
  engine::Vector3 ScaleFrom{0.f, 0.f, 0.f};
  engine::Vector3 ScaleTo{1.f, 1.f, 1.f};
  EEasingTypes SIOEasing = EEasingTypes::SinusoidalInOut;

  bool UseBlink = false;
  bool BlinkOnEnable = false;
  // Kept for the scenes that set it; the blink's half-cycle is
  // FadeInOutAnimationTime.
  float BlinkCycleAnimationTime = 1.5f;
  // The next half-cycle goes from opaque to clear (true) or back (false);
  // flipped after every half-cycle.
  bool BlinkFadeOutFirst = true;

  // ---- operations ----
  void StartFadeInOut();
  void StartWobbleInOut();
  void StartScaleInOut();
  void StartBlink();
  // Stops the blink and gives the image back the colour it had when the
  // behaviour was last enabled.
  void StopBlink();
  void StartAnimations();
  // Exchanges FadeFrom/FadeTo and ScaleFrom/ScaleTo and inverts WobbleIn.
  // Running effects keep what they captured; the swap shows at the next start.
  void SwapDirections();
  // Every effect in use has finished (the blink is not considered).
  bool AllDone() const;
  // The negation of the matching done flag: true also for an effect that
  // was never started.
  bool IsFadeInOutRunning() const { return !_AnimFadeInOutDone; }
  bool IsWobbleInOutRunning() const { return !_AnimWobbleInOutDone; }
  bool IsScaleInOutRunning() const { return !_AnimScaleInOutDone; }

  static constexpr std::string_view MSG_NO_IMAGE_FADE = "FadeInOut Animation Requested, but no Image present!!!";
  static constexpr std::string_view MSG_NO_IMAGE_BLINK = "Blink Animation Requested, but no Image present!!!";

 protected:
  void OnEnabled() override;
  void OnUpdate() override;

 private:
  std::optional<FadeColorInOut> _FIOAnim;
  bool _AnimFadeInOutDone = false;
  std::optional<WobbleInOut> _WIOAnim;
  bool _AnimWobbleInOutDone = false;
  std::optional<ScaleInOut> _SIOAnim;
  bool _AnimScaleInOutDone = false;
  std::optional<FadeColorInOut> _BAnim;
  engine::Color _BFrom;
  engine::Color _BTo;
  // Looked up only when the behaviour is enabled.
  engine::Handle<engine::Image> _IMG;
  engine::Color _IMGColor;
};
