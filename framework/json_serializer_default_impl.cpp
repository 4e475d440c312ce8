/*
 * Turns values described by ValueType tables into JSON text and back. Writing runs from
 * JsonTextCodec through JsonWriter into a TextBuffer, while SeenRecords notes where each record
 * ended, so that a record met again becomes a "$ref" and its first text gains an "$id" afterwards.
 * Reading is one pass of JsonReader's cursor that stores straight into the target and throws
 * ReadError at the first problem. The two public methods at the end catch what is thrown, log it
 * and answer with "" or false. The codec keeps its record table and scratch string between calls,
 * so one serializer must not run two calls at the same time.
 */
#include "framework/json_serializer_default_impl.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/i_logger.h"

namespace {

// ---------------------------------------------------------------------------
// Writing

// The text being written: a std::string used as a raw buffer, so that
// appending is a bounds test and a copy.
class TextBuffer {
 public:
  // `text` must outlive the buffer and must not be touched by others until Finish, because _Data
  // points into it and its length is the capacity, not the written size.
  TextBuffer(std::string& text, std::size_t expected) : _Text(text) { Grow(expected); }

  void operator+=(char c) {
    if (_Size == _Capacity) Grow(1);
    _Data[_Size++] = c;
  }
  // The source must not lie inside the buffer itself: Grow may move the storage before the copy is
  // made.
  void append(const char* text, std::size_t length) {
    if (_Size + length > _Capacity) Grow(length);
    std::memcpy(_Data + _Size, text, length);
    _Size += length;
  }
  void append(const char* begin, const char* end) { append(begin, static_cast<std::size_t>(end - begin)); }
  void append(std::string_view text) { append(text.data(), text.size()); }
  void operator+=(std::string_view text) { append(text.data(), text.size()); }

  // Room for `length` bytes at the end; CommitTo says how many were used.
  char* Claim(std::size_t length) {
    // The pointer handed out is valid until the next call that may grow the buffer. CommitTo takes
    // an end pointer into that same block.
    if (_Size + length > _Capacity) Grow(length);
    return _Data + _Size;
  }
  void CommitTo(const char* end) { _Size = static_cast<std::size_t>(end - _Data); }

  // `text` must be readable up to the next multiple of 16 bytes.
  void AppendPadded(std::string_view text) {
    // Whole blocks of a constant 16 bytes spare a variable-length copy. A text of 20 bytes takes 2
    // blocks: 32 bytes are claimed and copied, but _Size rises by 20, so the 12 surplus bytes are
    // overwritten by what follows or cut off by Finish.
    const std::size_t blocks = (text.size() + 15) / 16;
    char* to = Claim(blocks * 16);
    for (std::size_t i = 0; i < blocks; ++i) std::memcpy(to + i * 16, text.data() + i * 16, 16);
    _Size += text.size();
  }

  std::size_t size() const { return _Size; }
  // Opens a gap at `at` (at most _Size) by moving the tail back. The regions overlap, hence
  // memmove. Offsets at or behind `at` that a caller has kept become stale; WriteReference
  // corrects them with SeenRecords::Shift.
  void insert(std::size_t at, std::string_view text) {
    if (_Size + text.size() > _Capacity) Grow(text.size());
    std::memmove(_Data + at + text.size(), _Data + at, _Size - at);
    std::memcpy(_Data + at, text.data(), text.size());
    _Size += text.size();
  }
  // Cuts the string to what was written.
  void Finish() { _Text.resize(_Size); }

 private:
  // At least doubles, so that many small appends cost few reallocations: with 60 of 64 bytes used,
  // 10 more give max(70, 128) = 128. _Data has to be fetched again since resize may move the
  // string.
  void Grow(std::size_t more) {
    _Capacity = std::max(_Size + more, _Capacity * 2);
    _Text.resize(_Capacity);
    _Data = _Text.data();
  }

  std::string& _Text;
  char* _Data = nullptr;
  std::size_t _Size = 0;
  std::size_t _Capacity = 0;
};

// Escape class of each byte: 0 copied as is, 'u' a \u escape of the UTF-8
// character it starts, else the letter after the backslash.
constexpr auto kEscapes = [] {
  // Entries not set below stay 0, so control characters without a letter here, such as 0x01, go
  // out raw; ReadString takes them back raw. It also knows the \a and \0 forms, which strict JSON
  // parsers do not.
  std::array<char, 256> table{};
  table['"'] = '"';
  table['\\'] = '\\';
  table['\a'] = 'a';
  table['\b'] = 'b';
  table['\f'] = 'f';
  table['\n'] = 'n';
  table['\r'] = 'r';
  table['\t'] = 't';
  table[0] = '0';
  for (int c = 128; c < 256; ++c) table[c] = 'u';
  return table;
}();

constexpr char kHex[] = "0123456789abcdef";

void AppendUnicodeEscape(TextBuffer& out, std::uint32_t unit) {
  char text[6] = {'\\', 'u', kHex[(unit >> 12) & 0xF], kHex[(unit >> 8) & 0xF], kHex[(unit >> 4) & 0xF],
                  kHex[unit & 0xF]};
  out.append(text, 6);
}

// Decodes the UTF-8 character at s[i] (a byte >= 0x80). Gives its code point
// and length, or U+FFFD and 1 for a byte that does not start a valid one.
std::pair<std::uint32_t, std::size_t> DecodeUtf8(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  std::size_t length;
  std::uint32_t cp;
  std::uint32_t min;
  // The lead byte fixes the length and the smallest code point that length may encode. 0xC0 and
  // 0xC1 are left out because they could only start overlong forms, and bytes from 0xF5 on because
  // they would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    return {0xFFFD, 1};
  }
  if (i + length > s.size()) return {0xFFFD, 1};
  // Each continuation byte adds six bits. E2 82 AC starts with 0x2, becomes 0x82 and then 0x20AC,
  // the euro sign.
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = byte(i + k);
    if ((next & 0xC0) != 0x80) return {0xFFFD, 1};
    cp = (cp << 6) | (next & 0x3F);
  }
  // Refuses overlong forms (E0 80 80 decodes to 0, below the minimum 0x800), values past the
  // Unicode range and encoded surrogates, which are no characters of their own.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0xFFFD, 1};
  return {cp, length};
}

