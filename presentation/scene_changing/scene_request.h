#pragma once
#include <string>

// The two steps of every scene change request: the name into the string
// cache under "Global.LevelName" (added or replaced), then "Global.ChangeLevel".
void RequestScene(const std::string& sceneName);
