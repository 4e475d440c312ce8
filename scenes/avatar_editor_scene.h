#pragma once
#include <string_view>

namespace scenes {

// The avatar editor: where a new profile makes its elf, and where the
// avatar is dressed later.
inline constexpr std::string_view kAvatarEditorScene = "AvatarEditor";

void RegisterAvatarEditorScene();

}  // namespace scenes
