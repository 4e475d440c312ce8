/*
 * Runs a colour fade, a wobble, a scale change and a blink on one object. Each start method builds
 * a fresh animation, and OnUpdate steps it with the frame time. The first three stop at their done
 * flags, while the blink restarts itself in the other direction.
 */
#include "presentation/animation/ui_default_animation.h"

#include <utility>

#include "engine/core/console.h"
#include "engine/core/engine.h"

void UIDefaultAnimation::OnEnabled() {
  _IMG = GetComponent<engine::Image>();
  // Must be read before the starts below, which can recolour the image; StopBlink puts this colour
  // back.
  if (engine::Image* image = _IMG.Get()) _IMGColor = image->GetColor();
  if (FadeInOutOnEnable) StartFadeInOut();
  if (WobbleInOutOnEnable) StartWobbleInOut();
  if (ScaleInOutOnEnable) StartScaleInOut();
  if (UseBlink && BlinkOnEnable) StartBlink();
}

void UIDefaultAnimation::OnUpdate() {
  const float deltaTime = engine::Time::DeltaTime();
  if (UseFadeInOut && !_AnimFadeInOutDone && _FIOAnim) _AnimFadeInOutDone = _FIOAnim->UpdateAnimation(deltaTime);
  if (UseWobbleInOut && !_AnimWobbleInOutDone && _WIOAnim)
    _AnimWobbleInOutDone = _WIOAnim->UpdateAnimation(deltaTime);
  if (UseScaleInOut && !_AnimScaleInOutDone && _SIOAnim) _AnimScaleInOutDone = _SIOAnim->UpdateAnimation(deltaTime);
  if (UseBlink && _BAnim && _BAnim->UpdateAnimation(deltaTime)) {
    // After a fade from 1 to 0 the next runs from 0 to 1, and so on.
    BlinkFadeOutFirst = !BlinkFadeOutFirst;
    StartBlink();  // the next half-cycle, from the alpha just reached
  }
}

void UIDefaultAnimation::StartFadeInOut() {
  if (!UseFadeInOut) return;
  engine::Image* image = _IMG.Get();
  if (!image) {
    // Turning the fade off reports the error once and keeps AllDone from waiting for it.
    UseFadeInOut = false;
    engine::Console::Error(MSG_NO_IMAGE_FADE);
    return;
  }
  // The fade takes its start from the image's present colour when built, so FadeFrom has to be set
  // first.
  image->SetColor(FadeFrom);
  _FIOAnim.emplace(image, FadeInOutAnimationTime, FadeTo, FIOEasing);
  _AnimFadeInOutDone = false;
}

void UIDefaultAnimation::StartWobbleInOut() {
  if (!UseWobbleInOut) return;
  _WIOAnim.emplace(GetGameObject(), WobbleInOutAnimationTime, true, WIOEasing, WobbleX, WobbleY, WobbleCount);
  _AnimWobbleInOutDone = false;
}

void UIDefaultAnimation::StartScaleInOut() {
  if (!UseScaleInOut) return;
  GetTransform().SetLocalScale(ScaleFrom);
  _SIOAnim.emplace(GetGameObject(), ScaleInOutAnimationTime, ScaleTo, SIOEasing);
  _AnimScaleInOutDone = false;
}

void UIDefaultAnimation::StartBlink() {
  engine::Image* image = _IMG.Get();
  if (!image) {
    if (UseBlink) {
      UseBlink = false;
      engine::Console::Error(MSG_NO_IMAGE_BLINK);
    }
    return;
  }
  // Lets a direct call switch the blink on, since OnUpdate steps it only with this flag set.
  UseBlink = true;
  const engine::Color present = image->GetColor();
  _BFrom = {present.r, present.g, present.b, BlinkFadeOutFirst ? 1.f : 0.f};
  _BTo = {present.r, present.g, present.b, BlinkFadeOutFirst ? 0.f : 1.f};
  image->SetColor(_BFrom);
  _BAnim.emplace(image, FadeInOutAnimationTime, _BTo, FIOEasing);
}

void UIDefaultAnimation::StopBlink() {
  UseBlink = false;
  if (engine::Image* image = _IMG.Get()) image->SetColor(_IMGColor);
}

void UIDefaultAnimation::StartAnimations() {
  StartFadeInOut();
  StartWobbleInOut();
  StartScaleInOut();
  // Checked here because StartBlink would otherwise turn blinking on.
  if (UseBlink) StartBlink();
}

// A running fade or scale keeps the ends it was built with; the swap shows at the next start.
void UIDefaultAnimation::SwapDirections() {
  std::swap(FadeFrom, FadeTo);
  std::swap(ScaleFrom, ScaleTo);
  WobbleIn = !WobbleIn;
}

// An animation not in use counts as done. The blink is left out because it repeats without end.
bool UIDefaultAnimation::AllDone() const {
  return (!UseFadeInOut || _AnimFadeInOutDone) && (!UseWobbleInOut || _AnimWobbleInOutDone) &&
         (!UseScaleInOut || _AnimScaleInOutDone);
}
