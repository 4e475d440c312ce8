#pragma once
#include <string>
#include <sys/types.h>
#include <vector>

#include "engine/core/environment.h"

namespace engine {

// Facts about the running program and the few requests it makes to the
// desktop: opening a web page and quitting.
class Application {
 public:
  // `environment` answers the locale variables; tests inject their own.
  explicit Application(EnvironmentLookup environment = ProcessEnvironment);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The build's version (LUMORA_VERSION).
  std::string Version() const;
  // Always "Desktop": the game only distinguishes desktop from the device
  // stand-ins, and no device is the platform here.
  std::string Platform() const;

  // From the first of LC_ALL, LC_MESSAGES, LANG that is set and not empty
  // (the POSIX precedence), read as language[_REGION][.codeset][@modifier].
  // The language is its two-letter code in lower case ("de_DE.UTF-8" gives
  // "de"); "C", "POSIX", no variable, or anything that does not start with
  // two letters gives "en".
  std::string SystemLanguage() const;
  // The region of that same value in upper case ("de_DE.UTF-8" gives "DE");
  // "" when it has none or it is not two letters ("es_419", "C").
  std::string SystemRegion() const;

  // Opens a web page. Only "https://" followed by at least one character,
  // with no spaces or control characters, is accepted; anything else is
  // reported on the console and gives false. Every accepted URL is recorded
  // (OpenedUrls). Headless, that is all; in window mode `xdg-open <url>` is
  // also started with posix_spawnp and an argv (no shell), without waiting;
  // finished helpers are reaped without blocking on the next call and when
  // the Application goes away. False when the helper cannot be started.
  bool OpenURL(const std::string& url);
  const std::vector<std::string>& OpenedUrls() const { return _openedUrls; }

  // Headless by default, so nothing starts a browser unless the app asks for
  // window mode.
  void SetHeadless(bool headless) { _headless = headless; }
  bool Headless() const { return _headless; }

  static bool IsAcceptedURL(const std::string& url);

  // Asks the main loop to stop after the current frame.
  void Quit() { _quitRequested = true; }
  bool QuitRequested() const { return _quitRequested; }

 private:
  // The locale value in effect, "" when none.
  std::string LocaleValue() const;
  void ReapHelpers();

  EnvironmentLookup _environment;
  std::vector<std::string> _openedUrls;
  std::vector<pid_t> _helpers;
  bool _headless = true;
  bool _quitRequested = false;
};

}  // namespace engine
