/*
 * Stores blend lengths under ordered pairs of clip addresses, so walk to run and run to walk are
 * separate entries. Lookups by name are turned into clips first and then share the path used for
 * clip references.
 */
#include "engine/anim/animation_state_data.h"

#include <algorithm>
#include <string>

#include "engine/anim/skeleton_data.h"
#include "engine/core/console.h"

namespace engine {

// The data must not be null. _data is declared before _defaultMix, so it is already set when the
// default is read through it.
AnimationStateData::AnimationStateData(std::shared_ptr<const SkeletonData> data)
    : _data(std::move(data)), _defaultMix(_data->DefaultMix()) {
  for (const SkeletonData::Mix& mix : _data->Mixes()) _mixes[{mix.from, mix.to}] = mix.duration;
}

void AnimationStateData::SetDefaultMix(float duration) { _defaultMix = std::max(0.f, duration); }

bool AnimationStateData::SetMix(std::string_view from, std::string_view to, float duration) {
  const Animation* a = _data->FindAnimation(from);
  const Animation* b = _data->FindAnimation(to);
  if (!a || !b) {
    // When both names are unknown, the message names `from`.
    Console::Warning("AnimationStateData: no clip '" + std::string(a ? to : from) + "' in '" + _data->Name() +
                     "'; mix " + std::string(from) + " -> " + std::string(to) + " not set");
    return false;
  }
  SetMix(*a, *b, duration);
  return true;
}

void AnimationStateData::SetMix(const Animation& from, const Animation& to, float duration) {
  _mixes[{&from, &to}] = std::max(0.f, duration);
}

float AnimationStateData::GetMix(const Animation& from, const Animation& to) const {
  auto it = _mixes.find({&from, &to});
  return it == _mixes.end() ? _defaultMix : it->second;
}

}  // namespace engine
