/*
 * Supplies the run-time side of the field tables: names for messages, lookup by name or value, and
 * access to nested records. Lookups are linear scans that return pointers into the table's own
 * vectors, or nullptr for no match. Nested records go through the function pointers of the field's
 * ValueType, so this code moves them without knowing their C++ types.
 */
#include "framework/record.h"

#include <algorithm>

std::string_view FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Int32: return "Int32";
    case FieldKind::Int64: return "Int64";
    case FieldKind::UInt32: return "UInt32";
    case FieldKind::UInt64: return "UInt64";
    case FieldKind::Float: return "Float";
    case FieldKind::Double: return "Double";
    case FieldKind::Bool: return "Bool";
    case FieldKind::String: return "String";
    case FieldKind::Enum: return "Enum";
    case FieldKind::List: return "List";
    case FieldKind::Map: return "Map";
    case FieldKind::Record: return "Record";
  }
  return "Unknown";
}

const EnumValue* EnumType::FindName(std::string_view name) const {
  for (const EnumValue& value : _Values)
    if (value.Name == name) return &value;
  return nullptr;
}

const EnumValue* EnumType::FindValue(std::int64_t value) const {
  for (const EnumValue& candidate : _Values)
    if (candidate.Value == value) return &candidate;
  return nullptr;
}

// Recurses through Element until it meets a kind without one: a vector of string maps of int32
// gives "list<map<string,int32>>".
std::string ValueType::TypeName() const {
  switch (Kind) {
    case FieldKind::Int32: return "int32";
    case FieldKind::Int64: return "int64";
    case FieldKind::UInt32: return "uint32";
    case FieldKind::UInt64: return "uint64";
    case FieldKind::Float: return "float";
    case FieldKind::Double: return "double";
    case FieldKind::Bool: return "bool";
    case FieldKind::String: return "string";
    case FieldKind::Enum: return std::string(Enum->FullName());
    case FieldKind::List: return "list<" + Element->TypeName() + ">";
    case FieldKind::Map: return "map<string," + Element->TypeName() + ">";
    // The name comes without building the nested table, so a record may
    // (indirectly) hold a list of its own type.
    case FieldKind::Record: return std::string(RecordNameFn());
  }
  return "unknown";
}

FieldInfo::FieldInfo(std::string_view name, FieldAccess access, std::size_t offset, const ValueType* value)
    : _Name(name), _Access(access), _Offset(offset), _Value(value) {
  std::string key = ",\"";
  for (char c : name) {
    // Field names are identifiers; a hand-written table could still pass a
    // quote or backslash, which must not break the text.
    if (c == '"' || c == '\\') key += '\\';
    key += c;
  }
  key += "\":";
  _JsonKeyLength = key.size();
  // Rounds up to whole 16-byte blocks: "Gems" makes an 8-byte key in 16 bytes, a 13-letter name a
  // 17-byte key in 32. The length is taken before this, so the padding stays out of JsonKey().
  _JsonKey.assign((key.size() + 15) / 16 * 16, '\0');
  std::copy(key.begin(), key.end(), _JsonKey.begin());
}

RecordPtr FieldInfo::GetRecord(const void* record) const {
  if (Kind() != FieldKind::Record) return {};
  return RecordPtr(_Value->RecordSlot.Share(Address(record)), &_Value->ChildRecord());
}

bool FieldInfo::SetRecord(void* record, const RecordPtr& child) const {
  if (Kind() != FieldKind::Record) return false;
  // Assign casts without a check, so this comparison is what keeps an object of another type out
  // of the slot. An empty child passes whatever its type.
  if (child && child.Type() != &_Value->ChildRecord()) return false;
  _Value->RecordSlot.Assign(Address(record), child.Shared());
  return true;
}

namespace {

// Member names are short: a plain loop beats a library call here.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

const FieldInfo* RecordType::FindField(std::string_view name) const {
  for (const FieldInfo& field : _Fields)
    if (field.Name() == name) return &field;
  return nullptr;
}

const FieldInfo* RecordType::FindField(std::string_view name, std::size_t& hint) const {
  // With fields A, B, C and hint 0, finding A leaves 1. Asking for C then misses at B, and the
  // scan finds it and leaves 3, which is past the end, so the next call goes straight to the scan.
  if (hint < _Fields.size() && SameName(_Fields[hint].Name(), name)) return &_Fields[hint++];
  for (std::size_t i = 0; i < _Fields.size(); ++i) {
    if (SameName(_Fields[i].Name(), name)) {
      hint = i + 1;
      return &_Fields[i];
    }
  }
  // The hint stays as it was, so an unknown name between two known ones does not spoil the next
  // direct match.
  return nullptr;
}
