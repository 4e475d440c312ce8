#pragma once
#include <functional>
#include <string>
#include <vector>

#include "framework/i_logger.h"

// The game attaches no sink, so messages are dropped after the level test;
// sinks are how tests read the log. The desktop app sees the log through the
// tap instead (see ConsoleTap).
class LoggerDefaultImpl : public ILogger {
 public:
  using Sink = std::function<void(const std::string&)>;
  // Sees every message with its level before the level test.
  using Tap = std::function<void(int lvl, const std::string& msg)>;

  void SetPrefix(const std::string& prefix) override { _Prefix = prefix; }
  void SetLogLevel(int level) override { _LogLevel = level; }
  void Log(const std::string& msg, int lvl) override {
    Tapped(lvl, msg);
    if (lvl <= _LogLevel) Output(msg);
  }
  void LogError(const std::string& msg) override {
    Tapped(1, msg);
    if (_LogLevel > 0) Output(msg);
  }
  void LogWarning(const std::string& msg) override {
    Tapped(2, msg);
    if (_LogLevel > 1) Output(msg);
  }
  void LogDebug(const std::string& msg) override {
    Tapped(3, msg);
    if (_LogLevel > 2) Output(msg);
  }

  void AddSink(Sink sink) { _OutputActions.push_back(std::move(sink)); }
  const std::string& Prefix() const { return _Prefix; }
  int LogLevel() const { return _LogLevel; }

  // One tap at most; none removes it. It does not change what the sinks get.
  void SetTap(Tap tap) { _Tap = std::move(tap); }
  // A tap writing to the engine console: level 1 (and below) as errors, 2 as
  // warnings, the rest as plain entries. The start-up level lets only errors
  // through to the sinks, and the console printer decides what a player sees.
  static Tap ConsoleTap();

 private:
  void Output(const std::string& msg) {
    for (const auto& sink : _OutputActions) sink(msg);
  }
  void Tapped(int lvl, const std::string& msg) {
    if (_Tap) _Tap(lvl, msg);
  }

  std::string _Prefix;
  int _LogLevel = 100;
  std::vector<Sink> _OutputActions;
  Tap _Tap;
};
