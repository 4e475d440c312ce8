#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Skeleton;
class SkeletonJsonReader;

// An event definition of the skeleton data, with its default payload. The
// runtime hands out the very object each time the event fires, so a
// listener may recognise an event by comparing addresses.
struct EventData {
  std::string name;
  std::int32_t intValue = 0;
  float floatValue = 0.f;
  std::string stringValue;
};

// One event key of a clip: when it fires and with which payload.
struct EventKey {
  float time = 0.f;
  const EventData* data = nullptr;
  std::int32_t intValue = 0;
  float floatValue = 0.f;
  std::string stringValue;
};

// An event as it fired, handed to the animation state's event listeners.
// Valid during the notification only.
class SkeletonEvent {
 public:
  SkeletonEvent(const EventKey& key, double trackTime) : _key(key), _trackTime(trackTime) {}
  const EventData& Data() const { return *_key.data; }
  const std::string& Name() const { return _key.data->name; }
  // The key's time within the clip.
  float Time() const { return _key.time; }
  // The track time it fired at (key time plus the passes before it).
  double TrackTime() const { return _trackTime; }
  std::int32_t Int() const { return _key.intValue; }
  float Float() const { return _key.floatValue; }
  const std::string& String() const { return _key.stringValue; }

 private:
  const EventKey& _key;
  double _trackTime;
};

enum class CurveType { Linear, Stepped };

// A clip: bone and slot timelines, event keys and a duration. Read-only once
// loaded (see docs/skeleton_format.md, "Clips").
class Animation {
 public:
  struct RotateKey {
    float time;
    float angle;
    CurveType curve;
  };
  struct Vector2Key {
    float time;
    Vector2 value;
    CurveType curve;
  };
  struct ColorKey {
    float time;
    engine::Color color;
    CurveType curve;
  };
  struct AttachmentKey {
    float time;
    std::optional<std::string> name;
  };
  struct BoneTimelines {
    int boneIndex = 0;
    std::vector<RotateKey> rotate;
    std::vector<Vector2Key> translate;
    std::vector<Vector2Key> scale;
  };
  struct SlotTimelines {
    int slotIndex = 0;
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
  };

  const std::string& Name() const { return _name; }
  float Duration() const { return _duration; }
  const std::vector<BoneTimelines>& Bones() const { return _bones; }
  const std::vector<SlotTimelines>& Slots() const { return _slots; }
  // By time; keys at the same time in file order.
  const std::vector<EventKey>& Events() const { return _events; }

  // How Apply combines the clip with the pose already on the skeleton:
  //   Replace: value += (clip value - value) * weight
  //   AddOverSetup: value += (clip value - setup value) * weight, which
  //     after the skeleton was faded toward its setup pose by the same weight
  //     cross-fades two clips; see AnimationState::Apply.
  // Attachment keys switch at once whatever the weight.
  enum class MixMode { Replace, AddOverSetup };
  // Poses `skeleton` at `time` seconds into the clip (not wrapped: the caller
  // turns track time into clip time). Bones and slots the clip does not key
  // are left alone. Does not update world transforms.
  void Apply(Skeleton& skeleton, float time, float weight, MixMode mode) const;

  // The value a timeline gives at `time` (docs/skeleton_format.md, "Rules for
  // keys"). Keys must not be empty.
  static float ValueAt(const std::vector<RotateKey>& keys, float time);
  static Vector2 ValueAt(const std::vector<Vector2Key>& keys, float time);
  static engine::Color ValueAt(const std::vector<ColorKey>& keys, float time);

 private:
  friend class SkeletonJsonReader;
  std::string _name;
  float _duration = 0.f;
  std::vector<BoneTimelines> _bones;
  std::vector<SlotTimelines> _slots;
  std::vector<EventKey> _events;
};

}  // namespace engine
