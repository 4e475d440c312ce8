#include "framework/named_data_pool_default_impl.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_logger.h"
#include "framework/i_serializer.h"

namespace {

constexpr std::string_view kRootName = "data";
constexpr std::string_view kPathNotFound = "Path component not found: ";
constexpr std::string_view kTypeNotSupported = "Type not supported: ";

const ValueType* IntType() { return &ValueTypeOf<std::int32_t>(); }
const ValueType* FloatType() { return &ValueTypeOf<float>(); }
const ValueType* StringType() { return &ValueTypeOf<std::string>(); }

bool IsRecordType(const ValueType* type) { return type && type->Kind == FieldKind::Record; }

// The pool's type for a field of a kind it reflects (see NDPValue); none for
// every other kind.
const ValueType* PoolTypeOf(const FieldInfo& field) {
  const ValueType& value = field.Value();
  if (value.Is<std::int32_t>()) return IntType();
  if (value.Is<float>()) return FloatType();
  if (value.Is<std::string>() || value.Is<std::optional<std::string>>()) return StringType();
  if (value.Kind == FieldKind::Record) return &value;
  return nullptr;
}

std::string NameOf(const ValueType* type) { return type ? type->TypeName() : std::string("none"); }

// The segments of a dotted key, one at a time and without copies; empty
// segments are kept ("a..b" is a, "", b).
class KeyCursor {
 public:
  explicit KeyCursor(std::string_view key) : _key(key) {}
  bool Next(std::string_view& segment) {
    if (_done) return false;
    // Segments are a few characters: a plain scan beats a library call.
    std::size_t dot = _pos;
    while (dot < _key.size() && _key[dot] != '.') ++dot;
    if (dot == _key.size()) {
      segment = _key.substr(_pos);
      _done = true;
    } else {
      segment = _key.substr(_pos, dot - _pos);
      _pos = dot + 1;
    }
    return true;
  }

 private:
  std::string_view _key;
  std::size_t _pos = 0;
  bool _done = false;
};

}  // namespace

class NDPEntryObject;
class NDPEntryLeaf;

// A node of the pool: its segment, its full name ("data." + key) and the
// signal names dispatched after each change of its value.
class INamedDataPoolEntry {
 public:
  INamedDataPoolEntry(std::string_view ns, NDPEntryObject* parent, NamedDataPoolDefaultImpl* manager, bool isObject);
  virtual ~INamedDataPoolEntry() = default;
  INamedDataPoolEntry(const INamedDataPoolEntry&) = delete;
  INamedDataPoolEntry& operator=(const INamedDataPoolEntry&) = delete;

  const std::string& NS() const { return _NS; }
  const std::string& FullNS() const { return _FullNS; }
  // The key: the full name without "data.".
  std::string_view Key() const { return std::string_view(_FullNS).substr(kRootName.size() + 1); }
  const std::vector<std::string>& Signals() const { return _Signals; }
  // Adds a name to the signal list unless it is there already.
  void AddCallback(std::string_view signal) {
    if (std::find(_Signals.begin(), _Signals.end(), signal) == _Signals.end()) _Signals.emplace_back(signal);
  }

  // Not virtual: the key walk asks this at every segment.
  NDPEntryObject* AsObject();
  NDPEntryLeaf* AsLeaf();
  // The declared type here (see NDPValue).
  virtual const ValueType* GetType() const = 0;
  virtual void Destroy() {}

 protected:
  void LogError(const std::string& msg) const { _Manager->LogError(msg); }

  std::string _NS;
  std::string _FullNS;
  std::vector<std::string> _Signals;
  NamedDataPoolDefaultImpl* _Manager;
  NDPEntryObject* _Parent;
  bool _IsObject;
};

// A leaf holds no value of its own: it reads and writes one int, float or
// string field of the record its parent holds. It is made for that field, so
// it is bound from the start and for its whole life; its parent removes it
// before it lets go of the record.
class NDPEntryLeaf : public INamedDataPoolEntry {
 public:
  NDPEntryLeaf(std::string_view ns, NDPEntryObject* parent, NamedDataPoolDefaultImpl* manager, void* record,
               const FieldInfo& field)
      : INamedDataPoolEntry(ns, parent, manager, false),
        _ObjectToReflect(record),
        _Field(&field),
        _Member(field.Address(record)) {}

