#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "framework/i_serializer.h"

class ILogger;
class JsonTextCodec;

// The game's JSON text form.
//
// Writing (compact, no white space outside strings):
// - a record is an object of its public fields, by name, in declaration order;
// - an absent record, list (std::optional<std::vector>) or string is null;
//   lists are arrays, maps with string keys are objects; enumeration values
//   are written by name (a value without a name as its number);
// - integers in decimal; bools true/false;
// - a float is widened to double and written with 15 significant digits in
//   the general format, exponent as E+XX / E-XX; a text without '.' gets ".0"
//   (1.0, 3.0, -0.0), and an exponent form gets it before the exponent
//   (1.0E+20), so every number written for a float field contains a '.' and
//   stays valid JSON; NaN, Infinity and -Infinity are written as those bare
//   words. A double is written in the shortest form that reads back to the
//   same value, with the same '.' rule;
// - strings escape '"', '\\', bell, backspace, form feed, line feed,
//   carriage return, tab and NUL as \" \\ \a \b \f \n \r \t \0, every
//   character above 127 as \u with four lower-case hex digits (UTF-16, so a
//   character beyond U+FFFF takes a surrogate pair; a byte that is not UTF-8
//   becomes \ufffd); all other bytes, other control characters included, are
//   written unchanged;
// - records and lists are numbered in the order the writer first reaches
//   them (depth first, the top value is 0); absent values, strings and maps
//   take no number. A record reached again is written {"$ref":"n"} and its
//   first occurrence gets "$id":"n" as its last member.
//   A record that (indirectly) contains itself cannot be written: that is a
//   failure, not an endless or unreadable text.
//
// Reading accepts that form and standard JSON, and also: comments (// to the
// end of the line, /* ... */), the escapes \a and \0, raw control characters
// inside strings, the bare words NaN, Infinity and -Infinity, a UTF-8
// byte-order mark at the start. Members the record does not have are skipped;
// missing members keep the defaults of std::make_shared<T>(). Names compare
// case-sensitively. A number with '.' or an exponent is a floating value, any
// other an integer ("-0" too, so a float field reads it as +0). Numbers
// convert between the numeric kinds when the value fits (a float value into
// an int field is truncated toward zero); an
// enumeration takes a name, several names joined by ',' (combined), or an
// integer; null gives none for a record and an absent optional string or
// optional list, and clears a plain string, list or map. Any
// other mismatch (a string for an int, a number for a string, null for a
// number, an unknown enumeration name, an unknown "$ref") means the text
// cannot be turned into the type. An object whose only member is "$ref" is the
// object registered under that "$id" earlier in the same text, so a shared
// record reads back as one object.
//
// One instance keeps scratch buffers between calls (and sizes the next text
// by the last one); it is for the main thread, not for concurrent calls.
class JSONSerializerDefaultImpl : public ISerializer {
 public:
  explicit JSONSerializerDefaultImpl(ILogger* logger);
  ~JSONSerializerDefaultImpl() override;

  std::string SerializeValue(const ValueType& type, const void* value) override;
  bool DeserializeValue(const ValueType& type, void* value, std::string_view text) override;

 private:
  // The reader and writer, with the scratch buffers it keeps between calls.
  std::unique_ptr<JsonTextCodec> _serializer;
  ILogger* _logger;
};
