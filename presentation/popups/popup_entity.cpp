/*
 * Drives one popup from its opening to its answer. Initialize takes the request's parameters out
 * of the caches, OnUpdate then brings the labels up over two frames and times the error text, and
 * the input handlers keep the typed text within its limits. A close or confirm signal applies the
 * value pairs to the named data pool, once per opening. Disabling drops the sticker, the error and
 * any pairs not yet applied, so the same object can serve the next request.
 */
#include "presentation/popups/popup_entity.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/render/art_resources.h"
#include "engine/ui/button.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/utf16.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/simple_int_cache_manager.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/sticker.h"
#include "presentation/popups/popup_config_entry.h"
#include "presentation/popups/popups_controller.h"
#include "presentation/popups/signal_button_entity.h"
#include "presentation/stickers/sticker_entity.h"

namespace {
using G = GlobalDefinitions;

// Stands in for a maximum that the request did not give; a text of exactly 256 UTF-16 units still
// passes.
constexpr std::int32_t kNoMaximum = 256;

// Removes the key as it reads, so the next popup does not inherit this one's value.
std::string TakeString(std::string_view key) {
  SimpleStringCacheManager* strings = CS::SSCM();
  return strings ? strings->Remove(std::string(key)).value_or(std::string()) : std::string();
}

// Without a cache it gives -1, which Initialize turns into the default limit.
std::int32_t TakeInt(std::string_view key) {
  SimpleIntCacheManager* ints = CS::SICM();
  return ints ? ints->Remove(std::string(key)) : -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// A decimal 32-bit signed number with an optional sign, white space around it
// allowed.
std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Blank text or a lone sign is not a number.
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // The magnitude may reach 2147483648, one above the largest positive result, because
    // -2147483648 has to pass through it. Stopping here also keeps a long row of digits from
    // overflowing the 64-bit value.
    if (value > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  // Turns away 2147483648 without a minus sign, which the test in the loop lets through.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}

// Empty tokens stay so that keys and values keep their positions: "a:1::2" gives "a", "1", "" and
// "2", and an empty text gives one empty token. The tokens are views into the given text, which
// must outlive them.
std::vector<std::string_view> SplitKeepingEmpty(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = text.find(':', start);
    if (colon == std::string_view::npos) {
      tokens.push_back(text.substr(start));
      return tokens;
    }
    tokens.push_back(text.substr(start, colon - start));
    start = colon + 1;
  }
}

void SetObjectActive(const engine::Handle<engine::Label>& label, bool active) {
  if (engine::Label* l = label.Get()) l->GetGameObject()->SetActive(active);
}
}  // namespace

void PopupEntity::OnEnabled() {
  if (engine::InputField* input = InputText.Get()) {
    // Cleared before the listener is connected, so the clearing does not reach OnInputChanged and
    // overwrite the cached input text.
    input->SetText("");
    _InputListener = input->OnValueChanged().Connect([this](const std::string& val) { OnInputChanged(val); });
  }
  _Sticker.Reset();
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    // Closing and confirming share one handler, so either of them applies the value pairs.
    const Callback close = Callback::Bind(this, &PopupEntity::OnClosePopup);
    signals->RegisterCallback(G::SIG_CLOSE_POPUP, close);
    signals->RegisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, close);
    signals->RegisterCallback(G::SIG_POPUP_SHOW_ERROR, Callback::Bind(this, &PopupEntity::OnShowError));
    signals->RegisterCallback(G::SIG_POPUP_HIDE_ERROR, Callback::Bind(this, &PopupEntity::OnHideError));
  }
}

void PopupEntity::OnDisabled() {
  if (engine::InputField* input = InputText.Get()) input->OnValueChanged().Disconnect(_InputListener);
  _InputListener = 0;
  if (engine::GameObject* sticker = _Sticker.Get()) engine::Destroy(sticker);
  _Sticker.Reset();
  // Disabling can also happen when no engine exists any more, and then there is no art to unload.
  if (engine::Engine::Exists()) engine::UnloadUnusedArt(engine::Assets());
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    const Callback close = Callback::Bind(this, &PopupEntity::OnClosePopup);
    signals->UnregisterCallback(G::SIG_CLOSE_POPUP, close);
    signals->UnregisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, close);
    signals->UnregisterCallback(G::SIG_POPUP_SHOW_ERROR, Callback::Bind(this, &PopupEntity::OnShowError));
    signals->UnregisterCallback(G::SIG_POPUP_HIDE_ERROR, Callback::Bind(this, &PopupEntity::OnHideError));
  }
  if (engine::GameObject* error = ErrorEntity.Get()) error->SetActive(false);
  // Cancels a label step still pending, so OnUpdate does nothing with the labels until Initialize
  // runs again.
  _Initialized = -1;
  _ShowError = -1.f;
  // A closed popup has nothing left to pay.
  _ValuePairsDue = false;
}

void PopupEntity::SetOpenedBy(PopupsController* controller) {
  _OpenedBy = controller;
  // Remembered apart from the handle, so that OnClosePopup can tell a popup that never had a
  // controller from one whose controller is gone.
  _HasOpener = controller != nullptr;
}

