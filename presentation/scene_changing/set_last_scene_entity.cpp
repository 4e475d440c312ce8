/*
 * Records the active scene's name when the behaviour starts, and does nothing when there is no
 * string cache.
 */
#include "presentation/scene_changing/set_last_scene_entity.h"

#include <string>

#include "engine/core/scene_manager.h"
#include "framework/cs.h"
#include "framework/simple_string_cache_manager.h"

void SetLastSceneEntity::OnStart() {
  if (auto* cache = CS::SSCM()) cache->Add(std::string(SSCM_LAST_SCENE), engine::SceneManager::ActiveSceneName());
}
