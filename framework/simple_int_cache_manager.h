#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

class ILogger;

// Scratch ints handed from a signal's sender to its listeners: signals carry
// no parameters, so the sender stores them here under an agreed key first.
// Misses and refused writes are logged and answered with -1.
class SimpleIntCacheManager {
 public:
  // logger may be null: messages are then dropped.
  explicit SimpleIntCacheManager(ILogger* logger);

  void Reset();
  // Refused (logged) when the key is present.
  void Add(const std::string& key, std::int32_t value);
  // Refused (logged) when the key is absent.
  void Set(const std::string& key, std::int32_t value);
  // Adds or replaces, never logs.
  void AddSet(const std::string& key, std::int32_t value);
  // -1 (logged) when the key is absent, so a stored -1 reads like a miss.
  std::int32_t Get(const std::string& key) const;
  std::int32_t Remove(const std::string& key);

 private:
  void LogNotFound(const std::string& key) const;

  ILogger* _Logger;
  std::unordered_map<std::string, std::int32_t> _Cache;
};