  // The field's content; none (logged) when asked for another type.
  virtual NDPValue Read(const ValueType* type) const = 0;
  // False (logged, nothing written) for a value of another type.
  virtual bool Write(const NDPValue& value) = 0;

 protected:
  void LogReadRefused(std::string_view className, const ValueType* type) const {
    LogError(std::string(className) + ": cannot read " + std::string(Key()) + " as " + NameOf(type) + ", its field " +
             std::string(_Field->Name()) + " is " + _Field->Value().TypeName());
  }
  void LogWriteRefused(std::string_view className, const ValueType* type) const {
    LogError(std::string(className) + ": refused to write " + NameOf(type) + " at " + std::string(Key()) +
             ", its field " + std::string(_Field->Name()) + " is " + _Field->Value().TypeName());
  }

  void* _ObjectToReflect;
  const FieldInfo* _Field;
  void* _Member;  // the field inside _ObjectToReflect
};

// NDPEntryInt, NDPEntryFloat and NDPEntryString differ only in the value type.
template <class V>
class NDPEntryValue final : public NDPEntryLeaf {
 public:
  using NDPEntryLeaf::NDPEntryLeaf;

  const ValueType* GetType() const override { return &ValueTypeOf<V>(); }

  NDPValue Read(const ValueType* type) const override {
    if (type && type != GetType()) {
      LogReadRefused(ClassName(), type);
      return {};
    }
    if constexpr (std::is_same_v<V, std::string>) {
      if (_Field->Value().Nullable) return {GetType(), *static_cast<const std::optional<std::string>*>(_Member)};
      return {GetType(), std::optional<std::string>(*static_cast<const std::string*>(_Member))};
    } else {
      return {GetType(), *static_cast<const V*>(_Member)};
    }
  }

  bool Write(const NDPValue& value) override {
    if (value.Type != GetType()) {
      LogWriteRefused(ClassName(), value.Type);
      return false;
    }
    if constexpr (std::is_same_v<V, std::string>) {
      const auto& text = std::get<std::optional<std::string>>(value.Data);
      if (_Field->Value().Nullable) {
        *static_cast<std::optional<std::string>*>(_Member) = text;
      } else {
        // A field that cannot be absent takes none as "".
        *static_cast<std::string*>(_Member) = text.value_or(std::string());
      }
    } else {
      *static_cast<V*>(_Member) = std::get<V>(value.Data);
    }
    return true;
  }

 private:
  static constexpr std::string_view ClassName() {
    if constexpr (std::is_same_v<V, std::int32_t>)
      return "NDPEntryInt";
    else if constexpr (std::is_same_v<V, float>)
      return "NDPEntryFloat";
    else
      return "NDPEntryString";
  }
};

using NDPEntryInt = NDPEntryValue<std::int32_t>;
using NDPEntryFloat = NDPEntryValue<float>;
using NDPEntryString = NDPEntryValue<std::string>;

// An object node: a pure container, a record, or a value kept at a key that
// is no record field.
class NDPEntryObject final : public INamedDataPoolEntry {
 public:
  NDPEntryObject(std::string_view ns, NDPEntryObject* parent, NamedDataPoolDefaultImpl* manager)
      : INamedDataPoolEntry(ns, parent, manager, true) {}

  const ValueType* GetType() const override { return _Value.Type; }
  const NDPValue& Value() const { return _Value; }
  // In creation order.
  const std::vector<std::unique_ptr<INamedDataPoolEntry>>& Children() const { return _Children; }

  INamedDataPoolEntry* Child(std::string_view segment) const {
    const std::uint64_t prefix = Prefix(segment);
    const auto size = static_cast<std::uint32_t>(segment.size());
    for (const ChildSlot& slot : _ChildIndex) {
      if (slot.Prefix != prefix || slot.Size != size) continue;
      if (size <= sizeof(prefix) || std::memcmp(slot.Node->NS().data() + sizeof(prefix),
                                                segment.data() + sizeof(prefix), size - sizeof(prefix)) == 0)
        return slot.Node;
    }
    return nullptr;
  }

  // The child of that segment. Only when there is none is `node` (or, without
  // one, a new empty object node) added, with its namespace and signal name.
  INamedDataPoolEntry* AddChild(std::string_view segment, std::unique_ptr<INamedDataPoolEntry> node = nullptr) {
    if (INamedDataPoolEntry* present = Child(segment)) return present;
    if (!node) node = std::make_unique<NDPEntryObject>(segment, this, _Manager);
    _Manager->_NSSvc->RegisterNamespace(node->FullNS());
    node->AddCallback(node->FullNS());
    INamedDataPoolEntry* added = node.get();
    _Children.push_back(std::move(node));
    _ChildIndex.push_back({Prefix(added->NS()), static_cast<std::uint32_t>(added->NS().size()), added});
    return added;
  }

