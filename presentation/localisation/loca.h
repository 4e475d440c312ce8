#pragma once
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/i_loca.h"
#include "presentation/localisation/loca_entry.h"

// The localisation service: the text table of the current language, key
// translation with "%NAME%" placeholders, keys added at run time, and the
// resource paths of the voice-over clips.
//
// The table is read from the text resource "Localisation/" + language code
// through the locator's JSON serializer. Only the game's own languages are
// loaded: any other code (a stale or edited stored preference, say) falls
// back to the default language, so no resource path is ever built from an
// unchecked code.
//
// Registered in the locator both as itself and as ILoca, through which the
// game services below this layer translate.
class Loca : public ILoca {
 public:
  using Table = std::map<std::string, std::string>;

  static constexpr std::string_view LANGUAGE_DE = "de_DE";
  static constexpr std::string_view LANGUAGE_EN = "en_US";
  static constexpr std::string_view LANGUAGE_FR = "fr_FR";
  static constexpr std::string_view DEFAULT_LANGUAGE = LANGUAGE_DE;
  static constexpr std::array<std::string_view, 3> LANGUAGES = {LANGUAGE_DE, LANGUAGE_EN, LANGUAGE_FR};
  // Stored preference holding the player's choice (written by the language
  // switcher).
  static constexpr std::string_view PREFERENCE_KEY = "Loca";
  static constexpr std::string_view TABLE_PATH = "Localisation/";
  static constexpr std::string_view VOICE_OVER_PATH = "Audio/VoiceOver/";

  // No table and no language until the first SetLoca.
  Loca() = default;

  // Whether `code` is one of the game's languages (exact comparison).
  static bool IsLanguage(std::string_view code);
  // `code` when it is one of the game's languages, else the default.
  static std::string_view LanguageOrDefault(std::string_view code);

  // Makes a language current: its table replaces the previous one whole,
  // injected keys included. A code that is not one of the game's languages
  // loads the default language instead (and logs). A table that is missing
  // or not valid JSON leaves no table: every key then shows as itself
  // between asterisks until a good SetLoca.
  void SetLoca(const std::string& languageKey);

  // The text of `key` (trimmed of white space at both ends), or "*" + key +
  // "*" when the table lacks it; "" for an empty key. With a replacement,
  // each entry in order replaces every "%" + name + "%" of the text so far.
  std::string TR(const std::string& key) const override;
  std::string TR(const std::string& key, const LocaReplacement& replacement) const override;
  // As TR, with each entry's placeholder replaced by the named data pool's
  // value at its NDPNamespace: an int in decimal, a float in its shortest
  // round-trip form, a string as it is. Any other type, or no value, leaves
  // the placeholder in the text.
  std::string TR_NDP(const std::string& key, const std::vector<LocaEntry>& replacement) const;

  // Whether the table holds exactly `key` (not trimmed); false for "".
  bool Has(const std::string& key) const;
  // Sets (or adds) a key's text in the current table until the next
  // SetLoca. Nothing for an empty key or while there is no table.
  void Inject(const std::string& key, const std::string& value);

  // The code last made current ("" before the first SetLoca).
  const std::string& CurrentLanguage() const { return _CurrentLanguage; }
  // "Audio/VoiceOver/" + the two-letter language ("de", "en" or "fr").
  std::string VoiceOverPath() const;
  // The voice-over clip of a key: VoiceOverPath() + "/" + the key with every
  // ':' replaced by '_'.
  std::string GetLocalisedAudioFilePath(const std::string& key) const;

  // The current table; none before the first load or after a failed one.
  const std::optional<Table>& currentLoca() const { return _currentLoca; }
  void SetCurrentLoca(std::optional<Table> table) { _currentLoca = std::move(table); }

 private:
  // The text of the trimmed key, or none when there is no such entry.
  const std::string* Find(std::string_view trimmedKey) const;

  std::optional<Table> _currentLoca;
  std::string _CurrentLanguage;
};