void AppendJsonString(TextBuffer& out, std::string_view s) {
  out += '"';
  std::size_t runStart = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    const char kind = kEscapes[static_cast<unsigned char>(s[i])];
    if (kind == 0) {
      ++i;
      continue;
    }
    out.append(s.data() + runStart, i - runStart);
    if (kind == 'u') {
      auto [cp, length] = DecodeUtf8(s, i);
      if (cp >= 0x10000) {
        // Characters beyond 16 bits need a surrogate pair. U+1F600 less 0x10000 is 0xF600; its
        // upper part 0x3D gives d83d, its low ten bits 0x200 give de00.
        cp -= 0x10000;
        AppendUnicodeEscape(out, 0xD800 + (cp >> 10));
        AppendUnicodeEscape(out, 0xDC00 + (cp & 0x3FF));
      } else {
        AppendUnicodeEscape(out, cp);
      }
      i += length;
    } else {
      const char text[2] = {'\\', kind};
      out.append(text, 2);
      ++i;
    }
    runStart = i;
  }
  out.append(s.data() + runStart, s.size() - runStart);
  out += '"';
}

template <class Int>
void AppendInteger(TextBuffer& out, Int value) {
  // 24 bytes are enough for 64-bit integers, whose longest decimal text has 20 characters
  // including the sign, so the result of to_chars needs no error check.
  char* at = out.Claim(24);
  out.CommitTo(std::to_chars(at, at + 24, value).ptr);
}

// `text` is what std::to_chars gave for a finite value; makes the exponent
// upper-case and sees to it that the number holds a '.'.
void AppendFloatingText(TextBuffer& out, char* text, char* end) {
  char* exponent = nullptr;
  bool hasPoint = false;
  for (char* c = text; c != end; ++c) {
    if (*c == 'e') {
      *c = 'E';
      exponent = c;
    } else if (*c == '.') {
      hasPoint = true;
    }
  }
  if (hasPoint) {
    out.append(text, end);
  } else if (exponent) {
    out.append(text, exponent);
    out += ".0";
    out.append(exponent, end);
  } else {
    out.append(text, end);
    out += ".0";
  }
}

// Writes the words that ReadNumber accepts, in place of the "nan" and "inf" of to_chars. Returns
// false, with nothing written, for a finite value.
bool AppendNonFinite(TextBuffer& out, double value) {
  if (std::isnan(value)) {
    out += "NaN";
  } else if (std::isinf(value)) {
    out += value > 0 ? "Infinity" : "-Infinity";
  } else {
    return false;
  }
  return true;
}

// Widened to double and written with up to 15 significant digits, more than the 9 a float needs to
// come back exactly. The digits are those of the widened value: 0.1f gives 0.100000001490116.
void AppendFloat(TextBuffer& out, float value) {
  const double wide = value;
  if (AppendNonFinite(out, wide)) return;
  char text[48];
  auto result = std::to_chars(text, text + sizeof text, wide, std::chars_format::general, 15);
  AppendFloatingText(out, text, result.ptr);
}

void AppendDouble(TextBuffer& out, double value) {
  if (AppendNonFinite(out, value)) return;
  char text[48];
  // Without a precision, to_chars gives the shortest text that reads back as the same double, so
  // 0.1 stays 0.1.
  auto result = std::to_chars(text, text + sizeof text, value);
  AppendFloatingText(out, text, result.ptr);
}

// Aborts a write from any nesting depth. It does not derive from std::exception, so SerializeValue
// needs a catch clause of its own for it.
struct WriteError {
  std::string Message;
};

// Records seen during one write, by address: their number, and where their
// first occurrence ends so that "$id" can be added once a second one turns up.
class SeenRecords {
 public:
  struct Entry {
    const void* Key = nullptr;
    std::uint32_t Number = 0;
    bool Open = false;   // still being written
    bool HasId = false;  // "$id" already in the text
    bool Empty = false;  // written without members
    std::size_t End = 0;  // offset of the closing '}'
  };

  void Clear() {
    // Keeps the slots allocated for the next write and resets just their content. Stale entries
    // would be harmful: a new object at an old address would be taken for one already written.
    if (_Count == 0) return;
    for (Entry& entry : _Slots) entry = Entry{};
    _Count = 0;
  }

  Entry* Find(const void* key) {
    if (_Slots.empty()) return nullptr;
    for (std::size_t i = Hash(key);; i = (i + 1) & Mask()) {
      Entry& entry = _Slots[i];
      if (entry.Key == key) return &entry;
      if (entry.Key == nullptr) return nullptr;
    }
  }

  // `key` must not be present yet. The reference is valid until the next Add.
  Entry& Add(const void* key) {
    // Checked before inserting, so the table is never more than half full: 64 slots hold 32
    // records, and the 33rd (33 * 2 = 66 > 64) doubles them. The same test makes the first
    // allocation when there are no slots yet.
    if ((_Count + 1) * 2 > _Slots.size()) Grow();
    ++_Count;
    for (std::size_t i = Hash(key);; i = (i + 1) & Mask()) {
      if (_Slots[i].Key == nullptr) {
        _Slots[i].Key = key;
        return _Slots[i];
      }
    }
  }

  // A text of `length` bytes was inserted at `offset`: move the closing
  // positions behind it.
  void Shift(std::size_t offset, std::size_t length) {
    // Open entries are passed over because their End is not known yet; it is set after the
    // insertion and then needs no correction. The comparison includes equality so that the record
    // whose "$id" was just inserted moves along and its End points at its '}' again.
    for (Entry& entry : _Slots)
      if (entry.Key != nullptr && !entry.Open && entry.End >= offset) entry.End += length;
  }

 private:
  std::size_t Mask() const { return _Slots.size() - 1; }
  std::size_t Hash(const void* key) const {
    // The low four bits are dropped since aligned addresses share them; the multiplication then
    // spreads the rest, and the shift picks higher product bits before masking.
    auto bits = reinterpret_cast<std::uintptr_t>(key);
    return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & Mask();
  }
  void Grow() {
    std::vector<Entry> old = std::move(_Slots);
    // The size starts at 64 and doubles, so it remains a power of two. Entries have to be placed
    // anew because the mask, and with it their home slot, changes; this is what invalidates
    // references returned by Add.
    _Slots.assign(old.empty() ? 64 : old.size() * 2, Entry{});
    for (const Entry& entry : old) {
      if (entry.Key == nullptr) continue;
      std::size_t i = Hash(entry.Key);
      while (_Slots[i].Key != nullptr) i = (i + 1) & Mask();
      _Slots[i] = entry;
    }
  }

  std::vector<Entry> _Slots;
  std::size_t _Count = 0;
};