// Call it after the popup is enabled: OnEnabled resets the sticker handle, and a sticker made
// earlier would no longer be destroyed on disabling.
void PopupEntity::Initialize() {
  if (Title) Title->SetText(TakeString(G::SSCM_POPUP_TITLE));
  if (Description) Description->SetText(TakeString(G::SSCM_POPUP_TEXT));
  if (Count) Count->SetText(TakeString(G::SSCM_POPUP_COUNT));
  if (Amount) Amount->SetText(TakeString(G::SSCM_POPUP_AMOUNT));

  TakeSticker();

  _AddValues = TakeString(G::SSCM_POPUP_ADD_VALUE_PAIRS);
  _SetValues = TakeString(G::SSCM_POPUP_SET_VALUE_PAIRS);
  // One filled text is enough to make a payment due; the stricter rule that both be filled belongs
  // to the points test.
  _ValuePairsDue = !_AddValues.empty() || !_SetValues.empty();

  _InputTextMinLength = TakeInt(G::SICM_POPUP_INPUT_MIN_LENGTH);
  _InputTextMaxLength = TakeInt(G::SICM_POPUP_INPUT_MAX_LENGTH);
  // Negative means not given: a minimum of -1 becomes 0, which accepts an empty text, and a
  // maximum of -1 becomes kNoMaximum.
  if (_InputTextMinLength < 0) _InputTextMinLength = 0;
  if (_InputTextMaxLength < 0) _InputTextMaxLength = kNoMaximum;

  // Starts the label steps in OnUpdate: 0 hides them, 1 shows them again, -1 is idle.
  _Initialized = 0;
}

void PopupEntity::TakeSticker() {
  engine::GameObject* container = StickerContainer.Get();
  if (!container) return;
  const std::string id = TakeString(G::SSCM_POPUP_STICKER_ID);
  if (id.empty()) return;
  const std::string path = std::string(Sticker::TEMPLATE_PATH_PREFIX) + id;
  // An id without a template shows no sticker, without a message.
  if (!engine::SceneManager::HasTemplate(path)) return;
  // Created as a sibling of the container, not a child, so the container's anchored position can
  // be copied to it directly.
  engine::GameObject* sticker = engine::SceneManager::Instantiate(path, container->Parent());
  if (!sticker) return;
  _Sticker = sticker;

  // A sticker inside a popup is not pressed.
  if (auto* button = sticker->GetComponent<engine::Button>()) button->SetEnabled(false);
  if (ForceShowSticker)
    if (auto* slot = sticker->GetComponent<StickerEntity>()) slot->ForceShowStickerThumb();

  // Placed and sized like the container, which marks the spot.
  auto* placeLayout = container->GetComponent<engine::LayoutElement>();
  auto* layout = sticker->GetComponent<engine::LayoutElement>();
  auto* rect = sticker->GetComponent<engine::RectTransform>();
  if (placeLayout && layout && rect) {
    const engine::Vector2 size{placeLayout->PreferredWidth(), placeLayout->PreferredHeight()};
    // With both anchors at the parent's centre the sticker does not stretch with the parent, and
    // the size set below is its real size.
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    if (auto* place = container->GetComponent<engine::RectTransform>())
      rect->SetAnchoredPosition(place->AnchoredPosition());
    rect->SetSize(size);
    // The layout element gets the same size, so a layout that goes by preferred sizes agrees with
    // the rect.
    layout->SetPreferredWidth(size.x);
    layout->SetPreferredHeight(size.y);
  }
}

void PopupEntity::OnUpdate() {
  // Zero or more means that an error is showing. The step that takes the countdown below zero
  // hides it, and the negative value keeps this block from running again.
  if (_ShowError >= 0.f) {
    _ShowError -= engine::Time::DeltaTime();
    if (_ShowError < 0.f)
      if (engine::GameObject* error = ErrorEntity.Get()) error->SetActive(false);
  }

  // The labels are hidden during exactly the first frame after Initialize,
  // so that their new texts appear laid out.
  if (_Initialized == 0) {
    SetLabelsActive(false);
    _Initialized = 1;
  } else if (_Initialized == 1) {
    SetLabelsActive(true);
    // The field gets the focus together with the reappearing labels, so the player can type
    // without pressing it first.
    if (engine::InputField* input = InputText.Get()) {
      input->Select();
      input->ActivateInputField();
    }
    _Initialized = -1;
  }
}

void PopupEntity::SetLabelsActive(bool active) {
  SetObjectActive(Title, active);
  SetObjectActive(Description, active);
  SetObjectActive(Count, active);
  SetObjectActive(Amount, active);
}

