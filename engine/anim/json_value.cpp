/*
 * Turns JSON text into a tree of JsonValue by recursive descent over one cursor, _pos. ReadValue
 * picks a reader from the first character, and objects and arrays call it again for their
 * contents. The readers return false on failure, which their callers pass straight up, while the
 * message and position stay in the reader for Parse to report. The readers append to the value
 * they are given, so it must be a fresh one. The accessors at the end answer a wrong type with an
 * empty result instead of failing.
 */
#include "engine/anim/json_value.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace engine {

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : _text(text) {}

  bool ReadDocument(JsonValue& out) {
    // Some editors write a byte order mark; it carries no meaning in UTF-8.
    if (_text.substr(0, 3) == "\xEF\xBB\xBF") _pos = 3;
    SkipSpace();
    // Depth counts the open containers: a top-level array is read at depth 1, so 128 nested levels
    // pass and the 129th fails.
    if (!ReadValue(out, 0)) return false;
    SkipSpace();
    if (_pos != _text.size()) return Fail("unexpected text after the document");
    return true;
  }

  std::string Error() const {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < _errorAt && i < _text.size(); ++i) {
      if (_text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return _error + " at line " + std::to_string(line) + ", column " + std::to_string(column);
  }

 private:
  // Keeps only the first message, with the cursor as it stood then. It returns false so that a
  // reader can fail and return in one statement.
  bool Fail(std::string message) {
    if (_error.empty()) {
      _error = std::move(message);
      _errorAt = _pos;
    }
    return false;
  }

  void SkipSpace() {
    while (_pos < _text.size() &&
           (_text[_pos] == ' ' || _text[_pos] == '\t' || _text[_pos] == '\n' || _text[_pos] == '\r'))
      ++_pos;
  }

  // Compares only the word's own length. In "truex" the literal is accepted and the caller then
  // rejects the 'x' as text it did not expect.
  bool Literal(std::string_view word) {
    if (_text.substr(_pos, word.size()) != word) return Fail("unknown literal");
    _pos += word.size();
    return true;
  }

  bool ReadValue(JsonValue& out, int depth) {
    if (_pos >= _text.size()) return Fail("unexpected end of text");
    switch (_text[_pos]) {
      case '{':
        return ReadObject(out, depth + 1);
      case '[':
        return ReadArray(out, depth + 1);
      case '"':
        out._type = JsonValue::Type::String;
        return ReadString(out._string);
      case 't':
        out._type = JsonValue::Type::Bool;
        out._bool = true;
        return Literal("true");
      case 'f':
        out._type = JsonValue::Type::Bool;
        out._bool = false;
        return Literal("false");
      case 'n':
        out._type = JsonValue::Type::Null;
        return Literal("null");
      default:
        // Any other character lands here, so stray punctuation is reported by ReadNumber as an
        // unexpected character.
        return ReadNumber(out);
    }
  }

  bool ReadObject(JsonValue& out, int depth) {
    if (depth > JsonValue::kMaxDepth) return Fail("nested too deeply");
    out._type = JsonValue::Type::Object;
    ++_pos;  // '{'
    SkipSpace();
    if (_pos < _text.size() && _text[_pos] == '}') {
      ++_pos;
      return true;
    }
    for (;;) {
      SkipSpace();
      // After a comma the loop comes back here and insists on a name, which is what refuses the
      // trailing comma in {"a":1,}.
      if (_pos >= _text.size() || _text[_pos] != '"') return Fail("expected a member name");
      std::string name;
      if (!ReadString(name)) return false;
      for (const JsonValue::Member& m : out._members)
        if (m.first == name) return Fail("repeated member \"" + name + "\"");
      SkipSpace();
      if (_pos >= _text.size() || _text[_pos] != ':') return Fail("expected ':'");
      ++_pos;
      SkipSpace();
      // The member is added first and its value read in place. The reference stays valid because
      // nested reads grow only the child's own vectors, not this one.
      out._members.emplace_back(std::move(name), JsonValue());
      if (!ReadValue(out._members.back().second, depth)) return false;
      SkipSpace();
      if (_pos < _text.size() && _text[_pos] == ',') {
        ++_pos;
        continue;
      }
      if (_pos < _text.size() && _text[_pos] == '}') {
        ++_pos;
        return true;
      }
      return Fail("expected ',' or '}'");
    }
  }

  bool ReadArray(JsonValue& out, int depth) {
    if (depth > JsonValue::kMaxDepth) return Fail("nested too deeply");
    out._type = JsonValue::Type::Array;
    ++_pos;  // '['
    SkipSpace();
    if (_pos < _text.size() && _text[_pos] == ']') {
      ++_pos;
      return true;
    }
    for (;;) {
      SkipSpace();
      // For "[1,]" an element is added and ReadValue then fails on the ']', so a trailing comma is
      // an error here too. The half-filled array is dropped with the whole document.
      out._elements.emplace_back();
      if (!ReadValue(out._elements.back(), depth)) return false;
      SkipSpace();
      if (_pos < _text.size() && _text[_pos] == ',') {
        ++_pos;
        continue;
      }
      if (_pos < _text.size() && _text[_pos] == ']') {
        ++_pos;
        return true;
      }
      return Fail("expected ',' or ']'");
    }
  }

  bool ReadHex4(std::uint32_t& value) {
    if (_pos + 4 > _text.size()) return Fail("short \\u escape");
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = _text[_pos++];
      // Makes room for the next four bits, most significant digit first: "00e9" ends as 0xE9.
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        value |= static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        value |= static_cast<std::uint32_t>(c - 'A' + 10);
      else
        return Fail("bad \\u escape");
    }
    return true;
  }

  // Writes a code point as one to four bytes: the first carries the length mark and the top bits,
  // the others six bits each. 0xE9 becomes C3 A9. Surrogates must be combined or refused before
  // this call, as ReadString does.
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

  bool ReadString(std::string& out) {
    ++_pos;  // opening quote
    for (;;) {
      if (_pos >= _text.size()) return Fail("unterminated string");
      const char c = _text[_pos];
      if (c == '"') {
        ++_pos;
        return true;
      }
      // The cast matters where char is signed: bytes of multi-byte characters would be negative
      // there and be taken for control characters.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
      if (c != '\\') {
        out += c;
        ++_pos;
        continue;
      }
      ++_pos;
      if (_pos >= _text.size()) return Fail("unterminated string");
      // The cursor moves past the escape letter here, so ReadHex4 starts on the first digit.
      const char e = _text[_pos++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!ReadHex4(cp)) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            // A high surrogate must be followed by its low half.
            std::uint32_t low = 0;
            if (_text.substr(_pos, 2) != "\\u") return Fail("lone surrogate in \\u escape");
            _pos += 2;
            if (!ReadHex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("lone surrogate in \\u escape");
            // Each half carries ten bits, offset by 0x10000. D83D DE00 gives 0x10000 + 0xF400 +
            // 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return Fail("lone surrogate in \\u escape");
          }
          AppendUtf8(out, cp);
          break;
        }
        default:
          return Fail("unknown escape");
      }
    }
  }

  bool ReadNumber(JsonValue& out) {
    // Checked against JSON's grammar first: from_chars alone would take
    // "+1", ".5", "01" or "inf".
    const std::size_t start = _pos;
    // The scan uses its own index and leaves _pos on the number's first character, so errors point
    // to where the number starts.
    std::size_t p = _pos;
    auto digit = [&](std::size_t i) { return i < _text.size() && _text[i] >= '0' && _text[i] <= '9'; };
    if (p < _text.size() && _text[p] == '-') ++p;
    if (!digit(p)) return Fail("unexpected character");
    // A leading zero ends the integer part. In "01" the number is 0 and the caller then trips over
    // the '1'.
    if (_text[p] == '0') {
      ++p;
    } else {
      while (digit(p)) ++p;
    }
    if (p < _text.size() && _text[p] == '.') {
      ++p;
      if (!digit(p)) return Fail("digits expected after '.'");
      while (digit(p)) ++p;
    }
    if (p < _text.size() && (_text[p] == 'e' || _text[p] == 'E')) {
      ++p;
      if (p < _text.size() && (_text[p] == '+' || _text[p] == '-')) ++p;
      if (!digit(p)) return Fail("digits expected in the exponent");
      while (digit(p)) ++p;
    }
    double value = 0.0;
    // Only the span that passed the grammar is converted, and from_chars ignores the locale, so
    // '.' is the decimal point everywhere. A number such as 1e999 is refused by the check below.
    const auto result = std::from_chars(_text.data() + start, _text.data() + p, value);
    if (result.ec != std::errc() || !std::isfinite(value)) return Fail("number out of range");
    out._type = JsonValue::Type::Number;
    out._number = value;
    _pos = p;
    return true;
  }

  std::string_view _text;
  std::size_t _pos = 0;
  std::string _error;
  std::size_t _errorAt = 0;
};