// Serves a single write: _NextNumber starts at 0 and `seen` must be empty at the start. `out` has
// to be the buffer that the End offsets in `seen` refer to.
class JsonWriter {
 public:
  JsonWriter(TextBuffer& out, SeenRecords& seen) : _Out(out), _Seen(seen) {}

  // `value` must point at an object of exactly the C++ type that `type` describes; the casts
  // cannot check it. Containers and records come back here for their content.
  void WriteValue(const ValueType& type, const void* value) {
    switch (type.Kind) {
      case FieldKind::Int32: AppendInteger(_Out, *static_cast<const std::int32_t*>(value)); return;
      case FieldKind::Int64: AppendInteger(_Out, *static_cast<const std::int64_t*>(value)); return;
      case FieldKind::UInt32: AppendInteger(_Out, *static_cast<const std::uint32_t*>(value)); return;
      case FieldKind::UInt64: AppendInteger(_Out, *static_cast<const std::uint64_t*>(value)); return;
      case FieldKind::Float: AppendFloat(_Out, *static_cast<const float*>(value)); return;
      case FieldKind::Double: AppendDouble(_Out, *static_cast<const double*>(value)); return;
      case FieldKind::Bool: _Out += *static_cast<const bool*>(value) ? "true" : "false"; return;
      case FieldKind::String:
        if (type.Nullable) {
          const auto& text = *static_cast<const std::optional<std::string>*>(value);
          if (text) {
            AppendJsonString(_Out, *text);
          } else {
            _Out += "null";
          }
        } else {
          AppendJsonString(_Out, *static_cast<const std::string*>(value));
        }
        return;
      case FieldKind::Enum: {
        // An enum number without a name, such as a combination of flags, is written as a plain
        // integer, which ReadEnum accepts as well as the names.
        const std::int64_t number = type.Enum->Load(value);
        if (const EnumValue* named = type.Enum->FindValue(number)) {
          AppendJsonString(_Out, named->Name);
        } else {
          AppendInteger(_Out, number);
        }
        return;
      }
      case FieldKind::List: WriteList(type, value); return;
      case FieldKind::Map: WriteMap(type, value); return;
      case FieldKind::Record: WriteRecordSlot(type, value); return;
    }
  }

 private:
  void WriteList(const ValueType& type, const void* list) {
    // An absent list is null and, like every absent value, takes no number.
    if (type.List.IsAbsent(list)) {
      _Out += "null";
      return;
    }
    // Counted before the elements are written, so the list's number comes ahead of theirs. A
    // record numbered 0 whose first member is a list gives that list 1 and the first record in it
    // 2. An empty list counts too.
    ++_NextNumber;
    const ValueType& element = *type.Element;
    const std::size_t count = type.List.Size(list);
    const char* data = static_cast<const char*>(type.List.Data(list));
    _Out += '[';
    for (std::size_t i = 0; i < count; ++i) {
      if (i != 0) _Out += ',';
      // Elements are reached by stepping Element.Size bytes, so the list must store them
      // contiguously.
      WriteValue(element, data + i * element.Size);
    }
    _Out += ']';
  }

  // Only records and lists are numbered: a map takes no number, so records
  // after it keep the numbers a reader of the text counts.
  void WriteMap(const ValueType& type, const void* map) {
    // The callback passed to ForEach is a lambda without captures, so what it needs travels
    // through the void pointer. The context lives on this stack frame, which is enough because it
    // is used only during the ForEach call.
    struct Context {
      JsonWriter* Writer;
      const ValueType* Element;
      bool First;
    } context{this, type.Element, true};
    _Out += '{';
    type.Map.ForEach(map, &context, [](void* c, const std::string& key, const void* value) {
      auto& ctx = *static_cast<Context*>(c);
      if (!ctx.First) ctx.Writer->_Out += ',';
      ctx.First = false;
      AppendJsonString(ctx.Writer->_Out, key);
      ctx.Writer->_Out += ':';
      ctx.Writer->WriteValue(*ctx.Element, value);
    });
    _Out += '}';
  }

  void WriteRecordSlot(const ValueType& type, const void* slot) {
    // Identity is the object's address: two slots sharing one object lead to a single full text
    // and a reference, while equal but separate objects are both written out.
    const void* object = type.RecordSlot.Get(slot);
    if (object == nullptr) {
      _Out += "null";
      return;
    }
    if (SeenRecords::Entry* seen = _Seen.Find(object)) {
      WriteReference(type, *seen);
      return;
    }
    // Entered before the members are written, so that a member leading back to this object finds
    // an open entry instead of recursing without end. The reference must not be used once members
    // are being written, since nested records may make the table grow.
    SeenRecords::Entry& entry = _Seen.Add(object);
    entry.Number = _NextNumber++;
    entry.Open = true;

    _Out += '{';
    bool first = true;
    for (const FieldInfo& field : type.ChildRecord().Fields()) {
      if (!field.IsPublic()) continue;
      if (first) {
        // JsonKey starts with the separating comma, which the first member must not have. The
        // shortened view no longer qualifies for AppendPadded: of a 16-byte key 15 bytes are left,
        // and copying a block of 16 from its second byte would read one byte past the padding.
        std::string_view key = field.JsonKey();
        key.remove_prefix(1);
        _Out.append(key);
        first = false;
      } else {
        _Out.AppendPadded(field.JsonKey());
      }
      WriteValue(field.Value(), field.Address(object));
    }
    SeenRecords::Entry& done = *_Seen.Find(object);  // the table may have grown meanwhile
    done.Open = false;
    done.Empty = first;
    // Taken before the '}' is appended, so End is the place where another member can still be
    // inserted.
    done.End = _Out.size();
    _Out += '}';
  }

