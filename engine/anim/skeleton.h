#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/affine_2d.h"
#include "engine/core/math.h"

namespace engine {

class Animation;
class Skin;
class SkeletonData;
struct BoneData;
struct RegionAttachment;
struct SlotData;

// A bone's current local pose and, after Skeleton::UpdateWorldTransform, its
// world transform in skeleton units (the skeleton's origin at (0, 0)).
struct Bone {
  const BoneData* data = nullptr;
  int parent = -1;
  float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
  Affine2D world;
};

// A slot of a skeleton: its colour and the attachment it shows now.
class Slot {
 public:
  const SlotData& Data() const { return *_data; }
  // The slot's name (also its text form in messages).
  const std::string& Name() const;
  int Index() const;
  int BoneIndex() const;
  engine::Color GetColor() const { return _color; }
  void SetColor(engine::Color color) { _color = color; }
  // The attachment name shown; none when the slot shows nothing.
  std::optional<std::string_view> AttachmentName() const;
  // The attachment drawn: the name looked up in the skin, then in "default";
  // none when neither has it or no name is shown.
  const RegionAttachment* Attachment() const { return _attachment.get(); }

 private:
  friend class Skeleton;
  friend class Animation;
  const SlotData* _data = nullptr;
  engine::Color _color;
  // Points at text that lives as long as the skeleton: the slot's setup
  // name, a clip's key, or _ownName for names set by code.
  const std::string* _attachmentName = nullptr;
  std::string _ownName;
  // Held, so a skin changed by code cannot free what a slot still shows.
  std::shared_ptr<const RegionAttachment> _attachment;
  std::shared_ptr<const RegionAttachment> _setupAttachment;
};

// One posable instance of skeleton data: bones, slots in draw order, the skin
// shown and a colour for the whole skeleton. Attachments are looked up when a
// slot's attachment name changes, when the skin is set and when a skin shown
// (or "default") changed since; drawing reads Slot::Attachment.
class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& Data() const { return *_data; }
  const std::shared_ptr<const SkeletonData>& SharedData() const { return _data; }

  std::vector<Bone>& Bones() { return _bones; }
  const std::vector<Bone>& Bones() const { return _bones; }
  // In draw order.
  std::vector<Slot>& Slots() { return _slots; }
  const std::vector<Slot>& Slots() const { return _slots; }
  Bone* FindBone(std::string_view name);
  // None when the skeleton has no slot of that name.
  Slot* FindSlot(std::string_view name);

  // The skin shown; none shows only the "default" skin's attachments.
  const std::shared_ptr<Skin>& GetSkin() const { return _skin; }
  // Shows `skin` (none: only "default"). Slots keep their attachment names and
  // show the new skin's entries for them at once; call SetSlotsToSetupPose
  // for the setup attachments.
  void SetSkin(std::shared_ptr<Skin> skin);
  // The data's skin of that name; false (skin unchanged) when it has none.
  bool SetSkin(std::string_view name);

  void SetToSetupPose();
  void SetBonesToSetupPose();
  // Setup colours and setup attachment names, looked up in the current skin.
  void SetSlotsToSetupPose();
  // Shows attachment `name` (none: nothing) in the slot, whether or not a
  // skin has it (a slot whose name no skin has draws nothing).
  void SetAttachment(Slot& slot, std::optional<std::string_view> name);
  // The entry for a slot index and attachment name: current skin, then
  // "default".
  const RegionAttachment* GetAttachment(int slotIndex, std::string_view name) const;
  // Looks attachments up again if the skin shown or "default" changed since.
  void RefreshAttachments();

  engine::Color GetColor() const { return _color; }
  void SetColor(engine::Color color) { _color = color; }

  // Bone world transforms from the local poses, parents first.
  void UpdateWorldTransform();

 private:
  friend class Animation;
  // `name` must outlive the skeleton (data-owned text) or be none.
  void ShowAttachment(Slot& slot, const std::string* name);
  const std::shared_ptr<const RegionAttachment>& Find(int slotIndex, std::string_view name) const;
  void ResolveAll();
  std::uint64_t SkinRevisions() const;

  std::shared_ptr<const SkeletonData> _data;
  std::vector<Bone> _bones;
  std::vector<Slot> _slots;
  std::shared_ptr<Skin> _skin;
  std::uint64_t _resolvedRevisions = 0;
  const Skin* _resolvedSkin = nullptr;
  engine::Color _color;
};

}  // namespace engine
