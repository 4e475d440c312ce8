#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {
class InputField;
class Label;
}  // namespace engine
class PopupsController;
class SignalButtonEntity;

// The behaviour on each popup object of the popup controller. At every
// opening it takes the popup's parameters out of the scratch caches: the four
// labels, a sticker to show, the value pairs and the input limits. Whichever
// answer signal closes the popup, it then applies the value pairs to the named
// data pool, adder pairs before setter pairs. It also shows a timed error
// line.
//
// Value pairs are paid once per opening, and only on the answer that closes
// this popup: an answer the controller refuses (the popup is still opening)
// or a second answer while it is closing pays nothing.
//
// Lifecycle per opening: enabled (handlers attached) -> Initialize ->
// labels hidden for one frame -> labels shown again -> answer: pairs paid ->
// the controller's exit animation -> disabled (sticker destroyed, handlers
// detached, error line hidden).
class PopupEntity : public engine::Behaviour {
 public:
  static constexpr std::string_view TR_ERROR_INPUT_TOO_LONG = "lbl:error:input:too:long";
  static constexpr std::string_view TR_ERROR_EMPTY_INPUT = "lbl:error:empty:input";

  // ---- set in the scene (all optional) ----
  // Shows "Global.Popup.Title".
  engine::Handle<engine::Label> Title;
  // Shows "Global.Popup.Text".
  engine::Handle<engine::Label> Description;
  // The text input (the text-input popup only). Its length limits are the
  // popup's, counted in UTF-16 units; the field itself is left unlimited so
  // that an over-long text is cut here, with the error shown.
  engine::Handle<engine::InputField> InputText;
  // Shows "Global.Popup.Count" (a price, reward points).
  engine::Handle<engine::Label> Count;
  // Shows "Global.Popup.Amount" (reward gems).
  engine::Handle<engine::Label> Amount;
  // A shown sticker displays its picture even while it is locked.
  bool ForceShowSticker = false;
  // Where and how large a sticker is shown; without it sticker ids are ignored.
  engine::Handle<engine::GameObject> StickerContainer;
  // Not read by the popup.
  engine::Handle<engine::GameObject> BannerEntity;
  // The error line.
  engine::Handle<engine::GameObject> ErrorEntity;
  engine::Handle<engine::Label> ErrorText;

  // Takes the parameters; called by the controller right after it activated
  // the popup object.
  void Initialize();
  // Bound to the confirming button of the text-input popup (with that
  // button's own signal button): checks the input's length first.
  void OnConfirmAndClosePopupIfInputConditionsAreMet(SignalButtonEntity* sigBtn);
  // Listener of the input field's changes; reads the field, not `val`.
  void OnInputChanged(const std::string& val);
  // On either answer signal: applies the value pairs (see above).
  void OnClosePopup();
  void __ShowError(const std::string& msg);
  void __HideError();
  // Handlers of "Global.Popup.Show.Error" (shows the taken
  // "Global.Popup.Error.Text") and "Global.Popup.Hide.Error".
  void OnShowError();
  void OnHideError();

  // The controller that opened the popup, set at each opening: the pairs are
  // paid only on an answer it takes for this popup. A popup opened without a
  // controller pays on the first answer.
  void SetOpenedBy(PopupsController* controller);
  // Taken at this opening, not yet applied, and one of them will change
  // "Game.Player.Progress.AvailablePoints" (same rule as a queued entry).
  bool HasPendingPointsManipulation() const;

  // What the last opening took.
  const std::string& AddValues() const { return _AddValues; }
  const std::string& SetValues() const { return _SetValues; }
  std::int32_t InputTextMinLength() const { return _InputTextMinLength; }
  std::int32_t InputTextMaxLength() const { return _InputTextMaxLength; }
  // The sticker object shown, none when there is none.
  engine::GameObject* StickerObject() const { return _Sticker.Get(); }
  // Seconds the error line stays visible; negative while it is hidden.
  float ShowErrorSeconds() const { return _ShowError; }

  // One walk over a value-pair text (key:number:key:number...), adding or
  // setting each int key that exists in the pool; other pairs are skipped.
  static void ApplyValuePairs(std::string_view pairs, bool add);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnUpdate() override;

 private:
  // The four label objects on (true) or off.
  void SetLabelsActive(bool active);
  void TakeSticker();

  std::string _AddValues;
  std::string _SetValues;
  engine::Handle<engine::GameObject> _Sticker;
  std::int32_t _InputTextMinLength = 3;
  std::int32_t _InputTextMaxLength = 12;
  // -1 nothing to do, 0 just initialised, 1 labels switched off.
  std::int32_t _Initialized = -1;
  float _ShowError = -1.f;

  // The pairs taken at this opening still have to be applied.
  bool _ValuePairsDue = false;
  bool _ApplyingValuePairs = false;
  engine::Handle<PopupsController> _OpenedBy;
  bool _HasOpener = false;
  // Our listener on the input field's changes.
  std::uint64_t _InputListener = 0;
};