  // Called for the second and later occurrences. The first of these calls goes back and adds the
  // "$id" to the record's text, so records that occur once carry no id. The "$ref" lands behind
  // the closed record, and a reader working front to back thus meets the id first.
  void WriteReference(const ValueType& type, SeenRecords::Entry& seen) {
    // An open record is an ancestor of this slot. Its end is not known yet, so no "$id" could be
    // placed, and the whole write is given up.
    if (seen.Open) {
      throw WriteError{"The record " + std::string(type.ChildRecord().FullName()) +
                       " contains itself; such a tree cannot be written"};
    }
    char number[12];
    const auto numberEnd = std::to_chars(number, number + sizeof number, seen.Number).ptr;
    if (!seen.HasId) {
      char id[24];
      char* idEnd = id;
      // The id becomes the last member, hence the leading comma unless the record has no members.
      // The parts fit in 24 bytes: 8 for the head, up to 10 digits and a closing quote.
      const std::string_view head = seen.Empty ? "\"$id\":\"" : ",\"$id\":\"";
      idEnd = std::copy(head.begin(), head.end(), idEnd);
      idEnd = std::copy(number, numberEnd, idEnd);
      *idEnd++ = '"';
      const std::size_t idLength = static_cast<std::size_t>(idEnd - id);
      // Copied because Shift changes seen.End. For {"A":1} it is 6; the ten bytes of ,"$id":"0" go
      // in there and End becomes 16, the new position of the '}'.
      const std::size_t at = seen.End;
      seen.HasId = true;
      _Out.insert(at, std::string_view(id, idLength));
      _Seen.Shift(at, idLength);
    }
    _Out += "{\"$ref\":\"";
    _Out.append(number, numberEnd);
    _Out += "\"}";
  }

  TextBuffer& _Out;
  SeenRecords& _Seen;
  std::uint32_t _NextNumber = 0;
};

// ---------------------------------------------------------------------------
// Reading

struct ReadError {
  bool Syntax;  // not JSON at all, as opposed to JSON that does not fit the type
  std::string Message;
};

// Why values nest no deeper: the reader is recursive; this keeps a hostile or
// broken file from overflowing the stack.
constexpr int kMaxDepth = 256;

// Recursive descent over one text; after an error the object is to be dropped, as _Depth and _Pos
// are not restored. The type-driven Read methods expect _Pos on the first byte of the value, which
// ReadValue arranges by skipping space and refusing the end of the text.
class JsonReader {
 public:
  JsonReader(std::string_view text, std::string& scratch)
      : _Begin(text.data()), _Pos(text.data()), _End(text.data() + text.size()), _Scratch(scratch) {}

  // False for a text that is null at the top.
  bool ReadTop(const ValueType& type, void* value) {
    SkipByteOrderMark();
    SkipSpace();
    if (_Pos == _End) Fail(true, "The text is empty");
    // Null at the top is an answer, not an error: the target stays untouched and nothing is
    // thrown, but text after it is still refused.
    if (IsWordAt("null")) {
      _Pos += 4;
      ExpectEnd();
      return false;
    }
    ReadValue(type, value);
    ExpectEnd();
    return true;
  }

  // Only checks the syntax of the whole text.
  void Validate() {
    SkipByteOrderMark();
    SkipSpace();
    if (_Pos == _End) Fail(true, "The text is empty");
    SkipValue();
    ExpectEnd();
  }

 private:
  // Holds a share of the object, so a later "$ref" can hand it to another slot. Type is compared
  // by address to keep a reference from being assigned to a slot of a different record type.
  struct Registered {
    std::string Id;
    std::shared_ptr<void> Object;
    const RecordType* Type;
  };

