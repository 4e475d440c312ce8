/*
 * Keeps the latest console entries in one queue for the whole process and shows each new one to an
 * optional printer. Write stores first and prints second, so a printer gets the stored entry, and
 * the readers search or copy the same queue.
 */
#include "engine/core/console.h"

#include <cstdio>

namespace engine {

// A local static is built on first use, so static initialisers elsewhere can already log.
std::deque<ConsoleEntry>& Console::Store() {
  static std::deque<ConsoleEntry> store;
  return store;
}

Console::Printer& Console::CurrentPrinter() {
  static Printer printer;
  return printer;
}

void Console::Write(ConsoleLevel level, std::string_view text) {
  auto& store = Store();
  // Making room before adding keeps the queue at kMaxEntries or fewer; the oldest entry goes.
  if (store.size() >= kMaxEntries) store.pop_front();
  store.push_back({level, std::string(text)});
  // An empty printer tests false, and entries are then only stored.
  if (auto& printer = CurrentPrinter()) printer(store.back());
}

std::vector<ConsoleEntry> Console::Entries() { return {Store().begin(), Store().end()}; }

bool Console::Contains(ConsoleLevel level, std::string_view fragment) {
  for (const auto& e : Store())
    if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
  return false;
}

void Console::Clear() { Store().clear(); }

void Console::SetPrinter(Printer printer) { CurrentPrinter() = std::move(printer); }

void Console::PrintToStderr(const ConsoleEntry& entry) {
  const char* tag = entry.level == ConsoleLevel::Error     ? "error: "
                    : entry.level == ConsoleLevel::Warning ? "warning: "
                                                           : "";
  std::fprintf(stderr, "%s%s\n", tag, entry.text.c_str());
}

}  // namespace engine
