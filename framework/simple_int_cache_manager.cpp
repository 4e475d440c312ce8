/*
 * Keeps ints in a hash map under string keys. Add writes only new keys and Set only existing ones,
 * while AddSet writes either way. Get leaves the entry in place and Remove takes it out; both
 * share one miss path that logs and answers -1.
 */
#include "framework/simple_int_cache_manager.h"

#include "framework/i_logger.h"

SimpleIntCacheManager::SimpleIntCacheManager(ILogger* logger) : _Logger(logger) {}

void SimpleIntCacheManager::Reset() { _Cache.clear(); }

void SimpleIntCacheManager::Add(const std::string& key, std::int32_t value) {
  // try_emplace leaves a present entry untouched, so after Add("a", 1) a second Add("a", 2) logs
  // and 1 stays.
  if (_Cache.try_emplace(key, value).second) return;
  if (_Logger)
    _Logger->LogError("SimpleIntCacheManager: cannot add " + key + " with value " + std::to_string(value) +
                      " as the entry already exists");
}

void SimpleIntCacheManager::Set(const std::string& key, std::int32_t value) {
  auto it = _Cache.find(key);
  if (it != _Cache.end()) {
    it->second = value;
    return;
  }
  if (_Logger)
    _Logger->LogError("SimpleIntCacheManager: cannot set " + key + " with value " + std::to_string(value) +
                      " as the entry doesn't exists");
}

void SimpleIntCacheManager::AddSet(const std::string& key, std::int32_t value) { _Cache[key] = value; }

std::int32_t SimpleIntCacheManager::Get(const std::string& key) const {
  auto it = _Cache.find(key);
  if (it != _Cache.end()) return it->second;
  LogNotFound(key);
  return -1;
}

std::int32_t SimpleIntCacheManager::Remove(const std::string& key) {
  auto it = _Cache.find(key);
  if (it == _Cache.end()) {
    LogNotFound(key);
    return -1;
  }
  // Copied first, because erase destroys the entry the iterator points to.
  const std::int32_t value = it->second;
  _Cache.erase(it);
  return value;
}

void SimpleIntCacheManager::LogNotFound(const std::string& key) const {
  if (_Logger) _Logger->LogError("SimpleIntCacheManager: Key " + key + " not found!!!!");
}