  // The position is worked out from _Pos only now, which keeps the normal path free of line
  // counting. Callers that have read past the culprit set _Pos back first. Columns count bytes, so
  // a two-byte character advances them by 2.
  [[noreturn]] void Fail(bool syntax, std::string message) const {
    std::size_t line = 1;
    std::size_t column = 1;
    for (const char* c = _Begin; c < _Pos && c < _End; ++c) {
      if (*c == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    message += " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
    throw ReadError{syntax, std::move(message)};
  }
  [[noreturn]] void Unexpected() const {
    if (_Pos == _End) Fail(true, "Unexpected end of text");
    const unsigned char c = static_cast<unsigned char>(*_Pos);
    if (c >= 0x20 && c < 0x7F) Fail(true, std::string("Unexpected character '") + static_cast<char>(c) + "'");
    Fail(true, "Unexpected byte " + std::to_string(c));
  }

  void SkipByteOrderMark() {
    if (_End - _Pos >= 3 && std::memcmp(_Pos, "\xEF\xBB\xBF", 3) == 0) _Pos += 3;
  }

  void SkipSpace() {
    while (_Pos < _End) {
      const char c = *_Pos;
      if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
        ++_Pos;
      } else if (c == '/' && _Pos + 1 < _End && _Pos[1] == '/') {
        _Pos += 2;
        while (_Pos < _End && *_Pos != '\n') ++_Pos;
      } else if (c == '/' && _Pos + 1 < _End && _Pos[1] == '*') {
        const char* start = _Pos;
        _Pos += 2;
        while (_Pos + 1 < _End && !(_Pos[0] == '*' && _Pos[1] == '/')) ++_Pos;
        if (_Pos + 1 >= _End) {
          // Points the error at the start of the comment; the end of the text would say little.
          _Pos = start;
          Fail(true, "Unterminated comment");
        }
        _Pos += 2;
      } else {
        return;
      }
    }
  }

  void ExpectEnd() {
    SkipSpace();
    if (_Pos != _End) Fail(true, "Unexpected text after the value");
  }

  void Expect(char c) {
    SkipSpace();
    if (_Pos == _End || *_Pos != c) Unexpected();
    ++_Pos;
  }

  // Consumes nothing; callers advance _Pos themselves. The word must not run on into a letter,
  // digit or underscore, so "nullable" is not taken for null.
  bool IsWordAt(std::string_view word) const {
    if (_Pos == _End || *_Pos != word[0]) return false;
    if (static_cast<std::size_t>(_End - _Pos) < word.size() || std::memcmp(_Pos, word.data(), word.size()) != 0)
      return false;
    const char* after = _Pos + word.size();
    if (after == _End) return true;
    const char c = *after;
    return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_');
  }

  void Enter() {
    // Reported as a syntax error, which spares a second pass over the text. 256 nested containers
    // pass, the 257th fails. Skipped values count in the same way as read ones.
    if (++_Depth > kMaxDepth) Fail(true, "Values nest deeper than " + std::to_string(kMaxDepth) + " levels");
  }
  void Leave() { --_Depth; }

  // What the value at _Pos is, for messages; also rejects what is no value.
  std::string_view TokenName() {
    if (_Pos == _End) Unexpected();
    switch (*_Pos) {
      case '{': return "an object";
      case '[': return "an array";
      case '"': return "a string";
      case 't':
      case 'f':
        if (IsWordAt("true") || IsWordAt("false")) return "a boolean";
        break;
      case 'n':
        if (IsWordAt("null")) return "null";
        break;
      case 'N':
        if (IsWordAt("NaN")) return "a number";
        break;
      case 'I':
        if (IsWordAt("Infinity")) return "a number";
        break;
      default:
        if (*_Pos == '-' || (*_Pos >= '0' && *_Pos <= '9')) return "a number";
    }
    Unexpected();
  }

  [[noreturn]] void Mismatch(const ValueType& type) {
    // Asked for first because TokenName throws when there is no value at all: for "[1,]" the
    // message is then about the unexpected ']' and not about a type that does not fit.
    const std::string_view found = TokenName();
    Fail(false, "Cannot turn " + std::string(found) + " into " + type.TypeName());
  }

  // -- values --------------------------------------------------------------

  void ReadValue(const ValueType& type, void* value) {
    SkipSpace();
    if (_Pos == _End) Unexpected();
    switch (type.Kind) {
      case FieldKind::Int32: StoreInteger<std::int32_t>(type, value); return;
      case FieldKind::Int64: StoreInteger<std::int64_t>(type, value); return;
      case FieldKind::UInt32: StoreInteger<std::uint32_t>(type, value); return;
      case FieldKind::UInt64: StoreInteger<std::uint64_t>(type, value); return;
      case FieldKind::Float: *static_cast<float*>(value) = NarrowToFloat(ReadFloating(type)); return;
      case FieldKind::Double: *static_cast<double*>(value) = ReadFloating(type); return;
      case FieldKind::Bool:
        if (IsWordAt("true")) {
          _Pos += 4;
          *static_cast<bool*>(value) = true;
        } else if (IsWordAt("false")) {
          _Pos += 5;
          *static_cast<bool*>(value) = false;
        } else {
          Mismatch(type);
        }
        return;
      case FieldKind::String: ReadStringValue(type, value); return;
      case FieldKind::Enum: ReadEnum(type, value); return;
      case FieldKind::List: ReadList(type, value); return;
      case FieldKind::Map: ReadMap(type, value); return;
      case FieldKind::Record: ReadRecord(type, value); return;
    }
  }

  bool ReadNull() {
    if (!IsWordAt("null")) return false;
    _Pos += 4;
    return true;
  }

  // Integers keep their exact 64-bit value this way; going through double would round those beyond
  // 2^53.
  struct Number {
    enum class Kind { Signed, Unsigned, Floating } Is;
    std::int64_t Signed = 0;
    std::uint64_t Unsigned = 0;
    double Floating = 0;
  };

  bool IsDigit() const { return _Pos < _End && *_Pos >= '0' && *_Pos <= '9'; }
  void SkipDigits() {
    if (!IsDigit()) Unexpected();
    while (IsDigit()) ++_Pos;
  }

  // A number token, or one of the words NaN, Infinity, -Infinity. False
  // (nothing consumed) when the value is no number.
  bool ReadNumber(Number& number) {
    // Most numbers are short integers: read them at once.
    {
      // Works on a copy of the cursor, so giving up leaves _Pos at the start for the general path.
      // At most 18 digits are taken, since 999999999999999999 still fits in 64 signed bits; a 19th
      // digit makes integerEnds false.
      const char* c = _Pos;
      const bool negative = c < _End && *c == '-';
      if (negative) ++c;
      const char* digits = c;
      std::uint64_t value = 0;
      while (c < _End && *c >= '0' && *c <= '9' && c - digits < 18) value = value * 10 + static_cast<std::uint64_t>(*c++ - '0');
      const bool integerEnds = c == _End || (*c != '.' && *c != 'e' && *c != 'E' && (*c < '0' || *c > '9'));
      // "-0" is an integer like any other: a float field reads it as +0.
      if (c != digits && integerEnds) {
        _Pos = c;
        number.Is = Number::Kind::Signed;
        number.Signed = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
        return true;
      }
    }
    number.Is = Number::Kind::Floating;
    if (IsWordAt("NaN")) {
      _Pos += 3;
      number.Floating = std::numeric_limits<double>::quiet_NaN();
      return true;
    }
    if (IsWordAt("Infinity")) {
      _Pos += 8;
      number.Floating = std::numeric_limits<double>::infinity();
      return true;
    }
    // Dereferences without a bounds test: callers make sure that _Pos is not at the end.
    if (*_Pos != '-' && !IsDigit()) return false;
    const char* start = _Pos;
    if (*_Pos == '-') {
      ++_Pos;
      if (IsWordAt("Infinity")) {
        _Pos += 8;
        number.Floating = -std::numeric_limits<double>::infinity();
        return true;
      }
    }
    SkipDigits();
    bool floating = false;
    if (_Pos < _End && *_Pos == '.') {
      ++_Pos;
      SkipDigits();
      floating = true;
    }
    if (_Pos < _End && (*_Pos == 'e' || *_Pos == 'E')) {
      ++_Pos;
      if (_Pos < _End && (*_Pos == '+' || *_Pos == '-')) ++_Pos;
      SkipDigits();
      floating = true;
    }
    // Reached by integers of 19 digits or more. 9223372036854775808 is too large for the signed
    // type and becomes Unsigned; 18446744073709551616 fits neither and falls through to double, as
    // does a negative number below the signed minimum.
    if (!floating) {
      if (std::from_chars(start, _Pos, number.Signed).ec == std::errc()) {
        number.Is = Number::Kind::Signed;
        return true;
      }
      if (*start != '-' && std::from_chars(start, _Pos, number.Unsigned).ec == std::errc()) {
        number.Is = Number::Kind::Unsigned;
        return true;
      }
    }
    auto [end, ec] = std::from_chars(start, _Pos, number.Floating);
    // On this error from_chars leaves the target unmodified and does not tell whether the value
    // was too large or too small, so that is found out from the digits.
    if (ec == std::errc::result_out_of_range) number.Floating = OutOfRange(start, _Pos);
    return true;
  }

  // The value of a decimal text outside the double range: infinity or zero
  // with its sign, by the position of its first significant digit.
  static double OutOfRange(const char* start, const char* end) {
    const bool negative = *start == '-';
    const char* c = negative ? start + 1 : start;
    long long integerDigits = 0;  // significant digits before the point
    long long leadingZeros = 0;   // zeros after the point before the first significant digit
    bool seenPoint = false;
    bool significant = false;
    for (; c < end && *c != 'e' && *c != 'E'; ++c) {
      if (*c == '.') {
        seenPoint = true;
      } else if (!significant && *c == '0') {
        if (seenPoint) ++leadingZeros;
      } else {
        significant = true;
        if (!seenPoint) ++integerDigits;
      }
    }
    double result = 0.0;
    if (significant) {
      // The value is 0.d... times ten to this magnitude, d being the first significant digit.
      // "1e400" gives 1 + 400 = 401, hence infinity; "0.001e-400" gives -2 - 400 = -402, hence
      // zero.
      long long magnitude = integerDigits > 0 ? integerDigits : -leadingZeros;
      if (c < end) {
        ++c;
        const bool negativeExponent = *c == '-';
        if (*c == '+' || *c == '-') ++c;
        long long exponent = 0;
        // The cap keeps an absurdly long exponent from overflowing the accumulator; a million is
        // already far outside the double range.
        for (; c < end; ++c) exponent = std::min(exponent * 10 + (*c - '0'), 1000000LL);
        magnitude += negativeExponent ? -exponent : exponent;
      }
      if (magnitude > 0) result = std::numeric_limits<double>::infinity();
    }
    return negative ? -result : result;
  }

  template <class Int>
  void StoreInteger(const ValueType& type, void* value) {
    Number number;
    if (!ReadNumber(number)) Mismatch(type);
    std::optional<Int> converted;
    switch (number.Is) {
      case Number::Kind::Signed:
        if (std::in_range<Int>(number.Signed)) converted = static_cast<Int>(number.Signed);
        break;
      case Number::Kind::Unsigned:
        if (std::in_range<Int>(number.Unsigned)) converted = static_cast<Int>(number.Unsigned);
        break;
      case Number::Kind::Floating: {
        // Fractions are accepted and cut towards zero: 3.9 is stored as 3, and -0.5 as 0 even in
        // an unsigned field.
        const double truncated = std::trunc(number.Floating);
        // Bounds as doubles: the lowest value is exact, the upper one is
        // max + 1 (a power of two), so the comparison is exact too.
        const double low = static_cast<double>(std::numeric_limits<Int>::min());
        const double high = std::ldexp(1.0, std::numeric_limits<Int>::digits);
        // Checked before the cast because converting a double outside the target range is
        // undefined in C++. For a 32-bit signed field `high` is 2147483648 and excluded. NaN and
        // infinity fail here and are reported as out of range.
        if (std::isfinite(truncated) && truncated >= low && truncated < high) converted = static_cast<Int>(truncated);
        break;
      }
    }
    if (!converted) Fail(false, "The number is out of the range of " + type.TypeName());
    *static_cast<Int*>(value) = *converted;
  }

  // IEEE rounding of a double to float, spelled out: a finite value beyond
  // the float range is no valid conversion in C++.
  static float NarrowToFloat(double value) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // Half a unit in the last place above the largest float: nearer values round down to it.
    const double kRoundsToInfinity = kMax + std::ldexp(1.0, 103);
    // Infinity and NaN skip this branch and convert directly. A finite value just above the
    // largest float becomes that float, while 1e39 becomes infinity, with the sign put back in
    // either case.
    if (std::isfinite(value) && std::fabs(value) > kMax) {
      const float limit =
          std::fabs(value) < kRoundsToInfinity ? std::numeric_limits<float>::max() : std::numeric_limits<float>::infinity();
      return value < 0 ? -limit : limit;
    }
    return static_cast<float>(value);
  }

