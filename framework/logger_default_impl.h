#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/i_logger.h"

// The game attaches no sink, so messages are dropped after the level test;
// sinks are how tests read the log and how `--verbose` prints it.
class LoggerDefaultImpl : public ILogger {
 public:
  using Sink = std::function<void(const std::string&)>;

  void SetPrefix(const std::string& prefix) override { _Prefix = prefix; }
  void SetLogLevel(int level) override { _LogLevel = level; }
  void Log(const std::string& msg, int lvl) override {
    if (lvl <= _LogLevel) Output(msg);
  }
  void LogError(const std::string& msg) override {
    if (_LogLevel > 0) Output(msg);
  }
  void LogWarning(const std::string& msg) override {
    if (_LogLevel > 1) Output(msg);
  }
  void LogDebug(const std::string& msg) override {
    if (_LogLevel > 2) Output(msg);
  }

  void AddSink(Sink sink) { _OutputActions.push_back(std::move(sink)); }
  const std::string& Prefix() const { return _Prefix; }
  int LogLevel() const { return _LogLevel; }

 private:
  void Output(const std::string& msg) {
    for (const auto& sink : _OutputActions) sink(msg);
  }

  std::string _Prefix;
  int _LogLevel = 100;
  std::vector<Sink> _OutputActions;
};
