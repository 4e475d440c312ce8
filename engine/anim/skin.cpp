/*
 * Keeps a skin's attachments in an ordered map; both lookups go through FindAttachment, and both
 * kinds of edit raise the revision.
 */
#include "engine/anim/skin.h"

namespace engine {

namespace {
// Has the same member names as Key, so the map's transparent KeyLess compares the two directly and
// a lookup builds no std::string.
struct KeyView {
  int slotIndex;
  std::string_view name;
};
}  // namespace

const RegionAttachment* Skin::GetAttachment(int slotIndex, std::string_view name) const {
  return FindAttachment(slotIndex, name).get();
}

const std::shared_ptr<const RegionAttachment>& Skin::FindAttachment(int slotIndex, std::string_view name) const {
  // Lets a miss return a reference that stays valid after the call.
  static const std::shared_ptr<const RegionAttachment> none;
  auto it = _entries.find(KeyView{slotIndex, name});
  return it == _entries.end() ? none : it->second;
}

void Skin::SetAttachment(int slotIndex, std::string name, std::shared_ptr<const RegionAttachment> attachment) {
  // Raised even when the entry to remove was not there.
  ++_revision;
  auto it = _entries.find(KeyView{slotIndex, name});
  if (!attachment) {
    if (it != _entries.end()) _entries.erase(it);
    return;
  }
  if (it != _entries.end())
    it->second = std::move(attachment);
  else
    _entries.emplace(Key{slotIndex, std::move(name)}, std::move(attachment));
}

void Skin::AddSkin(const Skin& other) {
  if (&other == this) return;
  ++_revision;
  for (const auto& [key, attachment] : other._entries) _entries.insert_or_assign(key, attachment);
}

}  // namespace engine