  double ReadFloating(const ValueType& type) {
    Number number;
    if (!ReadNumber(number)) Mismatch(type);
    switch (number.Is) {
      // Whole numbers are valid for floating fields too; beyond 2^53 this conversion may round.
      case Number::Kind::Signed: return static_cast<double>(number.Signed);
      case Number::Kind::Unsigned: return static_cast<double>(number.Unsigned);
      case Number::Kind::Floating: return number.Floating;
    }
    return 0;
  }

  void ReadStringValue(const ValueType& type, void* value) {
    if (type.Nullable) {
      auto& text = *static_cast<std::optional<std::string>*>(value);
      if (ReadNull()) {
        text.reset();
        return;
      }
      if (*_Pos != '"') Mismatch(type);
      // An existing string is cleared and not replaced, which keeps its allocation. The clearing
      // is needed because ReadString appends.
      if (text) {
        text->clear();
      } else {
        text.emplace();
      }
      ReadString(*text);
    } else {
      auto& text = *static_cast<std::string*>(value);
      text.clear();
      // A plain string cannot express absence, so null leaves it empty.
      if (ReadNull()) return;
      if (*_Pos != '"') Mismatch(type);
      ReadString(text);
    }
  }

  void ReadEnum(const ValueType& type, void* value) {
    const EnumType& enumType = *type.Enum;
    std::int64_t number = 0;
    if (*_Pos == '"') {
      _Scratch.clear();
      ReadString(_Scratch);
      // Views the scratch string, so nothing may be read into _Scratch until the loop is done.
      std::string_view names = _Scratch;
      for (;;) {
        const std::size_t comma = names.find(',');
        std::string_view name = names.substr(0, comma);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        const EnumValue* named = enumType.FindName(name);
        if (named == nullptr)
          Fail(false, "\"" + std::string(name) + "\" is no value of " + std::string(enumType.FullName()));
        // Names separated by commas are combined bit by bit: two names with the values 1 and 4
        // give 5. Spaces around a name are ignored.
        number |= named->Value;
        if (comma == std::string_view::npos) break;
        names.remove_prefix(comma + 1);
      }
    } else {
      Number read;
      if (!ReadNumber(read)) Mismatch(type);
      // Only integers within the signed 64-bit range are taken; "1.0" is refused. The number needs
      // no name, as Store decides whether it fits.
      if (read.Is == Number::Kind::Signed) {
        number = read.Signed;
      } else {
        Fail(false, "The number is no value of " + std::string(enumType.FullName()));
      }
    }
    if (!enumType.Store(value, number))
      Fail(false, "The number is out of the range of " + std::string(enumType.FullName()));
  }

  void ReadList(const ValueType& type, void* list) {
    if (ReadNull()) {
      type.List.SetAbsent(list);  // a plain std::vector is emptied
      return;
    }
    if (*_Pos != '[') Mismatch(type);
    type.List.Clear(list);
    Enter();
    ++_Pos;
    SkipSpace();
    if (_Pos < _End && *_Pos == ']') {
      ++_Pos;
      Leave();
      return;
    }
    for (;;) {
      // Append hands out the address of the new element, and that element is read completely
      // before the next Append, which may move the list's storage.
      ReadValue(*type.Element, type.List.Append(list));
      SkipSpace();
      if (_Pos < _End && *_Pos == ',') {
        ++_Pos;
        continue;
      }
      if (_Pos < _End && *_Pos == ']') {
        ++_Pos;
        break;
      }
      Unexpected();
    }
    Leave();
  }

