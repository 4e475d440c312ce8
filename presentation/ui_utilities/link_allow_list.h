#pragma once
#include <array>
#include <string>
#include <string_view>

// The one place that decides which web addresses the game may open: only
// https pages on the hosts below, and only in answer to the player's own tap
// or click (a pointer released in this frame), never from a scene starting,
// a timer or a text that failed to translate. Every refusal is logged.
class LinkAllowList {
 public:
  // Hosts whose pages may be opened, compared without case.
  static constexpr std::array<std::string_view, 1> HOSTS = {"lumora.example"};

  // "https://" + an allowed host (no user, no port) + optionally a path,
  // query or fragment; no spaces, control characters or backslashes.
  static bool IsAllowed(std::string_view url);
  // Whether the pointer was released in this frame: the player's own action.
  static bool PlayerActed();
  // Opens `url` through the application when both hold; false otherwise.
  // `who` names the caller in the log.
  static bool OpenByPlayer(const std::string& url, std::string_view who);
};
