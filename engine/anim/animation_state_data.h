#pragma once
#include <map>
#include <memory>
#include <string_view>
#include <utility>

namespace engine {

class Animation;
class SkeletonData;

// Mix durations between clip pairs of one skeleton data: the file's pairs and
// default, plus pairs set at run time. A state reads it whenever a clip
// replaces another.
class AnimationStateData {
 public:
  explicit AnimationStateData(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& GetSkeletonData() const { return *_data; }
  const std::shared_ptr<const SkeletonData>& SharedSkeletonData() const { return _data; }

  // Used for every pair that has no duration of its own.
  float DefaultMix() const { return _defaultMix; }
  void SetDefaultMix(float duration);
  // Sets the pair's mix duration (negative counts as 0). False, with a
  // console warning, when either clip is not in the skeleton data.
  bool SetMix(std::string_view from, std::string_view to, float duration);
  void SetMix(const Animation& from, const Animation& to, float duration);
  // The pair's duration, else the default.
  float GetMix(const Animation& from, const Animation& to) const;

 private:
  std::shared_ptr<const SkeletonData> _data;
  float _defaultMix = 0.f;
  std::map<std::pair<const Animation*, const Animation*>, float> _mixes;
};

}  // namespace engine
