#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ConsoleLevel { Plain, Warning, Error };

struct ConsoleEntry {
  ConsoleLevel level;
  std::string text;
};

// The platform's debug console. Entries are kept (bounded) so tests can read
// them; the app attaches a printer so a player running from a terminal sees them.
class Console {
 public:
  static void Log(std::string_view text) { Write(ConsoleLevel::Plain, text); }
  static void Warning(std::string_view text) { Write(ConsoleLevel::Warning, text); }
  static void Error(std::string_view text) { Write(ConsoleLevel::Error, text); }
  static void Write(ConsoleLevel level, std::string_view text);

  static std::vector<ConsoleEntry> Entries();
  static bool Contains(ConsoleLevel level, std::string_view fragment);
  static void Clear();

  using Printer = std::function<void(const ConsoleEntry&)>;
  static void SetPrinter(Printer printer);
  static void PrintToStderr(const ConsoleEntry& entry);

  static constexpr std::size_t kMaxEntries = 4096;

 private:
  static std::deque<ConsoleEntry>& Store();
  static Printer& CurrentPrinter();
};

}  // namespace engine
