/*
 * Hands the scene name on unchanged to the shared request function.
 */
#include "presentation/scene_changing/switch_scene_entity.h"

#include "presentation/scene_changing/scene_request.h"

void SwitchSceneEntity::OnSwitchScene(const std::string& toScene) { RequestScene(toScene); }
