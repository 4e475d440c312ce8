#pragma once
#include <string>

// Levelled message service: 1 error, 2 warning, 3 debug. A message passes when
// its level is at most the threshold.
class ILogger {
 public:
  virtual ~ILogger() = default;
  virtual void SetPrefix(const std::string& prefix) = 0;
  virtual void SetLogLevel(int level) = 0;
  virtual void Log(const std::string& msg, int lvl) = 0;
  virtual void LogError(const std::string& msg) = 0;
  virtual void LogWarning(const std::string& msg) = 0;
  virtual void LogDebug(const std::string& msg) = 0;
};