  void ReadMap(const ValueType& type, void* map) {
    // Cleared before the null test, so null yields an empty map and old entries do not mix with
    // those read.
    type.Map.Clear(map);
    if (ReadNull()) return;
    if (*_Pos != '{') Mismatch(type);
    Enter();
    ++_Pos;
    SkipSpace();
    if (_Pos < _End && *_Pos == '}') {
      ++_Pos;
      Leave();
      return;
    }
    for (;;) {
      // The key may be a view of _Scratch, so Slot has to be finished with it before ReadValue,
      // which may overwrite that buffer.
      void* slot = type.Map.Slot(map, ReadKey());
      ReadValue(*type.Element, slot);
      if (!NextMember()) break;
    }
    Leave();
  }

  // After a member: true when another follows (',' consumed), false at '}'.
  bool NextMember() {
    SkipSpace();
    if (_Pos < _End && *_Pos == ',') {
      ++_Pos;
      return true;
    }
    if (_Pos < _End && *_Pos == '}') {
      ++_Pos;
      return false;
    }
    Unexpected();
  }

  // A member name and its ':'. The view lives until the next key or string
  // is read into the scratch buffer.
  std::string_view ReadKey() {
    SkipSpace();
    if (_Pos == _End || *_Pos != '"') Unexpected();
    ++_Pos;
    // A name without escapes is returned as a view of the input, with no copy.
    const char* start = _Pos;
    while (_Pos < _End && *_Pos != '"' && *_Pos != '\\') ++_Pos;
    std::string_view key;
    if (_Pos < _End && *_Pos == '"') {
      key = std::string_view(start, static_cast<std::size_t>(_Pos - start));
      ++_Pos;
    } else {
      // Reached by a backslash or a missing closing quote. Goes back to the opening quote so that
      // ReadString decodes the whole name or reports it as unterminated.
      _Pos = start - 1;
      _Scratch.clear();
      ReadString(_Scratch);
      key = _Scratch;
    }
    Expect(':');
    return key;
  }

  // The value of "$id" or "$ref": a string, or (leniently) an integer.
  std::string ReadId() {
    SkipSpace();
    if (_Pos < _End && *_Pos == '"') {
      std::string id;
      ReadString(id);
      return id;
    }
    const char* at = _Pos;
    Number number;
    if (_Pos == _End || !ReadNumber(number) || number.Is != Number::Kind::Signed) {
      _Pos = at;
      // Called for its side effect: text that is no value at all is thrown as a syntax error, and
      // just a real value of the wrong kind gets the message below.
      TokenName();
      Fail(false, "A reference id must be a string");
    }
    return std::to_string(number.Signed);
  }

  // Fills a slot in one of four ways: null resets it, {} creates an untouched new object, a sole
  // "$ref" member shares an object read earlier, and anything else creates an object and reads its
  // members. "$ref" has this meaning only as the first and sole member.
  void ReadRecord(const ValueType& type, void* slot) {
    if (ReadNull()) {
      type.RecordSlot.Reset(slot);
      return;
    }
    if (*_Pos != '{') Mismatch(type);
    Enter();
    ++_Pos;
    const RecordType& recordType = type.ChildRecord();
    SkipSpace();
    if (_Pos < _End && *_Pos == '}') {
      ++_Pos;
      type.RecordSlot.Create(slot);
      Leave();
      return;
    }
    std::string_view key = ReadKey();
    if (key == "$ref") {
      const char* idAt = _Pos;
      std::string id = ReadId();
      SkipSpace();
      if (_Pos < _End && *_Pos == '}') {
        ++_Pos;
        Resolve(type, slot, id, idAt);
        Leave();
        return;
      }
      // Not the only member: an ordinary object with an unknown member.
      if (!NextMember()) Unexpected();
      key = ReadKey();
    }
    // Created before the members are read: their addresses are inside it, and "$id" registers a
    // share of it. Members missing from the text keep the values the new object came with.
    void* object = type.RecordSlot.Create(slot);
    std::size_t hint = 0;
    for (;;) {
      // Accepted at any place among the members; the writer puts it last. References are resolved
      // at once, so just those behind this point can find the object.
      if (key == "$id") {
        const char* idAt = _Pos;
        Register(ReadId(), type.RecordSlot.Share(slot), &recordType, idAt);
      } else if (const FieldInfo* field = recordType.FindField(key, hint); field && field->IsPublic()) {
        ReadValue(field->Value(), field->Address(object));
      } else {
        // Unknown and non-public members are checked for syntax and dropped. Ids inside them are
        // not registered, so a later "$ref" to such an object fails.
        SkipValue();
      }
      if (!NextMember()) break;
      key = ReadKey();
    }
    Leave();
  }

  // A linear scan is enough for the writer's output, which gives ids only to records referred to
  // again. `at` is the place of the id, for the error position.
  void Register(std::string id, std::shared_ptr<void> object, const RecordType* type, const char* at) {
    for (const Registered& known : _Registered) {
      if (known.Id == id) {
        _Pos = at;
        Fail(false, "The id \"" + id + "\" is given twice");
      }
    }
    _Registered.push_back({std::move(id), std::move(object), type});
  }

  void Resolve(const ValueType& type, void* slot, const std::string& id, const char* at) {
    for (const Registered& known : _Registered) {
      if (known.Id != id) continue;
      if (known.Type != &type.ChildRecord()) {
        _Pos = at;
        Fail(false, "The reference \"" + id + "\" is a " + std::string(known.Type->FullName()) + ", not a " +
                        std::string(type.ChildRecord().FullName()));
      }
      // Shares the registered object instead of copying it, so both slots lead to one object as
      // they did before writing.
      type.RecordSlot.Assign(slot, known.Object);
      return;
    }
    _Pos = at;
    Fail(false, "The reference \"" + id + "\" names no object read before it");
  }

  // -- strings -------------------------------------------------------------

