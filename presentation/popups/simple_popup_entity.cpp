/*
 * Slides a panel in and out together with a fading blocker image, and cuts over-long text in its
 * input field. Show and Hide each replace the running routine with their own; both routines drive
 * Animate and then write the exact end values. The color and position read in OnCreated are where
 * Show starts, apart from the alpha, and where Hide ends, so OnCreated has to run before either.
 */
#include "presentation/popups/simple_popup_entity.h"

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/core/utf16.h"
#include "framework/cs.h"
#include "framework/root.h"
#include "presentation/animation/fade_color_in_out.h"
#include "presentation/animation/slide_in_out.h"
#include "presentation/popups/toaster_entity.h"

void SimplePopupEntity::OnCreated() {
  if (engine::Image* blocker = Blocker.Get()) _OriginalColor = blocker->GetColor();
  if (engine::GameObject* container = Container.Get()) _OriginalPosition = container->GetTransform().LocalPosition();
}

// Connected at each enabling and removed in OnDisabled, so switching the object off and on does
// not stack listeners.
void SimplePopupEntity::OnEnabled() {
  if (engine::InputField* input = Input.Get())
    _InputListener = input->OnValueChanged().Connect([this](const std::string& val) { OnInputChanged(val); });
}

void SimplePopupEntity::OnDisabled() {
  // Only this behaviour's own listener: others on the same field stay.
  if (engine::InputField* input = Input.Get()) input->OnValueChanged().Disconnect(_InputListener);
  _InputListener = 0;
}

bool SimplePopupEntity::HasTargets() const {
  if (Blocker && Container) return true;
  engine::Console::Error("SimplePopupEntity: Blocker or Container not set; the panel does not move");
  return false;
}

void SimplePopupEntity::Show() {
  // A stopped routine does not reach its last lines, so an interrupted Hide leaves InputBlocker
  // on; the new routine switches it off at its own end.
  StopAllRoutines();
  StartRoutine(ShowRoutine());
}

void SimplePopupEntity::Hide() {
  StopAllRoutines();
  StartRoutine(HideRoutine());
}

engine::Routine SimplePopupEntity::ShowRoutine() {
  if (!HasTargets()) co_return;
  if (engine::GameObject* inputBlocker = InputBlocker.Get()) inputBlocker->SetActive(true);
  // Color and position are set while the objects may still be inactive, so they do not appear for
  // a frame with old values.
  Blocker->SetColor({_OriginalColor.r, _OriginalColor.g, _OriginalColor.b, 0.f});
  Container->GetTransform().SetLocalPosition(_OriginalPosition);
  Blocker->GetGameObject()->SetActive(true);
  Container->SetActive(true);
  co_await Animate(FadeTo, MoveTo);

  // The handles are read again because the objects may have been destroyed during the wait. The
  // end values are written in full because Animate can stop with one of the two movements a step
  // short.
  if (engine::Image* blocker = Blocker.Get()) blocker->SetColor(FadeTo);
  if (engine::GameObject* container = Container.Get()) container->GetTransform().SetLocalPosition(MoveTo);
  if (engine::InputField* input = Input.Get()) {
    input->Select();
    input->ActivateInputField();
  }
  if (engine::GameObject* inputBlocker = InputBlocker.Get()) inputBlocker->SetActive(false);
}

engine::Routine SimplePopupEntity::HideRoutine() {
  if (!HasTargets()) co_return;
  if (engine::GameObject* inputBlocker = InputBlocker.Get()) inputBlocker->SetActive(true);
  co_await Animate(_OriginalColor, _OriginalPosition);

  if (engine::Image* blocker = Blocker.Get()) {
    blocker->SetColor(_OriginalColor);
    blocker->GetGameObject()->SetActive(false);
  }
  if (engine::GameObject* container = Container.Get()) {
    container->GetTransform().SetLocalPosition(_OriginalPosition);
    container->SetActive(false);
  }
  if (engine::GameObject* inputBlocker = InputBlocker.Get()) inputBlocker->SetActive(false);
}

// Ends as soon as either animation reports its end. In the frame where the fade finishes, the
// slide is not updated any more, so callers must set the final color and position themselves.
engine::Routine SimplePopupEntity::Animate(engine::Color toColor, engine::Vector3 toPosition) {
  FadeColorInOut fade(Blocker.Get(), AnimationTime, toColor, EEasingTypes::SinusoidalInOut);
  SlideInOut slide(Container.Get(), AnimationTime, toPosition, EEasingTypes::SinusoidalInOut,
                   EEasingTypes::SinusoidalInOut);
  for (;;) {
    if (fade.UpdateAnimation(engine::Time::DeltaTime())) co_return;
    if (slide.UpdateAnimation(engine::Time::DeltaTime())) co_return;
    co_await engine::EndOfFrame{};
  }
}

void SimplePopupEntity::OnInputChanged(const std::string&) {
  engine::InputField* input = Input.Get();
  // Lengths are UTF-16 units, not visible characters: with a MaxLength of 12, eleven letters and
  // one emoji stored as a surrogate pair count 13 and are cut.
  if (!input || engine::Utf16Length(input->Text()) <= MaxLength) return;
  Root* root = Root::Instance();
  if (ToasterEntity* toaster = root ? root->Toaster.Get() : nullptr) {
    toaster->Toast(CS::TR(std::string(TR_ERROR_LONG_NAME)));
  } else {
    engine::Console::Warning("SimplePopupEntity: no toaster on the root; the name is cut without a notice");
  }
  // Reports the change again; the cut text is short enough to pass.
  input->SetText(std::string(engine::Utf16Prefix(input->Text(), MaxLength)));
}
