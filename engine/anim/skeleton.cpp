/*
 * Holds the changing pose of one skeleton on top of shared, constant data. Bones and slots point
 * into that data, which the skeleton keeps alive. Each slot caches the attachment found for its
 * current name and for its setup name, and the caches are rebuilt when the skin or its revision
 * differs from what was last resolved. Local bone values can be changed freely, but world
 * transforms follow only when UpdateWorldTransform runs.
 */
#include "engine/anim/skeleton.h"

#include "engine/anim/region_attachment.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skin.h"

namespace engine {

const std::string& Slot::Name() const { return _data->name; }
int Slot::Index() const { return _data->index; }
int Slot::BoneIndex() const { return _data->bone; }

std::optional<std::string_view> Slot::AttachmentName() const {
  if (!_attachmentName) return std::nullopt;
  return std::string_view(*_attachmentName);
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
  _bones.reserve(_data->Bones().size());
  for (const BoneData& b : _data->Bones()) {
    Bone bone;
    bone.data = &b;
    bone.parent = b.parent;
    _bones.push_back(bone);
  }
  // Sized once: slots point into their own storage (_ownName).
  _slots.resize(_data->Slots().size());
  for (std::size_t i = 0; i < _slots.size(); ++i) _slots[i]._data = &_data->Slots()[i];
  // Must come before the setup pose: with no skin and a revision sum of 0, RefreshAttachments
  // would find nothing changed and leave the setup attachments empty.
  ResolveAll();
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(std::string_view name) {
  const int index = _data->FindBoneIndex(name);
  return index < 0 ? nullptr : &_bones[static_cast<std::size_t>(index)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
  const int index = _data->FindSlotIndex(name);
  return index < 0 ? nullptr : &_slots[static_cast<std::size_t>(index)];
}

void Skeleton::SetSkin(std::shared_ptr<Skin> skin) {
  _skin = std::move(skin);
  ResolveAll();
}

bool Skeleton::SetSkin(std::string_view name) {
  std::shared_ptr<Skin> skin = _data->FindSkin(name);
  if (!skin) return false;
  SetSkin(std::move(skin));
  return true;
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (Bone& bone : _bones) {
    bone.x = bone.data->x;
    bone.y = bone.data->y;
    bone.rotation = bone.data->rotation;
    bone.scaleX = bone.data->scaleX;
    bone.scaleY = bone.data->scaleY;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  // Brings _setupAttachment up to date first, since the loop copies it instead of looking each
  // name up.
  RefreshAttachments();
  for (Slot& slot : _slots) {
    slot._color = slot._data->color;
    slot._attachmentName = slot._data->attachmentName ? &*slot._data->attachmentName : nullptr;
    slot._attachment = slot._setupAttachment;
  }
}

void Skeleton::SetAttachment(Slot& slot, std::optional<std::string_view> name) {
  if (!name) {
    ShowAttachment(slot, nullptr);
    return;
  }
  // The text is copied because the caller's view may not last. ShowAttachment is not used here:
  // _ownName keeps its address when its text changes, so the pointer comparison there would miss a
  // new name.
  slot._ownName.assign(name->data(), name->size());
  slot._attachmentName = &slot._ownName;
  slot._attachment = Find(slot.Index(), slot._ownName);
}

const RegionAttachment* Skeleton::GetAttachment(int slotIndex, std::string_view name) const {
  return Find(slotIndex, name).get();
}

const std::shared_ptr<const RegionAttachment>& Skeleton::Find(int slotIndex, std::string_view name) const {
  static const std::shared_ptr<const RegionAttachment> none;
  if (_skin)
    if (const auto& a = _skin->FindAttachment(slotIndex, name)) return a;
  // When the default skin is itself the one shown, it has already been searched.
  if (const std::shared_ptr<Skin>& fallback = _data->DefaultSkin(); fallback && fallback != _skin)
    return fallback->FindAttachment(slotIndex, name);
  return none;
}

void Skeleton::ShowAttachment(Slot& slot, const std::string* name) {
  // Compares addresses, not characters, so equal text held elsewhere is simply looked up again.
  if (name == slot._attachmentName) return;  // same text object: same lookup
  slot._attachmentName = name;
  if (name)
    slot._attachment = Find(slot.Index(), *name);
  else
    slot._attachment.reset();
}

std::uint64_t Skeleton::SkinRevisions() const {
  // Revisions only grow, so the sum changes whenever either does.
  std::uint64_t sum = _skin ? _skin->Revision() : 0;
  if (_data->DefaultSkin()) sum += _data->DefaultSkin()->Revision();
  return sum;
}

void Skeleton::RefreshAttachments() {
  // The pointer is compared as well because two different skins can give the same sum.
  if (_resolvedSkin == _skin.get() && _resolvedRevisions == SkinRevisions()) return;
  ResolveAll();
}

void Skeleton::ResolveAll() {
  _resolvedSkin = _skin.get();
  _resolvedRevisions = SkinRevisions();
  for (Slot& slot : _slots) {
    const std::optional<std::string>& setup = slot._data->attachmentName;
    slot._setupAttachment = setup ? Find(slot.Index(), *setup) : nullptr;
    // Names stay as they are, even when the lookup finds nothing, so a later skin that has the
    // entry shows it again.
    slot._attachment = slot._attachmentName ? Find(slot.Index(), *slot._attachmentName) : nullptr;
  }
}

void Skeleton::UpdateWorldTransform() {
  for (Bone& bone : _bones) {
    const Affine2D local = Affine2D::FromLocal({bone.x, bone.y}, {bone.scaleX, bone.scaleY}, bone.rotation);
    // Reads the parent's world transform from this same pass, so a parent must stand before its
    // children in _bones. A negative parent marks a root.
    bone.world = bone.parent < 0 ? local : _bones[static_cast<std::size_t>(bone.parent)].world * local;
  }
}

}  // namespace engine