  static void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  std::uint32_t ReadHex4() {
    // One test covers all four digits, so the loop reads without further bounds checks.
    if (_End - _Pos < 4) Fail(true, "Incomplete \\u escape");
    std::uint32_t unit = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *_Pos;
      std::uint32_t digit;
      if (c >= '0' && c <= '9') {
        digit = static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        Fail(true, "Bad \\u escape");
      }
      unit = (unit << 4) | digit;
      ++_Pos;
    }
    return unit;
  }

  // The string at _Pos (on its opening quote), appended to `out`. Raw control
  // characters are taken as they are.
  void ReadString(std::string& out) {
    ++_Pos;
    for (;;) {
      const char* start = _Pos;
      while (_Pos < _End && *_Pos != '"' && *_Pos != '\\') ++_Pos;
      out.append(start, static_cast<std::size_t>(_Pos - start));
      if (_Pos == _End) Fail(true, "Unterminated string");
      if (*_Pos == '"') {
        ++_Pos;
        return;
      }
      ++_Pos;  // the backslash
      if (_Pos == _End) Fail(true, "Unterminated string");
      const char escape = *_Pos++;
      switch (escape) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'a': out += '\a'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case '0': out += '\0'; break;
        case 'u': {
          std::uint32_t cp = ReadHex4();
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate pairs with a following low one; alone it is
            // no character.
            if (_End - _Pos >= 6 && _Pos[0] == '\\' && _Pos[1] == 'u') {
              const char* back = _Pos;
              _Pos += 2;
              const std::uint32_t low = ReadHex4();
              if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries ten bits: d83d and de00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
              } else {
                _Pos = back;
                cp = 0xFFFD;
              }
            } else {
              cp = 0xFFFD;
            }
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            cp = 0xFFFD;
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          // Back to the backslash, so the error names the start of the escape.
          _Pos -= 2;
          Fail(true, std::string("Unknown escape \\") + escape);
      }
    }
  }

  // -- skipping (syntax check only) ----------------------------------------

  void SkipString() {
    _Scratch.clear();
    // Decoded though the result is dropped, so bad escapes are found in skipped text too.
    ReadString(_Scratch);
  }

  // Mirrors the grammar of the typed reading, with the same comments, number words and depth
  // limit, but stores nothing and gives "$id" and "$ref" no meaning.
  void SkipValue() {
    SkipSpace();
    if (_Pos == _End) Unexpected();
    switch (*_Pos) {
      case '"': SkipString(); return;
      case '{':
        Enter();
        ++_Pos;
        SkipSpace();
        if (_Pos < _End && *_Pos == '}') {
          ++_Pos;
        } else {
          do {
            ReadKey();
            SkipValue();
          } while (NextMember());
        }
        Leave();
        return;
      case '[':
        Enter();
        ++_Pos;
        SkipSpace();
        if (_Pos < _End && *_Pos == ']') {
          ++_Pos;
        } else {
          for (;;) {
            SkipValue();
            SkipSpace();
            if (_Pos < _End && *_Pos == ',') {
              ++_Pos;
            } else if (_Pos < _End && *_Pos == ']') {
              ++_Pos;
              break;
            } else {
              Unexpected();
            }
          }
        }
        Leave();
        return;
      default:
        if (ReadNull()) return;
        if (IsWordAt("true")) {
          _Pos += 4;
          return;
        }
        if (IsWordAt("false")) {
          _Pos += 5;
          return;
        }
        Number number;
        if (!ReadNumber(number)) Unexpected();
    }
  }

  const char* _Begin;
  const char* _Pos;
  const char* _End;
  std::string& _Scratch;
  int _Depth = 0;
  std::vector<Registered> _Registered;
};

}  // namespace

// The reader and writer with buffers reused from call to call (the save file
// is written on every scene change).
class JsonTextCodec {
 public:
  std::string Write(const ValueType& type, const void* value) {
    std::string out;
    // Sized from the previous result plus an eighth and 64 bytes, so a text that grows slowly
    // needs no reallocation: after 8000 bytes it starts with 9064.
    TextBuffer buffer(out, _LastSize + _LastSize / 8 + 64);
    // Done at the start and not at the end, since a write that throws leaves its entries behind.
    _Seen.Clear();
    JsonWriter(buffer, _Seen).WriteValue(type, value);
    // Until this call `out` has the length of the whole capacity, with unused bytes behind the
    // text.
    buffer.Finish();
    _LastSize = out.size();
    return out;
  }

  bool Read(const ValueType& type, void* value, std::string_view text) {
    return JsonReader(text, _Scratch).ReadTop(type, value);
  }

  void Validate(std::string_view text) { JsonReader(text, _Scratch).Validate(); }

 private:
  SeenRecords _Seen;
  std::size_t _LastSize = 0;
  std::string _Scratch;
};

// A null logger is allowed: failures are then answered in the same way, without a message.
JSONSerializerDefaultImpl::JSONSerializerDefaultImpl(ILogger* logger)
    : _serializer(std::make_unique<JsonTextCodec>()), _logger(logger) {}

// Defined here because destroying the unique_ptr needs the complete JsonTextCodec, which is
// defined in this file.
JSONSerializerDefaultImpl::~JSONSerializerDefaultImpl() = default;

std::string JSONSerializerDefaultImpl::SerializeValue(const ValueType& type, const void* value) {
  try {
    return _serializer->Write(type, value);
  } catch (const WriteError& error) {
    if (_logger) _logger->LogError("Error while serializing " + type.TypeName() + "! Exception thrown: " + error.Message);
  } catch (const std::exception& error) {
    if (_logger) _logger->LogError("Error while serializing " + type.TypeName() + "! Exception thrown: " + error.what());
  }
  // Text written before the failure is dropped with the codec's local string, so callers never get
  // half a document.
  return "";
}

bool JSONSerializerDefaultImpl::DeserializeValue(const ValueType& type, void* value, std::string_view text) {
  std::optional<ReadError> failure;
  try {
    // False from here means null at the top and leaves without a log entry; the code below runs
    // only after an exception.
    return _serializer->Read(type, value, text);
  } catch (const ReadError& error) {
    failure = error;
  } catch (const std::exception& error) {
    failure = ReadError{false, error.what()};
  }
  if (!failure->Syntax) {
    // Text that is not JSON at all is reported as such, even when the reader
    // stopped earlier at a value that did not fit.
    try {
      // Goes over the text from its start with a fresh reader. If a member had the wrong type and
      // a later bracket is missing, the syntax error replaces the type error; if the syntax holds,
      // the first error stays.
      _serializer->Validate(text);
    } catch (const ReadError& error) {
      failure = error;
    }
  }
  if (_logger) {
    _logger->LogError((failure->Syntax ? "Error while parsing json for object " : "Error while generating object from json for object ") +
                      type.TypeName() + "! Exception thrown: " + failure->Message);
  }
  return false;
}
