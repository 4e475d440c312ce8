/*
 * Turns numeric log levels into console levels in a tap that captures nothing, so it can outlive
 * the logger.
 */
#include "framework/logger_default_impl.h"

#include "engine/core/console.h"

LoggerDefaultImpl::Tap LoggerDefaultImpl::ConsoleTap() {
  return [](int lvl, const std::string& msg) {
    // Level 0 gives Error, 3 and 100 give Plain.
    const engine::ConsoleLevel level = lvl <= 1   ? engine::ConsoleLevel::Error
                                       : lvl == 2 ? engine::ConsoleLevel::Warning
                                                  : engine::ConsoleLevel::Plain;
    engine::Console::Write(level, msg);
  };
}
