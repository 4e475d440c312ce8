#pragma once
#include <string_view>

namespace scenes {

// The scene the app loads first: the root object, whose start-up creates the
// services and requests the first scene through the scene changer.
inline constexpr std::string_view kStartScene = "Root";

// Joins every subsystem's services to the locator's table and its steps to
// the root's start-up. Idempotent; RegisterAllScenes calls it.
void InstallGame();

// Registers every scene and object template with the engine's scene manager.
// Called once by the app (and by tests that load real scenes).
void RegisterAllScenes();

}  // namespace scenes
