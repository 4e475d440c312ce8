/*
 * Works out the player's language and region from the environment's locale variables, and hands
 * accepted web addresses to the desktop's opener. SystemLanguage and SystemRegion each read the
 * locale anew, cut out their part and keep it only if it is two ASCII letters. OpenURL checks,
 * records and then, outside headless mode, starts a child process, whose id stays in a list until
 * ReapHelpers has collected it.
 */
#include "engine/core/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/core/console.h"

extern char** environ;

namespace engine {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Exactly two letters, or nothing.
std::string TwoLetters(std::string_view part, char (*convert)(char)) {
  // The size test comes first, which keeps both indexes in range; "419" fails it.
  if (part.size() != 2 || !IsAsciiLetter(part[0]) || !IsAsciiLetter(part[1])) return {};
  return {convert(part[0]), convert(part[1])};
}

// language[_territory][.codeset][@modifier] -> language, territory.
std::string_view LanguagePart(std::string_view locale) {
  // Without a separator the search gives npos and substr keeps the whole text, so "de" stays "de".
  return locale.substr(0, locale.find_first_of("_.@"));
}
std::string_view RegionPart(std::string_view locale) {
  std::size_t underscore = locale.find('_');
  std::size_t end = locale.find_first_of(".@");
  // An underscore behind the codeset or modifier mark is no territory: in "sr@a_b" the mark is at
  // 2 and the underscore at 4, so there is no region.
  if (underscore == std::string_view::npos || (end != std::string_view::npos && end < underscore))
    return {};
  std::string_view rest = locale.substr(underscore + 1);
  return rest.substr(0, rest.find_first_of(".@"));
}

}  // namespace

Application::Application(EnvironmentLookup environment) : _environment(std::move(environment)) {}

Application::~Application() { ReapHelpers(); }

std::string Application::Version() const { return LUMORA_VERSION; }

std::string Application::Platform() const { return "Desktop"; }

std::string Application::LocaleValue() const {
  if (!_environment) return {};
  // The first value that is not empty ends the search even if it names no language: LC_ALL=C with
  // LANG=de_DE gives "en".
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (auto value = _environment(name); value && !value->empty()) return *value;
  return {};
}

std::string Application::SystemLanguage() const {
  std::string language = TwoLetters(LanguagePart(LocaleValue()), ToLower);
  return language.empty() ? "en" : language;
}

std::string Application::SystemRegion() const {
  std::string locale = LocaleValue();
  // "C_XX" is not a language with a region.
  if (TwoLetters(LanguagePart(locale), ToLower).empty()) return {};
  return TwoLetters(RegionPart(locale), ToUpper);
}

bool Application::IsAcceptedURL(const std::string& url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size() || !url.starts_with(scheme)) return false;
  for (char c : url) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would compare as negative and be refused as
    // a control character.
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f) return false;
  }
  return true;
}

bool Application::OpenURL(const std::string& url) {
  if (!IsAcceptedURL(url)) {
    Console::Error("Application: refused to open URL '" + url + "' (only https:// without spaces)");
    return false;
  }
  // Recorded before the start is tried, so the URL stays listed even when xdg-open cannot be
  // started.
  _openedUrls.push_back(url);
  if (_headless) return true;

  ReapHelpers();
  // The argv entries must be pointers to writable characters, hence the local strings, which
  // outlive the call.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns its error number, so the message uses the result and not errno.
  int result = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (result != 0) {
    Console::Error("Application: cannot start xdg-open: " + std::string(std::strerror(result)));
    return false;
  }
  _helpers.push_back(pid);
  return true;
}

void Application::ReapHelpers() {
  std::erase_if(_helpers, [](pid_t pid) {
    int status = 0;
    // A collected id must leave the list, because the system may give the same number to another
    // process.
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    // 0: still running. -1: already gone (for example SIGCHLD ignored).
    return done != 0;
  });
}

}  // namespace engine