  // Unregistering the namespace takes every namespace and callback below it
  // along (and out of a running dispatch).
  void RemoveChild(std::string_view segment) {
    auto it = std::find_if(_Children.begin(), _Children.end(), [&](const auto& c) { return c->NS() == segment; });
    if (it == _Children.end()) return;
    std::unique_ptr<INamedDataPoolEntry> child = std::move(*it);
    _ChildIndex.erase(_ChildIndex.begin() + (it - _Children.begin()));
    _Children.erase(it);
    _Manager->_NSSvc->UnregisterNamespace(child->FullNS());
    child->Destroy();
  }

  // Stores the value, writes it into the bound field and rebuilds the record's
  // keys. The names to dispatch are appended to `signals` in dispatch order
  // (deepest record first, this node last); the caller dispatches them once
  // the whole tree stands, so no listener ever sees it half built.
  void ForceSet(NDPValue value, std::vector<std::string>& signals) {
    if (_Field && PoolTypeOf(*_Field) != value.Type) {
      LogError("NDPEntryObject: refused to write " + NameOf(value.Type) + " at " + std::string(Key()) + ", its field " +
               std::string(_Field->Name()) + " is " + _Field->Value().TypeName());
      return;
    }
    // Keys of the old record's fields go; keys that are no field stay. A node
    // that held none built no field keys: whatever is below it are plain
    // values written there since, and they stay even where they share a
    // field's name.
    if (HeldRecord())
      for (const FieldInfo& field : _Value.Type->ChildRecord().Fields()) RemoveChild(field.Name());

    _Value = std::move(value);

    if (_Parent && _Parent->HoldsValue()) {
      if (!_Field) Bind();
      if (_Field) WriteField();
    }

    if (void* record = HeldRecord()) {
      if (ContainsItself(record)) {
        LogError("NDPEntryObject: " + std::string(Key()) +
                 " holds a record that contains itself; its fields get no keys");
      } else {
        for (const FieldInfo& field : _Value.Type->ChildRecord().Fields()) CreateReferenceChild(record, field, signals);
      }
    }
    signals.insert(signals.end(), _Signals.begin(), _Signals.end());
  }

  void Destroy() override {
    _Value = {};
    _ObjectToReflect = nullptr;
    _Field = nullptr;
  }

 private:
  bool HoldsValue() const {
    if (std::holds_alternative<std::monostate>(_Value.Data)) return false;
    if (auto* record = std::get_if<std::shared_ptr<void>>(&_Value.Data)) return *record != nullptr;
    return true;
  }

  void* HeldRecord() const {
    auto* record = std::get_if<std::shared_ptr<void>>(&_Value.Data);
    return record && IsRecordType(_Value.Type) ? record->get() : nullptr;
  }

  // An ancestor holds the same record object: building its keys would never end.
  bool ContainsItself(const void* record) const {
    for (const NDPEntryObject* up = _Parent; up; up = up->_Parent)
      if (up->HeldRecord() == record) return true;
    return false;
  }

  // Among the fields of the parent's record named like this node, the one of
  // exactly this node's type. No field of that name: logged, and tried again
  // at the next set; a field of that name but another type: silently unbound.
  void Bind() {
    void* record = _Parent->HeldRecord();
    const FieldInfo* field = record ? _Parent->_Value.Type->ChildRecord().FindField(_NS) : nullptr;
    if (!field) {
      LogError("NDPEntryObject: " + std::string(Key()) + " names no field of " + NameOf(_Parent->_Value.Type) +
               "; the value is kept in the pool only");
      return;
    }
    if (PoolTypeOf(*field) != _Value.Type) return;
    _ObjectToReflect = record;
    _Field = field;
  }

