#pragma once
#include <cstdint>
#include <string_view>

namespace scenes {

// The world map: the hub from which every place is reached.
inline constexpr std::string_view kMapScene = "Map";
// The screen before a ride, where the creature is chosen. The map's riding
// spots go there; until it exists they say so and start no ride.
inline constexpr std::string_view kStartCourseScene = "StartCourse";

// The profile screen's templates.
inline constexpr std::string_view kCreateProfileTemplate = "Prefabs/Profile/CreateProfileButton";
inline constexpr std::string_view kProfileButtonTemplate = "Prefabs/Profile/ProfileButton";
inline constexpr std::string_view kDeleteProfileButtonTemplate = "Prefabs/Profile/DeleteProfileButton";

// One place of the map. `state` is the place's entry below
// "Game.Player.PlayerStatistics.Places"; a course id of 0 means the place is
// no riding course.
struct MapPlace {
  std::string_view scene;
  std::string_view nameTR;
  std::string_view state;
  std::int32_t price;
  std::int32_t courseID;
  float x, y;  // on the 1280 x 720 map
};

// The profile screen (scene "Profile", the first scene), the map and the
// places that stand in until their own scenes exist.
void RegisterProfileScene();
void RegisterMapScene();

}  // namespace scenes