// The value is handed out only after the whole text was read; on failure the partial tree is
// discarded. Success clears any earlier text in `error`.
std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string& error) {
  JsonReader reader(text);
  JsonValue value;
  if (!reader.ReadDocument(value)) {
    error = reader.Error();
    return std::nullopt;
  }
  error.clear();
  return value;
}

// The fallback is static so that the returned reference stays valid after the call.
const std::string& JsonValue::AsString() const {
  static const std::string empty;
  return _type == Type::String ? _string : empty;
}

const std::vector<JsonValue>& JsonValue::Elements() const {
  static const std::vector<JsonValue> empty;
  return _type == Type::Array ? _elements : empty;
}

const std::vector<JsonValue::Member>& JsonValue::Members() const {
  static const std::vector<Member> empty;
  return _type == Type::Object ? _members : empty;
}

// The pointer leads into this object's own storage. A member whose value is JSON null is found and
// gives a non-null pointer, unlike an absent one.
const JsonValue* JsonValue::Find(std::string_view name) const {
  if (_type != Type::Object) return nullptr;
  for (const Member& m : _members)
    if (m.first == name) return &m.second;
  return nullptr;
}

std::string_view JsonValue::TypeName(Type type) {
  switch (type) {
    case Type::Null: return "null";
    case Type::Bool: return "boolean";
    case Type::Number: return "number";
    case Type::String: return "string";
    case Type::Array: return "array";
    case Type::Object: return "object";
  }
  // Reached only by a value outside the enumeration.
  return "value";
}

}  // namespace engine
