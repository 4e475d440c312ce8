#pragma once
#include <string_view>

namespace scenes {

// The scene the root's start-up requests first; it stands where the profile
// screen will go.
inline constexpr std::string_view kFirstScene = "Profile";

// The scenes around a scene change, one file each.
void RegisterRootScene();
void RegisterInBetweenScene();
void RegisterProfileScene();

// The stable: the ten boxes, buying boxes, creating, naming and releasing
// creatures. Named after its place on the map.
inline constexpr std::string_view kStableScene = "Reitwesenbox";
void RegisterStableScene();

}  // namespace scenes
