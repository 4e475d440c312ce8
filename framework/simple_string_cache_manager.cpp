/*
 * Keeps optional strings in a hash map under string keys, so a key can be present while its value
 * is none. Presence of the key, not of the value, decides whether Add and Set write or refuse. Get
 * copies the value out and Remove moves it out before dropping the entry.
 */
#include "framework/simple_string_cache_manager.h"

#include <utility>

#include "framework/i_logger.h"

SimpleStringCacheManager::SimpleStringCacheManager(ILogger* logger) : _Logger(logger) {}

void SimpleStringCacheManager::Reset() { _Cache.clear(); }

void SimpleStringCacheManager::Add(const std::string& key, std::optional<std::string> value) {
  // Only the key is passed here, so value is still intact for the error message when the key is
  // taken.
  auto [it, inserted] = _Cache.try_emplace(key);
  if (inserted) {
    it->second = std::move(value);
    return;
  }
  // A none value is written as nothing.
  if (_Logger)
    _Logger->LogError("SimpleStringCacheManager: cannot add " + key + " with value " + value.value_or("") +
                      " as the entry already exists");
}

void SimpleStringCacheManager::Set(const std::string& key, std::optional<std::string> value) {
  auto it = _Cache.find(key);
  if (it != _Cache.end()) {
    it->second = std::move(value);
    return;
  }
  if (_Logger)
    _Logger->LogError("SimpleStringCacheManager: cannot set " + key + " with value " + value.value_or("") +
                      " as the entry doesn't exists");
}

void SimpleStringCacheManager::AddSet(const std::string& key, std::optional<std::string> value) {
  _Cache[key] = std::move(value);
}

std::optional<std::string> SimpleStringCacheManager::Get(const std::string& key) const {
  auto it = _Cache.find(key);
  if (it != _Cache.end()) return it->second;
  LogNotFound(key);
  // An optional that holds a string, so has_value() is true even on a miss.
  return std::string();
}

std::optional<std::string> SimpleStringCacheManager::Remove(const std::string& key) {
  auto it = _Cache.find(key);
  if (it == _Cache.end()) {
    LogNotFound(key);
    return std::string();
  }
  // Moved out before the erase, which destroys the stored string.
  std::optional<std::string> value = std::move(it->second);
  _Cache.erase(it);
  return value;
}

void SimpleStringCacheManager::LogNotFound(const std::string& key) const {
  if (_Logger) _Logger->LogError("SimpleStringCacheManager: Key " + key + " not found!!!!");
}
