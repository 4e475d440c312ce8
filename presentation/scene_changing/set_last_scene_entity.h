#pragma once
#include <string_view>

#include "engine/core/object.h"

// Notes the scene it starts in under "lastscene.scenename" in the string
// cache, add-only: a value already there stays (the cache logs the refusal).
class SetLastSceneEntity : public engine::Behaviour {
 public:
  static constexpr std::string_view SSCM_LAST_SCENE = "lastscene.scenename";

 protected:
  void OnStart() override;
};
