/*
 * Resolves names by scanning the lists from the front, so the first match wins and the cost grows
 * with the list's length.
 */
#include "engine/anim/skeleton_data.h"

namespace engine {

const BoneData* SkeletonData::FindBone(std::string_view name) const {
  const int index = FindBoneIndex(name);
  // Uses the stored index as a position in the vector, so a bone's index must equal its place in
  // _bones; the JSON reader numbers bones that way as it appends them.
  return index < 0 ? nullptr : &_bones[static_cast<std::size_t>(index)];
}

int SkeletonData::FindBoneIndex(std::string_view name) const {
  for (const BoneData& b : _bones)
    if (b.name == name) return b.index;
  return -1;
}

const SlotData* SkeletonData::FindSlot(std::string_view name) const {
  const int index = FindSlotIndex(name);
  return index < 0 ? nullptr : &_slots[static_cast<std::size_t>(index)];
}

int SkeletonData::FindSlotIndex(std::string_view name) const {
  for (const SlotData& s : _slots)
    if (s.name == name) return s.index;
  return -1;
}

// Returns shared ownership, so the skin can outlive this data.
std::shared_ptr<Skin> SkeletonData::FindSkin(std::string_view name) const {
  for (const auto& skin : _skins)
    if (skin->Name() == name) return skin;
  return nullptr;
}

const EventData* SkeletonData::FindEvent(std::string_view name) const {
  for (const auto& e : _events)
    if (e->name == name) return e.get();
  return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& a : _animations)
    if (a->Name() == name) return a.get();
  return nullptr;
}

}  // namespace engine
