#pragma once
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event_handlers.h"

namespace engine {

class Graphic;
class Label;

enum class InputFieldContentType {
  Standard,       // any text
  IntegerNumber,  // typing takes digits, and '-' as the first character
};

// A one-line text entry. The text is UTF-8; its length and CharacterLimit
// are counted in UTF-16 units (see utf16.h), and every cut falls between
// characters.
//
// Editing: a press on the field (or Select, or ActivateInputField) makes it
// the focused field; while focused it takes the text typed each frame
// (Input::InputString) at its end: characters are appended while they fit
// the limit (a character that would pass it is refused whole), Backspace
// removes the last character, Return ends the edit. Pressing elsewhere
// (the field is deselected) or DeactivateInputField ends the edit too.
//
// Notices: OnValueChanged hears the new text whenever it differs from the
// old one: once per frame of typing, and for SetText from code (a listener
// may set the text again; that reports again, nested). SetTextWithoutNotify
// is silent. OnEndEdit hears the text each time an edit ends as above.
// Disabling the field, or its object, ends the edit silently: a closing
// panel is not a submitted answer.
//
// The shown text: TextComponent (a Label, optional) shows the text, with a
// '|' after it while focused; Placeholder (optional) is enabled only while
// the text is empty and the field not focused.
class InputField : public Selectable, public SelectHandler, public DeselectHandler {
 public:
  const std::string& Text() const { return _text; }
  // Cut to CharacterLimit first.
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }
  // Most UTF-16 units the text may have; 0 (or less) for no limit. A lower
  // limit cuts the present text at once, silently.
  int CharacterLimit() const { return _characterLimit; }
  void SetCharacterLimit(int units);
  InputFieldContentType ContentType() const { return _contentType; }
  void SetContentType(InputFieldContentType type) { _contentType = type; }

  Label* TextComponent() const;
  void SetTextComponent(Label* label);
  Graphic* Placeholder() const;
  void SetPlaceholder(Graphic* placeholder);

  Event<const std::string&>& OnValueChanged() { return _onValueChanged; }
  Event<const std::string&>& OnEndEdit() { return _onEndEdit; }

  bool IsFocused() const { return _focused; }
  // Focuses the field for typing (and selects it) when it is active,
  // enabled and interactable; asks the platform for text input.
  void ActivateInputField();
  // Ends the edit (OnEndEdit) when focused.
  void DeactivateInputField();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  void Set(std::string text, bool notify);
  std::string Limited(std::string text) const;
  bool Accepts(std::string_view character, std::string_view before) const;
  void Refresh();
  void DropFocus();

  std::string _text;
  int _characterLimit = 0;
  InputFieldContentType _contentType = InputFieldContentType::Standard;
  Handle<Label> _textComponent;
  Handle<Graphic> _placeholder;
  bool _focused = false;
  Event<const std::string&> _onValueChanged;
  Event<const std::string&> _onEndEdit;
};

}  // namespace engine
