/*
 * Edits a UTF-8 string held in _text and mirrors it to an optional label and placeholder. Every
 * text change goes through Set, which cuts, compares, stores, redraws and then notifies; OnUpdate
 * gathers a frame's typing in a local copy and hands it over once. The _focused flag gates the
 * edit: ActivateInputField raises it, DropFocus lowers it silently, and DeactivateInputField adds
 * the end notice.
 */
#include "engine/ui/input_field.h"

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/core/input.h"
#include "engine/ui/label.h"
#include "engine/core/utf16.h"

namespace engine {

void InputField::SetCharacterLimit(int units) {
  _characterLimit = units;
  Set(_text, false);
}

Label* InputField::TextComponent() const { return _textComponent.Get(); }
void InputField::SetTextComponent(Label* label) {
  _textComponent = label;
  Refresh();
}

Graphic* InputField::Placeholder() const { return _placeholder.Get(); }
void InputField::SetPlaceholder(Graphic* placeholder) {
  _placeholder = placeholder;
  Refresh();
}

std::string InputField::Limited(std::string text) const {
  // With a limit of 3, "ab" followed by a character of two UTF-16 units counts 4 and is cut back
  // to "ab", since half a character cannot be kept.
  if (_characterLimit > 0 && Utf16Length(text) > _characterLimit)
    text.resize(Utf16Prefix(text, _characterLimit).size());
  return text;
}

void InputField::Set(std::string text, bool notify) {
  text = Limited(std::move(text));
  // Compared after the cut: with a limit of 3, setting "abcd" over "abc" changes nothing and
  // reports nothing. This return also ends the recursion when a listener sets the same text again.
  if (text == _text) return;
  _text = std::move(text);
  Refresh();
  if (notify) {
    // A copy: a listener that sets the text again must not change what the
    // later listeners of this notice hear.
    const std::string value = _text;
    _onValueChanged.Invoke(value);
  }
}

// `before` is the text so far, including what was accepted earlier in the same frame. Only typing
// is filtered here; text set from code goes in whatever the content type.
bool InputField::Accepts(std::string_view character, std::string_view before) const {
  // A byte that begins no valid character is typing gone wrong; dropped.
  if (character.size() == 1 && static_cast<unsigned char>(character[0]) >= 0x80) return false;
  if (_contentType == InputFieldContentType::Standard) return true;
  if (character.size() != 1) return false;
  const char c = character[0];
  return (c >= '0' && c <= '9') || (c == '-' && before.empty());
}

void InputField::Refresh() {
  if (Label* label = _textComponent.Get()) label->SetText(_focused ? _text + "|" : _text);
  if (Graphic* placeholder = _placeholder.Get()) placeholder->SetEnabled(_text.empty() && !_focused);
}

void InputField::ActivateInputField() {
  if (_focused || !IsActiveAndEnabled() || !IsInteractable()) return;
  // Raised before Select(), so an OnSelect that comes back from it finds the field focused and
  // returns at once.
  _focused = true;
  CurrentInput().SetTextInputWanted(true);
  // Selected, so that a press elsewhere ends the edit.
  if (EventSystem* events = EventSystem::Current(); events && events->CurrentSelected() != GetGameObject()) Select();
  Refresh();
}

void InputField::DropFocus() {
  if (!_focused) return;
  _focused = false;
  if (Engine::Exists()) CurrentInput().SetTextInputWanted(false);
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!_focused) return;
  // Focus goes first, so a listener already sees the field unfocused and may start a new edit.
  DropFocus();
  const std::string value = _text;
  _onEndEdit.Invoke(value);
}

void InputField::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  // Pressing the selected field after Return starts a new edit.
  if (IsInteractable()) ActivateInputField();
}

void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnEnabled() { Refresh(); }

void InputField::OnDisabled() {
  Selectable::OnDisabled();
  DropFocus();
}

void InputField::OnUpdate() {
  if (!_focused) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  const std::string& typed = CurrentInput().InputString();
  if (typed.empty()) return;
  // Characters build up in a copy, so each is judged against those before it and listeners hear
  // one change: "12", Backspace, "3" typed into an empty field in one frame reports only "13".
  std::string text = _text;
  bool submitted = false;
  for (std::size_t pos = 0; pos < typed.size() && !submitted;) {
    const std::size_t bytes = Utf8CharacterBytes(typed, pos);
    const std::string_view character = std::string_view(typed).substr(pos, bytes);
    pos += bytes;
    if (character == "\b") {
      text.resize(WithoutLastCharacter(text).size());
    } else if (character == "\n") {
      submitted = true;
    } else if (Accepts(character, text) &&
               (_characterLimit <= 0 || Utf16Length(text) + Utf16Length(character) <= _characterLimit)) {
      text += character;
    }
  }
  // Stored before the edit ends, so OnEndEdit carries what was typed ahead of Return; anything
  // after Return in that frame is dropped.
  SetText(std::move(text));
  if (submitted) DeactivateInputField();
}

}  // namespace engine
