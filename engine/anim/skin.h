#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

struct RegionAttachment;

// A named set of attachments keyed by slot (its index in the skeleton data)
// and attachment name. Skins of one skeleton data combine: AddSkin copies
// another skin's entries over this one's, entry by entry, so the skin added
// last wins for each slot and attachment name.
class Skin {
 public:
  explicit Skin(std::string name) : _name(std::move(name)) {}

  const std::string& Name() const { return _name; }

  // The entry for a slot and attachment name; none when the skin has none.
  const RegionAttachment* GetAttachment(int slotIndex, std::string_view name) const;
  // The same, shared: for holders that must keep the attachment alive while
  // the skin changes.
  const std::shared_ptr<const RegionAttachment>& FindAttachment(int slotIndex, std::string_view name) const;
  // Stores (or, with none, removes) the entry for a slot and attachment name.
  void SetAttachment(int slotIndex, std::string name, std::shared_ptr<const RegionAttachment> attachment);
  // Copies every entry of `other` into this skin, replacing entries with the
  // same slot and attachment name. Both must come from the same skeleton
  // data (slot indices). Adding a skin to itself changes nothing.
  void AddSkin(const Skin& other);

  struct Key {
    int slotIndex;
    std::string name;
  };
  struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      if (a.slotIndex != b.slotIndex) return a.slotIndex < b.slotIndex;
      return std::string_view(a.name) < std::string_view(b.name);
    }
  };
  using Entries = std::map<Key, std::shared_ptr<const RegionAttachment>, KeyLess>;
  // Every entry, by slot index and then attachment name.
  const Entries& GetEntries() const { return _entries; }

  // Changes with every SetAttachment and AddSkin, so a skeleton showing this
  // skin notices that its attachments must be looked up again.
  std::uint64_t Revision() const { return _revision; }

 private:
  std::string _name;
  Entries _entries;
  std::uint64_t _revision = 0;
};

}  // namespace engine
