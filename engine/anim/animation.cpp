/*
 * Samples a clip's timelines at a given time and blends the results into a skeleton's bones and
 * slots. Each ValueAt picks the key span with KeyBefore, gets the position inside it from
 * SpanFraction and interpolates linearly. Apply turns bone values, which are relative to the setup
 * pose, into absolute targets and passes them through Mix, while attachment names bypass it. The
 * key search is binary, so keys have to be sorted by time.
 */
#include "engine/anim/animation.h"

#include <algorithm>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"

namespace engine {

namespace {

// The span of `keys` holding `time`: the index of the last key at or before
// it, -1 before the first key.
template <class Key>
int KeyBefore(const std::vector<Key>& keys, float time) {
  // The search finds the first key later than the time, and the one before it is the answer. With
  // keys at 0, 1, 1 and 2 and time 1 it finds index 3 and returns 2, so the last of several keys
  // at one time wins.
  auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return static_cast<int>(after - keys.begin()) - 1;
}

// Where `time` lies between key i and the next, 0..1; 0 for a stepped span.
template <class Key>
float SpanFraction(const std::vector<Key>& keys, int i, float time) {
  const Key& a = keys[static_cast<std::size_t>(i)];
  const Key& b = keys[static_cast<std::size_t>(i) + 1];
  // The time comparison also prevents a division by zero. Otherwise keys at 1 and 3 give 0.25 for
  // time 1.5.
  if (a.curve == CurveType::Stepped || b.time <= a.time) return 0.f;
  return (time - a.time) / (b.time - a.time);
}

float Mix(float current, float target, float setup, float weight, Animation::MixMode mode) {
  // Full weight returns the target itself, free of the rounding that the interpolation could add.
  if (mode == Animation::MixMode::Replace) return weight >= 1.f ? target : current + (target - current) * weight;
  // Expects a value already faded toward setup by the same weight. With setup 10, old clip 30, new
  // clip 50 and weight 0.25, the fade leaves 25 and this adds 40 * 0.25, giving 35, the same as 30
  // * 0.75 + 50 * 0.25.
  return current + (target - setup) * weight;
}

}  // namespace

float Animation::ValueAt(const std::vector<RotateKey>& keys, float time) {
  const int i = KeyBefore(keys, time);
  if (i < 0) return keys.front().angle;
  // Past the last key its value holds, and the check keeps index i + 1 in range for the lines
  // below.
  if (static_cast<std::size_t>(i) + 1 >= keys.size()) return keys.back().angle;
  const float f = SpanFraction(keys, i, time);
  const float a = keys[static_cast<std::size_t>(i)].angle, b = keys[static_cast<std::size_t>(i) + 1].angle;
  // Angles are interpolated as plain numbers, not along the shorter arc: halfway from 350 to 10 is
  // 180.
  return a + (b - a) * f;
}

Vector2 Animation::ValueAt(const std::vector<Vector2Key>& keys, float time) {
  const int i = KeyBefore(keys, time);
  if (i < 0) return keys.front().value;
  if (static_cast<std::size_t>(i) + 1 >= keys.size()) return keys.back().value;
  const float f = SpanFraction(keys, i, time);
  const Vector2 a = keys[static_cast<std::size_t>(i)].value, b = keys[static_cast<std::size_t>(i) + 1].value;
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

Color Animation::ValueAt(const std::vector<ColorKey>& keys, float time) {
  const int i = KeyBefore(keys, time);
  if (i < 0) return keys.front().color;
  if (static_cast<std::size_t>(i) + 1 >= keys.size()) return keys.back().color;
  const float f = SpanFraction(keys, i, time);
  const Color a = keys[static_cast<std::size_t>(i)].color, b = keys[static_cast<std::size_t>(i) + 1].color;
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
}

// Bone and slot indices are used unchecked, so the clip must belong to the same skeleton data as
// the skeleton.
void Animation::Apply(Skeleton& skeleton, float time, float weight, MixMode mode) const {
  for (const BoneTimelines& t : _bones) {
    Bone& bone = skeleton._bones[static_cast<std::size_t>(t.boneIndex)];
    const BoneData& setup = *bone.data;
    if (!t.rotate.empty()) {
      // Rotation and translation keys are offsets from setup: a setup of 30 with a key of 15
      // targets 45.
      const float target = setup.rotation + ValueAt(t.rotate, time);
      bone.rotation = Mix(bone.rotation, target, setup.rotation, weight, mode);
    }
    if (!t.translate.empty()) {
      const Vector2 v = ValueAt(t.translate, time);
      bone.x = Mix(bone.x, setup.x + v.x, setup.x, weight, mode);
      bone.y = Mix(bone.y, setup.y + v.y, setup.y, weight, mode);
    }
    if (!t.scale.empty()) {
      const Vector2 v = ValueAt(t.scale, time);
      // Scale keys are factors, so a key of 1 means the setup scale, and a setup of 2 with a key
      // of 1.5 targets 3.
      bone.scaleX = Mix(bone.scaleX, setup.scaleX * v.x, setup.scaleX, weight, mode);
      bone.scaleY = Mix(bone.scaleY, setup.scaleY * v.y, setup.scaleY, weight, mode);
    }
  }
  for (const SlotTimelines& t : _slots) {
    Slot& slot = skeleton._slots[static_cast<std::size_t>(t.slotIndex)];
    if (!t.color.empty()) {
      // Unlike bone values, a colour key is the final colour; setup only matters to the mix.
      const Color target = ValueAt(t.color, time);
      const Color setup = slot._data->color;
      Color& c = slot._color;
      c = {Mix(c.r, target.r, setup.r, weight, mode), Mix(c.g, target.g, setup.g, weight, mode),
           Mix(c.b, target.b, setup.b, weight, mode), Mix(c.a, target.a, setup.a, weight, mode)};
    }
    if (!t.attachment.empty()) {
      // Before its first key the slot keeps what it shows.
      const int i = KeyBefore(t.attachment, time);
      if (i >= 0) {
        const std::optional<std::string>& name = t.attachment[static_cast<std::size_t>(i)].name;
        // A key without a name passes null, which differs from having no key yet, where the call
        // is skipped.
        skeleton.ShowAttachment(slot, name ? &*name : nullptr);
      }
    }
  }
}

}  // namespace engine
