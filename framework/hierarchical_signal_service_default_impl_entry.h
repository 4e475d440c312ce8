#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/callback.h"

class IIHierarchicalSignalService;

// One namespace node: its own segment, its children in creation order and its
// callbacks in attachment order. Paths are the segments of a dotted name; an
// index says how many of them are already consumed.
class HierarchicalSignalServiceDefaultImplEntry {
 public:
  using Path = std::span<const std::string_view>;

  HierarchicalSignalServiceDefaultImplEntry(std::string ns, HierarchicalSignalServiceDefaultImplEntry* parent,
                                            IIHierarchicalSignalService* manager);
  HierarchicalSignalServiceDefaultImplEntry(const HierarchicalSignalServiceDefaultImplEntry&) = delete;
  HierarchicalSignalServiceDefaultImplEntry& operator=(const HierarchicalSignalServiceDefaultImplEntry&) = delete;

  const std::string& NS() const { return _NS; }
  HierarchicalSignalServiceDefaultImplEntry* Parent() const { return _parent; }
  // In creation order.
  const std::vector<std::unique_ptr<HierarchicalSignalServiceDefaultImplEntry>>& Children() const {
    return _Children;
  }
  HierarchicalSignalServiceDefaultImplEntry* Child(std::string_view segment) const;
  const std::vector<Callback>& Callbacks() const { return _Callbacks; }

  // Creates every missing node from path[index] on; returns the last one.
  HierarchicalSignalServiceDefaultImplEntry* CreateNSByPath(Path path, std::size_t index);
  // The node at the path, or none as soon as a segment is missing.
  HierarchicalSignalServiceDefaultImplEntry* Get(Path path, std::size_t index);
  // Appends the callbacks the path reaches ("*" segments fan out over the
  // children in order) that are not in `result` yet. Never hands out the
  // node's own list.
  void GetCallbacksByNSPath(Path path, std::size_t index, std::vector<Callback>& result) const;

  // Returns the child of that segment, new or present.
  HierarchicalSignalServiceDefaultImplEntry* AddChild(std::string_view segment);
  // Detaches the child from this node and hands it over (none if absent);
  // the caller destroys it.
  std::unique_ptr<HierarchicalSignalServiceDefaultImplEntry> RemoveChild(std::string_view segment);
  // False when an equal callback is already attached.
  bool AddCallback(const Callback& callback);
  // False when no equal callback is attached.
  bool RemoveCallback(const Callback& callback);
  // Tells the manager about every callback of the subtree, then empties it.
  void Destroy();
  // The full dotted name of this node ("" for the root).
  std::string NSToString() const;

 private:
  std::string _NS;
  std::vector<std::unique_ptr<HierarchicalSignalServiceDefaultImplEntry>> _Children;
  // Only past a few children (below that a scan is faster); keys view the
  // children's own NS strings.
  std::unordered_map<std::string_view, HierarchicalSignalServiceDefaultImplEntry*> _ChildIndex;
  std::vector<Callback> _Callbacks;
  IIHierarchicalSignalService* _manager;
  HierarchicalSignalServiceDefaultImplEntry* _parent;
};
