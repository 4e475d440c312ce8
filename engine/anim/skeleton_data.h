#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/skin.h"
#include "engine/core/math.h"

namespace engine {

class SkeletonJsonReader;

struct BoneData {
  int index = 0;
  std::string name;
  int parent = -1;  // index of an earlier bone; -1 for the root
  float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
};

struct SlotData {
  int index = 0;  // also the draw order
  std::string name;
  int bone = 0;
  engine::Color color;
  std::optional<std::string> attachmentName;  // none: shows nothing
};

// A loaded skeleton file (docs/skeleton_format.md): the bone hierarchy, the
// slots in draw order, the skins, event definitions, clips and mix
// durations. Shared by every skeleton made from it; its skins may be read
// and combined into new ones, the rest is read-only.
class SkeletonData {
 public:
  // The resource path it was loaded from (or the name given to the reader).
  const std::string& Name() const { return _name; }
  float PixelsPerUnit() const { return _pixelsPerUnit; }
  float DefaultMix() const { return _defaultMix; }

  const std::vector<BoneData>& Bones() const { return _bones; }
  const std::vector<SlotData>& Slots() const { return _slots; }
  const std::vector<std::shared_ptr<Skin>>& Skins() const { return _skins; }
  // The skin named "default", when the file has one.
  const std::shared_ptr<Skin>& DefaultSkin() const { return _defaultSkin; }

  // Lookups by exact name; none (or -1) when absent.
  const BoneData* FindBone(std::string_view name) const;
  int FindBoneIndex(std::string_view name) const;
  const SlotData* FindSlot(std::string_view name) const;
  int FindSlotIndex(std::string_view name) const;
  std::shared_ptr<Skin> FindSkin(std::string_view name) const;
  const EventData* FindEvent(std::string_view name) const;
  const Animation* FindAnimation(std::string_view name) const;
  const std::vector<std::unique_ptr<EventData>>& Events() const { return _events; }
  const std::vector<std::unique_ptr<Animation>>& Animations() const { return _animations; }

  struct Mix {
    const Animation* from;
    const Animation* to;
    float duration;
  };
  // The file's mix durations, in file order.
  const std::vector<Mix>& Mixes() const { return _mixes; }

 private:
  friend class SkeletonJsonReader;
  std::string _name;
  float _pixelsPerUnit = 100.f;
  float _defaultMix = 0.f;
  std::vector<BoneData> _bones;
  std::vector<SlotData> _slots;
  std::vector<std::shared_ptr<Skin>> _skins;
  std::shared_ptr<Skin> _defaultSkin;
  std::vector<std::unique_ptr<EventData>> _events;
  std::vector<std::unique_ptr<Animation>> _animations;
  std::vector<Mix> _mixes;
};

}  // namespace engine