  void WriteField() {
    const ValueType* type = _Value.Type;
    if (IsRecordType(type)) {
      _Field->SetRecord(_ObjectToReflect,
                        RecordPtr(std::get<std::shared_ptr<void>>(_Value.Data), &type->ChildRecord()));
    } else if (type == IntType()) {
      *_Field->Get<std::int32_t>(_ObjectToReflect) = std::get<std::int32_t>(_Value.Data);
    } else if (type == FloatType()) {
      *_Field->Get<float>(_ObjectToReflect) = std::get<float>(_Value.Data);
    } else if (type == StringType()) {
      const auto& text = std::get<std::optional<std::string>>(_Value.Data);
      if (auto* nullable = _Field->Get<std::optional<std::string>>(_ObjectToReflect)) {
        *nullable = text;
      } else if (auto* plain = _Field->Get<std::string>(_ObjectToReflect)) {
        *plain = text.value_or(std::string());
      }
    }
  }

  void CreateReferenceChild(void* record, const FieldInfo& field, std::vector<std::string>& signals) {
    const ValueType* type = PoolTypeOf(field);
    if (!type) {
      LogError(std::string(kTypeNotSupported) + field.Value().TypeName());
      return;
    }
    if (Child(field.Name())) return;  // a value kept there earlier stays
    if (type == IntType()) {
      AddChild(field.Name(), std::make_unique<NDPEntryInt>(field.Name(), this, _Manager, record, field));
    } else if (type == FloatType()) {
      AddChild(field.Name(), std::make_unique<NDPEntryFloat>(field.Name(), this, _Manager, record, field));
    } else if (type == StringType()) {
      AddChild(field.Name(), std::make_unique<NDPEntryString>(field.Name(), this, _Manager, record, field));
    } else {
      auto* child = AddChild(field.Name())->AsObject();
      child->ForceSet(NDPValue{type, field.GetRecord(record).Shared()}, signals);
    }
  }

  NDPValue _Value;  // DataType and Data
  void* _ObjectToReflect = nullptr;
  const FieldInfo* _Field = nullptr;
  // The first bytes of a segment, zero-padded: one compare rules out nearly
  // every other child.
  static std::uint64_t Prefix(std::string_view segment) {
    std::uint64_t prefix = 0;
    std::memcpy(&prefix, segment.data(), std::min(segment.size(), sizeof(prefix)));
    return prefix;
  }
  struct ChildSlot {
    std::uint64_t Prefix;
    std::uint32_t Size;
    INamedDataPoolEntry* Node;
  };

  // Children in creation order, and beside them what the lookup compares.
  // Records have a few dozen fields at most, so a scan beats hashing.
  std::vector<std::unique_ptr<INamedDataPoolEntry>> _Children;
  std::vector<ChildSlot> _ChildIndex;
};

inline NDPEntryObject* INamedDataPoolEntry::AsObject() {
  return _IsObject ? static_cast<NDPEntryObject*>(this) : nullptr;
}
inline NDPEntryLeaf* INamedDataPoolEntry::AsLeaf() { return _IsObject ? nullptr : static_cast<NDPEntryLeaf*>(this); }

INamedDataPoolEntry::INamedDataPoolEntry(std::string_view ns, NDPEntryObject* parent, NamedDataPoolDefaultImpl* manager,
                                         bool isObject)
    : _NS(ns), _Manager(manager), _Parent(parent), _IsObject(isObject) {
  if (parent) {
    _FullNS.reserve(parent->FullNS().size() + 1 + ns.size());
    _FullNS += parent->FullNS();
    _FullNS += '.';
    _FullNS += ns;
  } else {
    _FullNS = kRootName;
  }
}

namespace {

enum class WalkEnd { Target, PastLeaf, Missing };

// Follows the key from the root without creating anything. On PastLeaf `node`
// is the leaf, on Missing the node lacking `missing`.
WalkEnd Walk(NDPEntryObject& root, std::string_view key, INamedDataPoolEntry*& node, std::string_view& missing) {
  node = &root;
  KeyCursor cursor(key);
  std::string_view segment;
  while (cursor.Next(segment)) {
    NDPEntryObject* object = node->AsObject();
    if (!object) return WalkEnd::PastLeaf;
    INamedDataPoolEntry* child = object->Child(segment);
    if (!child) {
      missing = segment;
      return WalkEnd::Missing;
    }
    node = child;
  }
  return WalkEnd::Target;
}

}  // namespace

NamedDataPoolDefaultImpl::NamedDataPoolDefaultImpl(ISerializer* serializer, ITextFileService* textFiles,
                                                   ICompressor* compressor, IIHierarchicalSignalService* nsSvc,
                                                   ILogger* logger)
    : _Serializer(serializer),
      _TextFileService(textFiles),
      _Compressor(compressor),
      _DataPool(std::make_unique<NDPEntryObject>("", nullptr, this)),
      _NSSvc(nsSvc),
      _Logger(logger) {}

