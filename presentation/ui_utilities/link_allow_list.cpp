/*
 * Tests an address first for its form and host, then for player input in the current frame, and
 * only then hands it to the application.
 */
#include "presentation/ui_utilities/link_allow_list.h"

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "framework/ascii.h"
#include "framework/cs.h"

bool LinkAllowList::IsAllowed(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.substr(0, kScheme.size()) != kScheme) return false;
  // The cast keeps bytes from 0x80 up from turning negative where char is signed, which would
  // refuse them as control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f || c == '\\') return false;
  const std::string_view rest = url.substr(kScheme.size());
  // The host ends at the first '/', '?' or '#', so a port stays part of it and
  // "lumora.example:443" matches no entry.
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  for (std::string_view allowed : HOSTS)
    if (Ascii::EqualsIgnoreCase(host, allowed)) return true;
  return false;
}

bool LinkAllowList::PlayerActed() {
  const engine::Input& input = engine::CurrentInput();
  if (input.GetMouseButtonUp(0)) return true;
  for (int i = 0; i < input.TouchCount(); ++i)
    if (input.GetTouch(i).phase == engine::TouchPhase::Ended) return true;
  return false;
}

bool LinkAllowList::OpenByPlayer(const std::string& url, std::string_view who) {
  if (!IsAllowed(url)) {
    CS::LW(std::string(who) + ": refused to open '" + url + "' (not an allowed https address)");
    return false;
  }
  if (!PlayerActed()) {
    CS::LW(std::string(who) + ": refused to open '" + url + "' without the player's tap");
    return false;
  }
  return engine::App().OpenURL(url);
}
