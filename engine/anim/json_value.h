#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A parsed JSON document, for the engine's own data files (skeletons). Strict
// JSON (RFC 8259): no comments, no trailing commas, finite numbers only; a
// leading UTF-8 byte order mark is skipped. Objects keep their members in file order; a repeated member name is an
// error, so a typo cannot silently shadow a value.
class JsonValue {
 public:
  enum class Type { Null, Bool, Number, String, Array, Object };
  using Member = std::pair<std::string, JsonValue>;

  JsonValue() = default;

  // The document in `text`, or none with `error` set to the reason and the
  // line and column where reading stopped. Nesting deeper than kMaxDepth is
  // refused rather than exhausting the stack.
  static std::optional<JsonValue> Parse(std::string_view text, std::string& error);
  static constexpr int kMaxDepth = 128;

  Type GetType() const { return _type; }
  bool IsNull() const { return _type == Type::Null; }
  bool IsBool() const { return _type == Type::Bool; }
  bool IsNumber() const { return _type == Type::Number; }
  bool IsString() const { return _type == Type::String; }
  bool IsArray() const { return _type == Type::Array; }
  bool IsObject() const { return _type == Type::Object; }

  // The value when of that type; false, 0, the empty string otherwise.
  bool AsBool() const { return _type == Type::Bool && _bool; }
  double AsNumber() const { return _type == Type::Number ? _number : 0.0; }
  const std::string& AsString() const;

  // Elements of an array, members of an object (in file order); empty for
  // other types.
  const std::vector<JsonValue>& Elements() const;
  const std::vector<Member>& Members() const;
  // The member named `name` of an object; none when absent or not an object.
  const JsonValue* Find(std::string_view name) const;

  // A short name of the type for messages ("number", "object", ...).
  static std::string_view TypeName(Type type);

 private:
  friend class JsonReader;
  Type _type = Type::Null;
  bool _bool = false;
  double _number = 0.0;
  std::string _string;
  std::vector<JsonValue> _elements;
  std::vector<Member> _members;
};

}  // namespace engine
