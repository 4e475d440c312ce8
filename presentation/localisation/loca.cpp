/*
 * Loads one language's table and answers translation requests from it. SetLoca checks the code,
 * drops the old table and reads the new one; TR and TR_NDP trim the key, look it up through Find
 * and fill placeholders in a copy of the text. They differ in where the values come from: the
 * caller's list or the named data pool. The voice-over paths depend on the current language alone,
 * not on the table.
 */
#include "presentation/localisation/loca.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "framework/cs.h"
#include "framework/i_named_data_pool.h"
#include "framework/i_serializer.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Every occurrence, left to right; the inserted value is not searched again.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out += to;
    start = at + from.size();
  }
  // After a match start is at least the length of from, so zero means that nothing was found and
  // the text can stay as it is.
  if (start == 0) return;
  out.append(text, start, std::string::npos);
  text = std::move(out);
}

std::string Placeholder(const std::string& name) { return "%" + name + "%"; }

std::string FloatText(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// The pool value for a placeholder, or none when it has no text form.
std::optional<std::string> PoolText(INamedDataPool& pool, const std::string& key) {
  // The stored type is checked first, so that Get is called only with the type the value really
  // has.
  const ValueType* type = pool.GetType(key);
  if (!type) return std::nullopt;
  if (type == INamedDataPool::TypeOf<std::int32_t>()) return std::to_string(pool.Get<std::int32_t>(key));
  if (type == INamedDataPool::TypeOf<float>()) return FloatText(pool.Get<float>(key));
  if (type == INamedDataPool::TypeOf<std::string>()) return pool.Get<std::string>(key);
  return std::nullopt;
}

}  // namespace

bool Loca::IsLanguage(std::string_view code) {
  return std::find(LANGUAGES.begin(), LANGUAGES.end(), code) != LANGUAGES.end();
}

std::string_view Loca::LanguageOrDefault(std::string_view code) {
  return IsLanguage(code) ? code : DEFAULT_LANGUAGE;
}

void Loca::SetLoca(const std::string& languageKey) {
  // Copied because LanguageOrDefault may return a view into languageKey, which can itself be a
  // reference to _CurrentLanguage, assigned below.
  const std::string language(LanguageOrDefault(languageKey));
  if (language != languageKey)
    CS::LW("Loca: Unknown language \"" + languageKey + "\"; using " + language + " instead");
  _CurrentLanguage = language;
  // A failed load leaves no table rather than the previous language's, so a
  // broken table shows as keys instead of passing for a language switch.
  _currentLoca.reset();

  const std::string path = std::string(TABLE_PATH) + language;
  std::optional<std::string> text;
  // Without a running engine there are no assets to ask, and the call ends like one with a missing
  // table.
  if (engine::Engine::Exists()) text = engine::Assets().LoadText(path);
  if (!text) {
    CS::LE("Loca: No language table at " + path);
    return;
  }
  ISerializer* json = CS::JSONSvc();
  if (!json) {
    CS::LE("Loca: No serializer to read " + path);
    return;
  }
  // The serializer reports a text it cannot read.
  _currentLoca = json->Deserialize<Table>(*text);
}

// The pointer leads into the table, so it is good only until the table is replaced or dropped.
const std::string* Loca::Find(std::string_view trimmedKey) const {
  if (!_currentLoca) return nullptr;
  auto it = _currentLoca->find(std::string(trimmedKey));
  return it == _currentLoca->end() ? nullptr : &it->second;
}

std::string Loca::TR(const std::string& key) const { return TR(key, LocaReplacement{}); }

std::string Loca::TR(const std::string& key, const LocaReplacement& replacement) const {
  if (key.empty()) return {};
  const std::string_view trimmed = Trim(key);
  const std::string* found = Find(trimmed);
  if (!found) return "*" + std::string(trimmed) + "*";
  // A copy, so the table keeps its placeholders for the next call with other values.
  std::string text = *found;
  // The entries work on the text so far: a value that contains the placeholder of a later entry
  // has it replaced in turn.
  for (const auto& [name, value] : replacement) ReplaceAll(text, Placeholder(name), value);
  return text;
}

std::string Loca::TR_NDP(const std::string& key, const std::vector<LocaEntry>& replacement) const {
  if (key.empty()) return {};
  const std::string_view trimmed = Trim(key);
  const std::string* found = Find(trimmed);
  if (!found) return "*" + std::string(trimmed) + "*";
  std::string text = *found;
  INamedDataPool* pool = replacement.empty() ? nullptr : CS::NamedDataPoolSvc();
  if (!pool) return text;
  for (const LocaEntry& entry : replacement) {
    const std::string placeholder = Placeholder(entry.Replacement);
    // Entries whose placeholder is not in the text cost no pool lookup.
    if (text.find(placeholder) == std::string::npos) continue;
    if (auto value = PoolText(*pool, entry.NDPNamespace)) ReplaceAll(text, placeholder, *value);
  }
  return text;
}

bool Loca::Has(const std::string& key) const {
  if (key.empty() || !_currentLoca) return false;
  return _currentLoca->count(key) > 0;
}

void Loca::Inject(const std::string& key, const std::string& value) {
  if (key.empty() || !_currentLoca) return;
  (*_currentLoca)[key] = value;
}

std::string Loca::VoiceOverPath() const {
  // The part before the underscore: "en_US" gives "en". Before the first SetLoca the code is empty
  // and the path ends at the slash.
  return std::string(VOICE_OVER_PATH) + _CurrentLanguage.substr(0, 2);
}

std::string Loca::GetLocalisedAudioFilePath(const std::string& key) const {
  std::string clip = key;
  // With en_US current, "intro:hello" becomes "Audio/VoiceOver/en/intro_hello". The key is not
  // trimmed here and the clip's existence is not checked.
  std::replace(clip.begin(), clip.end(), ':', '_');
  return VoiceOverPath() + "/" + clip;
}