void PopupEntity::OnConfirmAndClosePopupIfInputConditionsAreMet(SignalButtonEntity* sigBtn) {
  if (!sigBtn) {
    engine::Console::Error("PopupEntity: no signal button for the confirmation on " + GetGameObject()->Name());
    return;
  }
  // A popup without an input field has no conditions and goes straight to the button.
  if (engine::InputField* input = InputText.Get()) {
    // Counted in UTF-16 units, as in OnInputChanged, so a character outside the Basic Multilingual
    // Plane counts as two. Both limits are inclusive: with 3 and 10, lengths 3 and 10 pass.
    const int length = engine::Utf16Length(input->Text());
    if (length < _InputTextMinLength) {
      __ShowError(CS::TR(std::string(TR_ERROR_EMPTY_INPUT)));
      return;
    }
    if (length > _InputTextMaxLength) {
      __ShowError(CS::TR(std::string(TR_ERROR_INPUT_TOO_LONG)));
      return;
    }
  }
  sigBtn->OnInteract();
}

void PopupEntity::OnInputChanged(const std::string& val) {
  engine::InputField* input = InputText.Get();
  if (!input) return;
  // Cutting reports a change again (nested); that call hides the error and
  // writes the cut text, and this one then shows the error.
  if (engine::Utf16Length(input->Text()) > _InputTextMaxLength) {
    // With a maximum of 5, "abcdef" becomes "abcde". The nested call finds 5 units, which is not
    // above the maximum, so the nesting ends there.
    input->SetText(std::string(engine::Utf16Prefix(input->Text(), _InputTextMaxLength)));
    __ShowError(CS::TR(std::string(TR_ERROR_INPUT_TOO_LONG)));
  } else {
    __HideError();
  }
  // Reads the field and not `val`, which still holds the uncut text after a cut.
  if (SimpleStringCacheManager* strings = CS::SSCM())
    strings->AddSet(std::string(G::SSCM_POPUP_INPUT_TEXT), input->Text());
}

void PopupEntity::OnClosePopup() {
  // Ignores a second answer, as well as one that arrives while the pairs are being written, so an
  // amount is not added twice.
  if (!_ValuePairsDue || _ApplyingValuePairs) return;
  if (_HasOpener) {
    PopupsController* controller = _OpenedBy.Get();
    // With a controller, the answer must be meant for this popup, and a controller that is gone
    // means no payment. A popup opened without one applies its pairs on any answer.
    if (!controller || !controller->TakesAnswerFor(GetGameObject())) return;
  }
  // Marked first: a write's listeners may answer again, and a level-up test
  // run between the adder and the setter pairs must still see them as due.
  _ApplyingValuePairs = true;
  // Adders run before setters, so a key named in both ends at the set value: 3 with an adder of 2
  // and a setter of 10 becomes 5 and then 10.
  ApplyValuePairs(_AddValues, true);
  ApplyValuePairs(_SetValues, false);
  _ApplyingValuePairs = false;
  _ValuePairsDue = false;
}

// Reads the text as key, value, key, value: "a:2:b:5" changes a by 2 and b by 5, or sets them to
// these numbers. A last key without a value is left out by the loop's bound.
void PopupEntity::ApplyValuePairs(std::string_view pairs, bool add) {
  if (pairs.empty()) return;
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  if (!pool) return;
  const std::vector<std::string_view> tokens = SplitKeepingEmpty(pairs);
  for (std::size_t i = 0; i + 1 < tokens.size(); i += 2) {
    const std::string_view key = tokens[i];
    // Only keys already in the pool as 32-bit integers are written, so a misspelt key creates
    // nothing. A bad key or number skips its own pair and the others still apply.
    if (!pool->Exists(key) || pool->GetType(key) != INamedDataPool::TypeOf<std::int32_t>()) continue;
    const std::optional<std::int32_t> number = ParseDecimal(tokens[i + 1]);
    if (!number) continue;
    if (add) {
      NamedDataPoolIntHelper::Add(key, *number);
    } else {
      NamedDataPoolIntHelper::Set(key, *number);
    }
  }
}

bool PopupEntity::HasPendingPointsManipulation() const {
  // Stays true while the pairs are being written, since the due mark is cleared only after both
  // texts are done.
  return _ValuePairsDue && PopupConfigEntry::IsPointsManipulation(_AddValues, _SetValues);
}

void PopupEntity::__ShowError(const std::string& msg) {
  // An empty message changes nothing, so an error already on screen stays and keeps its remaining
  // time.
  if (!ErrorEntity || !ErrorText || msg.empty()) return;
  ErrorText->SetText(msg);
  // Set anew on each call, so a repeated error gets the full duration again.
  _ShowError = G::POPUP_ERROR_TEXT_DURATION;
  ErrorEntity->SetActive(true);
}

void PopupEntity::__HideError() {
  if (engine::GameObject* error = ErrorEntity.Get()) error->SetActive(false);
  // Stops the countdown too, so OnUpdate has no expired error left to hide.
  _ShowError = -1.f;
}

// The text is taken from the cache even when the popup has no error objects to show it.
void PopupEntity::OnShowError() { __ShowError(TakeString(G::SSCM_POPUP_ERROR_TEXT)); }

void PopupEntity::OnHideError() { __HideError(); }
