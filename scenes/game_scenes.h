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

}  // namespace scenes
