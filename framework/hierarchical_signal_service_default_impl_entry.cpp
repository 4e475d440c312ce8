/*
 * Implements one node of the namespace tree, which owns its children in creation order and holds
 * the callbacks attached to its name. Lookups walk down one path segment at a time. A node with
 * more than eight children keeps an index beside the list, and whatever changes the list must keep
 * the two in step. Removal takes two calls: RemoveChild detaches the node, then Destroy reports
 * its callbacks to the manager and empties the subtree.
 */
#include "framework/hierarchical_signal_service_default_impl_entry.h"

#include <algorithm>

#include "framework/i_i_hierarchical_signal_service.h"

namespace {
constexpr std::string_view kWildcard = "*";
// Nodes with more children than this look them up through the index.
constexpr std::size_t kScannedChildren = 8;
}  // namespace

HierarchicalSignalServiceDefaultImplEntry::HierarchicalSignalServiceDefaultImplEntry(
    std::string ns, HierarchicalSignalServiceDefaultImplEntry* parent, IIHierarchicalSignalService* manager)
    : _NS(std::move(ns)), _manager(manager), _parent(parent) {}

HierarchicalSignalServiceDefaultImplEntry* HierarchicalSignalServiceDefaultImplEntry::Child(
    std::string_view segment) const {
  // An empty index means the list is short enough to scan, not that there are no children.
  if (_ChildIndex.empty()) {
    for (const auto& child : _Children)
      if (child->_NS == segment) return child.get();
    return nullptr;
  }
  auto it = _ChildIndex.find(segment);
  return it == _ChildIndex.end() ? nullptr : it->second;
}

HierarchicalSignalServiceDefaultImplEntry* HierarchicalSignalServiceDefaultImplEntry::CreateNSByPath(
    Path path, std::size_t index) {
  HierarchicalSignalServiceDefaultImplEntry* node = this;
  // Existing nodes are reused: creating "a.b.c" after "a.b" adds just c.
  for (; index < path.size(); ++index) node = node->AddChild(path[index]);
  return node;
}

HierarchicalSignalServiceDefaultImplEntry* HierarchicalSignalServiceDefaultImplEntry::Get(Path path,
                                                                                          std::size_t index) {
  HierarchicalSignalServiceDefaultImplEntry* node = this;
  // Stops with null at the first missing segment. A "*" has no special meaning here and would be
  // compared as a plain name.
  for (; node && index < path.size(); ++index) node = node->Child(path[index]);
  return node;
}

void HierarchicalSignalServiceDefaultImplEntry::GetCallbacksByNSPath(Path path, std::size_t index,
                                                                     std::vector<Callback>& result) const {
  const HierarchicalSignalServiceDefaultImplEntry* node = this;
  for (; index < path.size(); ++index) {
    // Stands for exactly one level: "Game.*" reaches Game.Player, but neither Game itself nor
    // Game.Player.Ticks. Each child goes on with the rest of the path, and a branch that lacks it
    // adds nothing.
    if (path[index] == kWildcard) {
      for (const auto& child : node->_Children) child->GetCallbacksByNSPath(path, index + 1, result);
      return;
    }
    node = node->Child(path[index]);
    if (!node) return;
  }
  // A node holds no duplicates, so only a result already filled by an
  // earlier "*" branch needs the test.
  if (result.empty()) {
    result.insert(result.end(), node->_Callbacks.begin(), node->_Callbacks.end());
    return;
  }
  // Comparing with the earlier part is enough, as this node's own callbacks differ from each
  // other. It is kept as a count because push_back may move the list and invalidate iterators.
  const std::size_t before = result.size();
  for (const Callback& c : node->_Callbacks)
    if (std::find(result.begin(), result.begin() + before, c) == result.begin() + before) result.push_back(c);
}

HierarchicalSignalServiceDefaultImplEntry* HierarchicalSignalServiceDefaultImplEntry::AddChild(
    std::string_view segment) {
  if (auto* existing = Child(segment)) return existing;
  auto child = std::make_unique<HierarchicalSignalServiceDefaultImplEntry>(std::string(segment), this, _manager);
  HierarchicalSignalServiceDefaultImplEntry* raw = child.get();
  _Children.push_back(std::move(child));
  if (!_ChildIndex.empty()) {
    _ChildIndex.emplace(raw->_NS, raw);
  } else if (_Children.size() > kScannedChildren) {
    // The ninth child brings all nine into the index at once; later ones are added singly above.
    for (const auto& c : _Children) _ChildIndex.emplace(c->_NS, c.get());
  }
  return raw;
}

std::unique_ptr<HierarchicalSignalServiceDefaultImplEntry> HierarchicalSignalServiceDefaultImplEntry::RemoveChild(
    std::string_view segment) {
  // Scans even when an index exists, because erasing from the list needs the position.
  auto it = std::find_if(_Children.begin(), _Children.end(),
                         [&](const auto& c) { return c->_NS == segment; });
  if (it == _Children.end()) return nullptr;
  std::unique_ptr<HierarchicalSignalServiceDefaultImplEntry> child = std::move(*it);
  _Children.erase(it);
  if (_Children.size() <= kScannedChildren) {
    // Back at eight children Child has to scan again, and the empty index is what tells it so.
    _ChildIndex.clear();
  } else {
    _ChildIndex.erase(child->_NS);
  }
  // The caller now owns the detached subtree, and NSToString on this node gives its bare segment.
  child->_parent = nullptr;
  return child;
}

bool HierarchicalSignalServiceDefaultImplEntry::AddCallback(const Callback& callback) {
  // A behaviour destroyed without detaching leaves its entry behind; a new
  // behaviour at its address is another owner (Callback compares handles)
  // and is appended like any new callback.
  if (std::find(_Callbacks.begin(), _Callbacks.end(), callback) != _Callbacks.end()) return false;
  _Callbacks.push_back(callback);
  return true;
}

bool HierarchicalSignalServiceDefaultImplEntry::RemoveCallback(const Callback& callback) {
  auto it = std::find(_Callbacks.begin(), _Callbacks.end(), callback);
  if (it == _Callbacks.end()) return false;
  _Callbacks.erase(it);
  return true;
}

void HierarchicalSignalServiceDefaultImplEntry::Destroy() {
  // Must come before the clear, since the manager is handed this very list to find waiting
  // callbacks. Each child reports its own list in the same way below.
  if (_manager && !_Callbacks.empty()) _manager->OnCallbacksRemoved(_Callbacks);
  _Callbacks.clear();
  _Callbacks.shrink_to_fit();
  for (auto& child : _Children) child->Destroy();
  // The index points at the children, so it is emptied before they are freed.
  _ChildIndex.clear();
  _Children.clear();
}

std::string HierarchicalSignalServiceDefaultImplEntry::NSToString() const {
  // The root has no name, so its children start the dotted name.
  if (!_parent || !_parent->_parent) return _NS;
  // For Ticks below Player below Game the calls climb to Game, whose parent is the root, and the
  // names join to "Game.Player.Ticks" on the way back.
  return _parent->NSToString() + "." + _NS;
}
