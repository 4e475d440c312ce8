#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

// Stored preferences: string and int values by key, kept in one file.
//
// A key holds either a string or an int; setting one kind replaces the other.
// Reading a key as the other kind gives the default, as reading a missing key
// does. Keys and string values are arbitrary bytes (the game keeps a whole
// JSON text under one key).
//
// Changes live in memory until Save(). Save writes "<file>.tmp", flushes and
// fsyncs it, then renames it over the file, so the file on disk is always the
// previous complete version or the new complete one. The loader only ever
// reads <file> itself; a stale or truncated "<file>.tmp" is ignored and
// overwritten by the next Save.
//
// A file that exists but cannot be read or parsed is reported on the console,
// moved aside to "<file>.corrupt" and the preferences start empty. An older
// copy set aside is never replaced: the next one goes to "<file>.corrupt.2",
// then ".3", and so on. If it cannot be moved aside, Save refuses to
// overwrite it (reports and returns false) rather than destroy it.
//
// A file given without a folder (the engine had no data folder) is neither
// read nor written: Save reports it and returns false.
//
// The file is never read through a symbolic link, and "<file>.tmp" is always
// created anew (a leftover is removed first), never written through a link.
//
// File format (all numbers decimal ASCII, every line ends in '\n'):
//   LumoraPreferences 1
//   S <keyBytes> <valueBytes>\n<key><value>\n   a string entry
//   I <keyBytes> <value>\n<key>\n               an int entry
//   END <entryCount>
// The byte counts let any bytes round-trip; the END line with the count
// catches a truncated file. Entries are written in key order.
class Preferences {
 public:
  explicit Preferences(std::filesystem::path file);

  std::string GetString(const std::string& key, const std::string& def = "") const;
  void SetString(const std::string& key, const std::string& value);
  int GetInt(const std::string& key, int def = 0) const;
  void SetInt(const std::string& key, int value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes all values to the file atomically; false (and a console error)
  // when anything fails, in which case the previous file is untouched.
  bool Save();

  const std::filesystem::path& File() const { return _file; }

  static constexpr std::string_view kHeader = "LumoraPreferences";
  static constexpr int kFormatVersion = 1;

 private:
  using Value = std::variant<std::string, int>;

  void Load();
  void MoveCorruptFileAside(const std::string& reason);

  std::filesystem::path _file;
  std::map<std::string, Value> _values;
  // Set when a bad file could not be moved aside; Save must not replace it.
  bool _protectExistingFile = false;
};

}  // namespace engine
