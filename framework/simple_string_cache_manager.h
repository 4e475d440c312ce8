#pragma once
#include <optional>
#include <string>
#include <unordered_map>

class ILogger;

// Scratch strings handed from a signal's sender to its listeners, like
// SimpleIntCacheManager. A stored value may be none, which stays apart from
// the empty string: a miss answers "" (logged), a stored none answers none.
class SimpleStringCacheManager {
 public:
  // logger may be null: messages are then dropped.
  explicit SimpleStringCacheManager(ILogger* logger);

  void Reset();
  // Refused (logged) when the key is present.
  void Add(const std::string& key, std::optional<std::string> value);
  // Refused (logged) when the key is absent.
  void Set(const std::string& key, std::optional<std::string> value);
  // Adds or replaces, never logs.
  void AddSet(const std::string& key, std::optional<std::string> value);
  // "" (logged) when the key is absent; none only when none was stored.
  std::optional<std::string> Get(const std::string& key) const;
  std::optional<std::string> Remove(const std::string& key);

 private:
  void LogNotFound(const std::string& key) const;

  ILogger* _Logger;
  std::unordered_map<std::string, std::optional<std::string>> _Cache;
};
