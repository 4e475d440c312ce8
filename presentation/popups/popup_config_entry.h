#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A popup request waiting in the popup controller's queue: a snapshot of the
// request's parameters, taken out of the scratch caches when the request is
// queued so that later requests can write their own, and put back when the
// entry is started.
//
// A text-input request also keeps its two input limits from the int cache:
// otherwise whichever popup opened first would take them, and the text-input
// popup would open without its limits.
class PopupConfigEntry {
 public:
  // Takes (reads and removes) the eight string parameters in the order title,
  // text, count, amount, input text, setter pairs, adder pairs, sticker id;
  // for the text-input signal also the minimum and maximum input length.
  explicit PopupConfigEntry(std::string popupSignal);

  // Writes every non-empty parameter back (add-or-set, same order), the
  // input limits of a text-input entry, then dispatches the open signal.
  void StartPopup() const;

  // Both pair texts are set and one of them names
  // "Game.Player.Progress.AvailablePoints".
  bool ContainsPointsManipulation() const;
  // The rule above for any pair of texts (the popup on screen uses it too).
  static bool IsPointsManipulation(std::string_view addValuePairs, std::string_view setValuePairs);

  std::string _Title;
  std::string _Text;
  std::string _Count;
  std::string _Amount;
  std::string _InputText;
  std::string _SetValuePairs;
  std::string _AddValuePairs;
  std::string _StickerID;
  std::string _PopupSignal;
  // Text-input entries only (none for the other kinds).
  std::optional<std::int32_t> _InputMinLength;
  std::optional<std::int32_t> _InputMaxLength;
};