NamedDataPoolDefaultImpl::~NamedDataPoolDefaultImpl() = default;

void NamedDataPoolDefaultImpl::LogError(const std::string& msg) const {
  if (_Logger) _Logger->LogError(msg);
}

void NamedDataPoolDefaultImpl::SetValue(NDPValue value, std::string_view key) {
  if (!value.Type) {
    LogError("NamedDataPoolDefaultImpl: a value without a type cannot be stored at " + std::string(key));
    return;
  }
  INamedDataPoolEntry* node = _DataPool.get();
  KeyCursor cursor(key);
  std::string_view segment;
  while (cursor.Next(segment)) {
    NDPEntryObject* object = node->AsObject();
    if (!object) return;  // the key runs past a leaf: nothing to write
    node = object->AddChild(segment);
  }

  // Copies: a listener may remove the node that signalled.
  std::vector<std::string> signals;
  if (NDPEntryObject* object = node->AsObject()) {
    object->ForceSet(std::move(value), signals);
  } else if (NDPEntryLeaf* leaf = node->AsLeaf(); leaf->Write(value)) {
    signals = leaf->Signals();
  }
  for (const std::string& signal : signals) _NSSvc->Dispatch(signal);
}

NDPValue NamedDataPoolDefaultImpl::GetValue(const ValueType* type, std::string_view key) {
  INamedDataPoolEntry* node;
  std::string_view missing;
  switch (Walk(*_DataPool, key, node, missing)) {
    case WalkEnd::Missing:
      LogError(std::string(kPathNotFound) + std::string(missing));
      return {};
    case WalkEnd::PastLeaf:
      return {};
    case WalkEnd::Target:
      break;
  }
  if (NDPEntryLeaf* leaf = node->AsLeaf()) return leaf->Read(type);
  const NDPValue& value = node->AsObject()->Value();
  // Records match their own type only: the tables know no base types.
  if (!value.Type || (type && type != value.Type)) return {};
  return value;
}

bool NamedDataPoolDefaultImpl::Exists(std::string_view key) {
  INamedDataPoolEntry* node;
  std::string_view missing;
  return Walk(*_DataPool, key, node, missing) == WalkEnd::Target;
}

const ValueType* NamedDataPoolDefaultImpl::GetType(std::string_view key) {
  INamedDataPoolEntry* node;
  std::string_view missing;
  // A leaf answers its type also when the key runs past it.
  return Walk(*_DataPool, key, node, missing) == WalkEnd::Missing ? nullptr : node->GetType();
}

std::string NamedDataPoolDefaultImpl::ToString() const {
  if (!_Serializer) return {};
  ISerializer& serializer = *_Serializer;
  std::string out;

  auto writeValue = [&](const NDPValue& value) {
    if (auto* i = std::get_if<std::int32_t>(&value.Data)) {
      out += serializer.SerializeValue(ValueTypeOf<std::int32_t>(), i);
    } else if (auto* f = std::get_if<float>(&value.Data)) {
      out += serializer.SerializeValue(ValueTypeOf<float>(), f);
    } else if (auto* s = std::get_if<std::optional<std::string>>(&value.Data)) {
      out += serializer.SerializeValue(ValueTypeOf<std::optional<std::string>>(), s);
    } else if (auto* r = std::get_if<std::shared_ptr<void>>(&value.Data); r && *r) {
      out += "{}";  // a record whose fields have no keys
    } else {
      out += "null";
    }
  };

  auto writeNode = [&](INamedDataPoolEntry& node, auto& self) -> void {
    if (NDPEntryLeaf* leaf = node.AsLeaf()) {
      writeValue(leaf->Read(nullptr));
      return;
    }
    NDPEntryObject& object = *node.AsObject();
    if (object.Children().empty()) {
      if (object.GetType()) {
        writeValue(object.Value());
      } else {
        out += "{}";
      }
      return;
    }
    out += '{';
    bool first = true;
    for (const auto& child : object.Children()) {
      if (!first) out += ',';
      first = false;
      const std::string& segment = child->NS();
      out += serializer.SerializeValue(ValueTypeOf<std::string>(), &segment);
      out += ':';
      self(*child, self);
    }
    out += '}';
  };

  writeNode(*_DataPool, writeNode);
  return out;
}
