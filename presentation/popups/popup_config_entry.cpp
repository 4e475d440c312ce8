/*
 * Carries the parameters of one popup request from the shared caches to the moment the popup
 * opens. The constructor empties the cache keys, and StartPopup fills them again and dispatches
 * the signal, so the popup reads them as if the request had just been made. In between the values
 * live only in the entry, and an entry that is dropped unstarted takes them with it.
 */
#include "presentation/popups/popup_config_entry.h"

#include <utility>

#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/simple_int_cache_manager.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"

namespace {
using G = GlobalDefinitions;

// A missing cache or key gives an empty string, which the entry does not tell apart from a
// parameter set to empty text.
std::string Take(SimpleStringCacheManager* cache, std::string_view key) {
  return cache ? cache->Remove(std::string(key)).value_or(std::string()) : std::string();
}

void Restore(SimpleStringCacheManager* cache, std::string_view key, const std::string& value) {
  if (cache && !value.empty()) cache->AddSet(std::string(key), value);
}
}  // namespace

PopupConfigEntry::PopupConfigEntry(std::string popupSignal) : _PopupSignal(std::move(popupSignal)) {
  SimpleStringCacheManager* strings = CS::SSCM();
  _Title = Take(strings, G::SSCM_POPUP_TITLE);
  _Text = Take(strings, G::SSCM_POPUP_TEXT);
  _Count = Take(strings, G::SSCM_POPUP_COUNT);
  _Amount = Take(strings, G::SSCM_POPUP_AMOUNT);
  _InputText = Take(strings, G::SSCM_POPUP_INPUT_TEXT);
  _SetValuePairs = Take(strings, G::SSCM_POPUP_SET_VALUE_PAIRS);
  _AddValuePairs = Take(strings, G::SSCM_POPUP_ADD_VALUE_PAIRS);
  _StickerID = Take(strings, G::SSCM_POPUP_STICKER_ID);
  if (_PopupSignal == G::SIG_OPEN_POPUP_ENTERTEXT) {
    if (SimpleIntCacheManager* ints = CS::SICM()) {
      // Filled with whatever Remove returns, even when no limit was cached. PopupEntity reads a
      // negative number as no limit.
      _InputMinLength = ints->Remove(std::string(G::SICM_POPUP_INPUT_MIN_LENGTH));
      _InputMaxLength = ints->Remove(std::string(G::SICM_POPUP_INPUT_MAX_LENGTH));
    }
  }
}

void PopupConfigEntry::StartPopup() const {
  SimpleStringCacheManager* strings = CS::SSCM();
  Restore(strings, G::SSCM_POPUP_TITLE, _Title);
  Restore(strings, G::SSCM_POPUP_TEXT, _Text);
  Restore(strings, G::SSCM_POPUP_COUNT, _Count);
  Restore(strings, G::SSCM_POPUP_AMOUNT, _Amount);
  Restore(strings, G::SSCM_POPUP_INPUT_TEXT, _InputText);
  Restore(strings, G::SSCM_POPUP_SET_VALUE_PAIRS, _SetValuePairs);
  Restore(strings, G::SSCM_POPUP_ADD_VALUE_PAIRS, _AddValuePairs);
  Restore(strings, G::SSCM_POPUP_STICKER_ID, _StickerID);
  if (SimpleIntCacheManager* ints = CS::SICM()) {
    if (_InputMinLength) ints->AddSet(std::string(G::SICM_POPUP_INPUT_MIN_LENGTH), *_InputMinLength);
    if (_InputMaxLength) ints->AddSet(std::string(G::SICM_POPUP_INPUT_MAX_LENGTH), *_InputMaxLength);
  }
  // Has to come last: the listeners of the open signal find their parameters in the caches.
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(_PopupSignal);
}

bool PopupConfigEntry::ContainsPointsManipulation() const {
  return IsPointsManipulation(_AddValuePairs, _SetValuePairs);
}

// Both texts must be filled, but one mention is enough: adders
// "Game.Player.Progress.AvailablePoints:-1" with setters "a:2" give true, and the same adders with
// no setters give false. This is a plain substring search, so a longer key containing the name
// counts too.
bool PopupConfigEntry::IsPointsManipulation(std::string_view addValuePairs, std::string_view setValuePairs) {
  if (addValuePairs.empty() || setValuePairs.empty()) return false;
  return addValuePairs.find(G::NS_POINTS) != std::string_view::npos ||
         setValuePairs.find(G::NS_POINTS) != std::string_view::npos;
}
