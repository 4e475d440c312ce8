/*
 * Pins down the serializer's exact output, what its reader tolerates, and what it logs on failure.
 * Small registered records are written to text, read back and compared, often down to the bit or
 * the pointer. A record reached twice is written once with "$id" and afterwards as "$ref"; the
 * numbers come from one count over records and present lists in writing order, starting at 0 for
 * the top value. The fixture routes logger output into a vector, so a test can tell silent success
 * from a reported failure.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/json_serializer_default_impl.h"
#include "framework/logger_default_impl.h"
#include "framework/record.h"

namespace jsontest {

// The values are single bits, so names can be combined when read: "Red, Green" gives 1 | 4 = 5.
// The value 3 has no name of its own.
enum class ETestColor : std::int32_t { None = 0, Red = 1, Blue = 2, Green = 4 };
LUMORA_ENUM_NAMED(ETestColor, "Lumora.Test.ETestColor", None, Red, Blue, Green)

struct Leaf {
  std::int32_t A = 0;
  float F = 0;
};
LUMORA_RECORD_NAMED(Leaf, "Lumora.Test.Leaf", A, F)

struct Node {
  // Optional so that an absent name (null) stays distinct from an empty one ("").
  std::optional<std::string> Name;
  std::int32_t Count = 0;
  std::vector<std::int32_t> Numbers;
  // Records are held by shared_ptr, so null can mean no record and the same record can sit in
  // First, Items and Current at once.
  std::shared_ptr<Leaf> First;
  std::vector<std::shared_ptr<Leaf>> Items;
  std::shared_ptr<Leaf> Current;
  ETestColor Color = ETestColor::None;
  bool Flag = false;
  std::map<std::string, std::string> Texts;
  // Allows nesting, and also a cycle, which the serializer has to refuse.
  std::shared_ptr<Node> Child;
};
// The golden texts expect members in this order, so reordering the list or adding a field changes
// them and shifts the "$id" numbers.
LUMORA_RECORD_NAMED(Node, "Lumora.Test.Node", Name, Count, Numbers, First, Items, Current, Color, Flag, Texts, Child)

struct Empty {};
// Has no members, which tests "$id" as the only entry of an object, with no comma before it.
LUMORA_RECORD(Empty)

struct Pair {
  std::shared_ptr<Empty> A;
  std::shared_ptr<Empty> B;
};
LUMORA_RECORD(Pair, A, B)

struct Numbers {
  float F = 0;
  double D = 0;
  std::int64_t L = 0;
  std::uint32_t U = 0;
  std::uint64_t UL = 0;
  std::string Plain;  // never null
};
LUMORA_RECORD(Numbers, F, D, L, U, UL, Plain)

// Lists that may be absent, a map, and a record met twice after them.
struct Index {
  std::optional<std::vector<std::shared_ptr<Leaf>>> Slots;
  // The non-empty default separates three inputs: a missing member keeps {9}, null gives an absent
  // list, and [] gives an empty one.
  std::optional<std::vector<std::int32_t>> Levels = std::vector<std::int32_t>{9};
  std::map<std::string, std::int32_t> Counts{};
  std::shared_ptr<Leaf> Shared{};
  std::shared_ptr<Leaf> Again{};
};
LUMORA_RECORD_NAMED(Index, "Lumora.Test.Index", Slots, Levels, Counts, Shared, Again)

// A record with a field the serializer must leave alone.
struct Hidden {
  std::int32_t Shown = 0;
  std::int32_t Cache = 0;
};
// Written out by hand because Cache needs FieldAccess::NonPublic. The pointer parameter only
// selects the overload and is never read; the description is built once, on the first call.
inline const RecordType& LumoraRecordTypeOf(const Hidden*) {
  static const RecordType type = RecordTypeBuilder<Hidden>("Hidden", "Lumora.Test.Hidden")
                                     .Field("Shown", &Hidden::Shown)
                                     .Field("Cache", &Hidden::Cache, FieldAccess::NonPublic)
                                     .Build();
  return type;
}
constexpr std::string_view LumoraRecordFullName(const Hidden*) { return "Lumora.Test.Hidden"; }

}  // namespace jsontest

namespace {

using namespace jsontest;

class JsonSerializerTest : public ::testing::Test {
 protected:
  JsonSerializerTest() {
    // The sink captures this and appends to log, so the number of entries equals the number of
    // messages since the last clear.
    logger.AddSink([this](const std::string& m) { log.push_back(m); });
  }

  std::shared_ptr<Leaf> MakeLeaf(std::int32_t a, float f) {
    auto leaf = std::make_shared<Leaf>();
    leaf->A = a;
    leaf->F = f;
    return leaf;
  }

  // Declared before ser, which keeps a pointer to it: it is built first and destroyed last of the
  // two.
  LoggerDefaultImpl logger;
  std::vector<std::string> log;
  JSONSerializerDefaultImpl ser{&logger};
};

// Writes the float as the first member of a Numbers record and cuts its text out again. In
// {"F":0.25,"D":0.0,... the head takes 5 characters and ,"D" is found at 9, which leaves the 4
// characters "0.25".
std::string FloatText(JSONSerializerDefaultImpl& ser, float f) {
  Numbers n;
  n.F = f;
  std::string text = ser.Serialize(n);
  const std::string head = "{\"F\":";
  const std::size_t end = text.find(",\"D\"");
  return text.substr(head.size(), end - head.size());
}

TEST_F(JsonSerializerTest, FloatsAreWrittenWithFifteenDigitsAndAlwaysAPoint) {
  struct Case {
    float value;
    const char* text;
  };
  // The expected texts are those of the float widened to double, up to fifteen significant digits:
  // 0.6f is slightly above 0.6, hence 0.600000023841858. 1e15f still fits in fifteen integer
  // digits, while 1e16f does not and switches to an exponent. Whole numbers get ".0" so that they
  // read back as floating values.
  const Case cases[] = {
      {1.f, "1.0"},
      {3.f, "3.0"},
      {0.f, "0.0"},
      {-0.f, "-0.0"},
      {0.25f, "0.25"},
      {0.6f, "0.600000023841858"},
      {0.1f, "0.100000001490116"},
      {1e-7f, "1.0000000116861E-07"},
      {3e38f, "3.00000000549776E+38"},
      {1e15f, "999999986991104.0"},
      {1e16f, "1.00000002725642E+16"},
      {0.0001f, "9.99999974737875E-05"},
      {std::numeric_limits<float>::max(), "3.40282346638529E+38"},
      {std::numeric_limits<float>::denorm_min(), "1.40129846432482E-45"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string text = FloatText(ser, c.value);
    EXPECT_EQ(text, c.text);
    // What was written reads back to the same float (NaN as NaN).
    auto back = ser.Deserialize<Numbers>("{\"F\":" + text + "}");
    ASSERT_TRUE(back);
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(back->F));
    } else {
      // Compares bits because -0.0 == 0.0 is true and would hide a lost sign.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(back->F), std::bit_cast<std::uint32_t>(c.value));
    }
  }
  EXPECT_TRUE(log.empty());
}

// The text of a Node up to its second member.
std::string NamePart(const std::string& text) { return text.substr(0, text.find(",\"Count\":")); }

// Compares whole texts, so a change in member order, spacing, number format or "$id" numbering
// fails here.
TEST_F(JsonSerializerTest, GoldenTexts) {
  const auto plain = [] {
    auto n = std::make_shared<Node>();
    n->Name = "n";
    n->Count = -2;
    n->Numbers = {1, 2};
    n->Color = ETestColor::Blue;
    n->Flag = true;
    // Given as k, a but written as a, k, because std::map iterates in key order.
    n->Texts = {{"k", "v"}, {"a", ""}};
    return n;
  };
  struct Case {
    const char* what;
    // A function, so that the serialization runs inside the loop, under the trace naming its case.
    std::function<std::string()> write;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"defaults: absent string and records are null, empty lists",
       [&] { return ser.Serialize(Node{}); },
       R"({"Name":null,"Count":0,"Numbers":[],"First":null,"Items":[],"Current":null,"Color":"None","Flag":false,"Texts":{},"Child":null})"},
      {"values, enum name, map",
       [&] { return ser.Serialize(*plain()); },
       R"({"Name":"n","Count":-2,"Numbers":[1,2],"First":null,"Items":[],"Current":null,"Color":"Blue","Flag":true,"Texts":{"a":"","k":"v"},"Child":null})"},
      {"an enum value without a name is written as its number",
       [&] {
         Node n;
         // 3 equals Red | Blue, yet the writer does not join names: a value without its own name
         // becomes a plain number.
         n.Color = static_cast<ETestColor>(3);
         n.Name = "";
         return ser.Serialize(n);
       },
       R"({"Name":"","Count":0,"Numbers":[],"First":null,"Items":[],"Current":null,"Color":3,"Flag":false,"Texts":{},"Child":null})"},
      {"nesting",
       [&] {
         Node n;
         n.First = MakeLeaf(1, 0.5f);
         n.Child = std::make_shared<Node>();
         n.Child->Items = {MakeLeaf(2, 2.f)};
         return ser.Serialize(n);
       },
       R"({"Name":null,"Count":0,"Numbers":[],"First":{"A":1,"F":0.5},"Items":[],"Current":null,"Color":"None","Flag":false,"Texts":{},"Child":{"Name":null,"Count":0,"Numbers":[],"First":null,"Items":[{"A":2,"F":2.0}],"Current":null,"Color":"None","Flag":false,"Texts":{},"Child":null}})"},
      {"a shared record: \"$id\" last in its first occurrence, then \"$ref\"; lists take numbers too",
       [&] {
         Node n;
         n.First = MakeLeaf(1, 0.5f);
         n.Items = {MakeLeaf(2, 0.f), MakeLeaf(3, 1.f)};
         // Counting in writing order gives the node 0, Numbers 1, First 2, Items 3 and its two
         // leaves 4 and 5. The second leaf is the shared one, hence "$id":"5".
         n.Current = n.Items[1];
         return ser.Serialize(n);
       },
       R"({"Name":null,"Count":0,"Numbers":[],"First":{"A":1,"F":0.5},"Items":[{"A":2,"F":0.0},{"A":3,"F":1.0,"$id":"5"}],"Current":{"$ref":"5"},"Color":"None","Flag":false,"Texts":{},"Child":null})"},
      {"two shared records; the later \"$id\" lands behind the earlier one",
       [&] {
         Node n;
         n.First = MakeLeaf(1, 0.f);
         // First carries number 2 and is met again here, before Current repeats the leaf with
         // number 4. Both ids therefore have to be placed into text that precedes the repeat.
         n.Items = {MakeLeaf(2, 0.f), n.First};
         n.Current = n.Items[0];
         return ser.Serialize(n);
       },
       R"({"Name":null,"Count":0,"Numbers":[],"First":{"A":1,"F":0.0,"$id":"2"},"Items":[{"A":2,"F":0.0,"$id":"4"},{"$ref":"2"}],"Current":{"$ref":"4"},"Color":"None","Flag":false,"Texts":{},"Child":null})"},
      {"a shared record without members",
       [&] {
         Pair p;
         p.A = std::make_shared<Empty>();
         p.B = p.A;
         return ser.Serialize(p);
       },
       R"({"A":{"$id":"1"},"B":{"$ref":"1"}})"},
      {"a list of records at the top",
       [&] {
         auto leaf = MakeLeaf(1, 0.f);
         // The list itself takes number 0, so the leaf gets 1.
         return ser.Serialize(std::vector<std::shared_ptr<Leaf>>{leaf, leaf});
       },
       R"([{"A":1,"F":0.0,"$id":"1"},{"$ref":"1"}])"},
      {"an absent record at the top", [&] { return ser.Serialize(std::shared_ptr<Leaf>()); }, "null"},
      {"escapes: quote, backslash, \\a \\b \\f \\n \\r \\t \\0; other control bytes and '/' unchanged",
       [&] {
         Node n;
         // The zero byte is appended as a string of its own, because converting a literal through
         // const char* would end at it.
         n.Name = std::string("q\"b\\ \a\b\f\n\r\t", 11) + std::string(1, '\0') + "\x01\x1f\x7f/";
         return NamePart(ser.Serialize(n));
       },
       std::string(R"({"Name":"q\"b\\ \a\b\f\n\r\t\0)") + "\x01\x1f\x7f/\""},
      {"characters above 127 as \\u with lower-case hex, UTF-16 pairs beyond U+FFFF, bad bytes as \\ufffd",
       [&] {
         Node n;
         // U+1F600 lies beyond one UTF-16 unit: less 0x10000 it is 0xF600, which splits into d83d
         // and de00. The byte 0xFF cannot occur in UTF-8 and is replaced.
         n.Name = "J\xc3\xbcrgen \xe2\x82\xac \xf0\x9f\x98\x80 \xff";
         return NamePart(ser.Serialize(n));
       },
       R"({"Name":"J\u00fcrgen \u20ac \ud83d\ude00 \ufffd")"},
      {"other numeric kinds; a double gets its point before the exponent",
       [&] {
         Numbers n;
         // The shortest form would be 1E+20; the point goes before the exponent, giving 1.0E+20,
         // not behind it.
         n.D = 1e20;
         // The 64-bit limits show that integers are not routed through double, whose 53-bit
         // mantissa would round the unsigned maximum.
         n.L = std::numeric_limits<std::int64_t>::min();
         n.U = 4000000000u;
         n.UL = std::numeric_limits<std::uint64_t>::max();
         n.Plain = "p";
         return ser.Serialize(n);
       },
       R"({"F":0.0,"D":1.0E+20,"L":-9223372036854775808,"U":4000000000,"UL":18446744073709551615,"Plain":"p"})"},
      {"non-public fields are not written",
       [&] {
         Hidden h;
         h.Shown = 1;
         h.Cache = 2;
         return ser.Serialize(h);
       },
       R"({"Shown":1})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.write(), c.text);
  }
  EXPECT_TRUE(log.empty());
}

// Absent lists are null, apart from empty ones, and take no number; maps
// take none either, so the "$id" of a later record counts only records and
// lists that are present.
TEST_F(JsonSerializerTest, AbsentListsAndMapsTakeNoNumber) {
  // Takes the index by value and puts one leaf into two fields. Without a repeat no "$id" would be
  // written and the count would stay invisible.
  const auto withShared = [&](Index index) {
    index.Shared = MakeLeaf(1, 0.f);
    index.Again = index.Shared;
    index.Counts = {{"a", 1}};
    return index;
  };
  struct Case {
    const char* what;
    Index index;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"defaults: absent slots, a present list, an empty map", Index{},
       R"({"Slots":null,"Levels":[9],"Counts":{},"Shared":null,"Again":null})"},
      {"an absent list and a map before a shared record", withShared(Index{}),
       R"({"Slots":null,"Levels":[9],"Counts":{"a":1},"Shared":{"A":1,"F":0.0,"$id":"2"},"Again":{"$ref":"2"}})"},
      {"both lists absent", withShared(Index{std::nullopt, std::nullopt}),
       R"({"Slots":null,"Levels":null,"Counts":{"a":1},"Shared":{"A":1,"F":0.0,"$id":"1"},"Again":{"$ref":"1"}})"},
      {"an empty list is no absent one and takes its number",
       withShared(Index{std::vector<std::shared_ptr<Leaf>>{}, std::nullopt}),
       R"({"Slots":[],"Levels":null,"Counts":{"a":1},"Shared":{"A":1,"F":0.0,"$id":"2"},"Again":{"$ref":"2"}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = ser.Serialize(c.index);
    EXPECT_EQ(text, c.text);
    auto back = ser.Deserialize<Index>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Slots.has_value(), c.index.Slots.has_value());
    // Comparing the optionals themselves keeps absent and empty lists apart.
    EXPECT_EQ(back->Levels, c.index.Levels);
    // Also holds for the defaults, where both pointers are null.
    EXPECT_EQ(back->Shared.get(), back->Again.get());
    EXPECT_EQ(ser.Serialize(*back), text) << "written again the same way";
  }
  // A streamed message is evaluated only when the expectation fails, so front() is not reached on
  // an empty log.
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(JsonSerializerTest, AbsentListsReadBackFromNullAndMissingMembersKeepTheDefault) {
  struct Case {
    const char* text;
    std::optional<std::size_t> slots;  // none: absent
    std::optional<std::vector<std::int32_t>> levels;
  };
  // Covers missing, null, empty and filled lists. The "$id" values are labels the reader matches,
  // not counts it checks: the leaf is labelled "1" here, where the writer would have numbered it
  // 2. The -0 becomes the integer 0.
  const Case cases[] = {
      {R"({})", std::nullopt, std::vector<std::int32_t>{9}},
      {R"({"Slots":null,"Levels":null})", std::nullopt, std::nullopt},
      {R"({"Slots":[],"Levels":[]})", 0u, std::vector<std::int32_t>{}},
      {R"({"Slots":[{"A":1,"$id":"1"},{"$ref":"1"}],"Levels":[1,-0]})", 2u, std::vector<std::int32_t>{1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto index = ser.Deserialize<Index>(c.text);
    ASSERT_TRUE(index);
    ASSERT_EQ(index->Slots.has_value(), c.slots.has_value());
    if (c.slots) {
      EXPECT_EQ(index->Slots->size(), *c.slots);
    }
    EXPECT_EQ(index->Levels, c.levels);
  }
  // The id is defined inside Slots and used later by another field, so ids must be visible across
  // the whole document and not just within one list.
  auto shared = ser.Deserialize<Index>(R"({"Slots":[{"A":1,"$id":"1"}],"Shared":{"$ref":"1"}})");
  ASSERT_TRUE(shared && shared->Slots && shared->Slots->size() == 1);
  EXPECT_EQ(shared->Shared.get(), (*shared->Slots)[0].get()) << "a reference into an optional list";
  // A plain list still reads null as empty.
  auto node = ser.Deserialize<Node>(R"({"Numbers":null})");
  // A plain vector has no absent state, so null is accepted and leaves it empty.
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->Numbers.empty());
  EXPECT_TRUE(log.empty()) << log.front();

  // An object where a list belongs is a type mismatch: the whole result is null, not an index with
  // that field left out.
  EXPECT_EQ(ser.Deserialize<Index>(R"({"Slots":{}})"), nullptr);
  ASSERT_EQ(log.size(), 1u);
  // rfind with position 0 can match only at the start, which makes this a prefix test; the text
  // after the prefix is left open.
  EXPECT_EQ(log[0].rfind("Error while generating object from json for object Lumora.Test.Index! ", 0), 0u) << log[0];
}

// A number without '.' is an integer, "-0" included: a floating field reads
// it as +0. Only "-0.0" keeps the sign.
TEST_F(JsonSerializerTest, MinusZeroWithoutAPointIsPlusZero) {
  struct Case {
    const char* text;
    bool negative;
  };
  const Case cases[] = {{"-0", false}, {"0", false}, {"-0.0", true}, {"-0.0E+00", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The same number goes into a float, a double and an integer field, so one text checks the
    // three conversions together.
    auto n = ser.Deserialize<Numbers>(std::string("{\"F\":") + c.text + ",\"D\":" + c.text + ",\"L\":" + c.text + "}");
    ASSERT_TRUE(n);
    EXPECT_EQ(n->F, 0.f);
    // signbit is needed because the comparison with 0.f above also accepts -0.
    EXPECT_EQ(std::signbit(n->F), c.negative);
    EXPECT_EQ(std::signbit(n->D), c.negative);
    EXPECT_EQ(n->L, 0);
  }
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(JsonSerializerTest, SharedRecordReadsBackAsOneObject) {
  Node n;
  n.First = MakeLeaf(1, 0.f);
  n.Items = {MakeLeaf(2, 0.f), n.First};
  // Produces one reference from the list back to First and one from Current into the list, so both
  // directions are resolved on reading.
  n.Current = n.Items[0];
  const std::string text = ser.Serialize(n);

  auto back = ser.Deserialize<Node>(text);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Items.size(), 2u);
  EXPECT_EQ(back->Items[1].get(), back->First.get());
  EXPECT_EQ(back->Current.get(), back->Items[0].get());
  // Guards against a reader that resolves both references to the same object.
  EXPECT_NE(back->First.get(), back->Current.get());
  back->Current->A = 42;  // one object: seen through the list as well
  EXPECT_EQ(back->Items[0]->A, 42);
  // And written again the same way.
  EXPECT_EQ(ser.Serialize(*back).find("\"A\":42,\"F\":0.0,\"$id\":\"4\""), text.find("\"A\":2,\"F\":0.0,\"$id\":\"4\""));

  // The label "7" matches no counting position, and the reader still pairs it with its reference.
  auto list = ser.Deserialize<std::vector<std::shared_ptr<Leaf>>>(R"([{"A":1,"$id":"7"},{"$ref":"7"}])");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].get(), (*list)[1].get());
  EXPECT_TRUE(log.empty());
}

TEST_F(JsonSerializerTest, RecordThatContainsItselfIsAFailureNotAText) {
  auto n = std::make_shared<Node>();
  n->Child = std::make_shared<Node>();
  // Closes the loop from n through Child back to n; written out naively this would never end.
  n->Child->Child = n;
  // The failure shows as an empty string plus one log entry, and no partial text is returned.
  EXPECT_EQ(ser.Serialize(*n), "");
  // Breaks the ownership cycle; otherwise the two nodes would keep each other alive and leak.
  n->Child->Child.reset();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("Error while serializing Lumora.Test.Node! Exception thrown: ", 0), 0u) << log[0];
}

// Every float the writer can produce reads back bit for bit.
TEST_F(JsonSerializerTest, WrittenFloatsAndDoublesAlwaysReadBack) {
  // A fixed seed lets a failing value turn up again on the next run.
  std::mt19937 random(7);
  // Starts with edge patterns of the float format, among them the smallest subnormal (0x00000001),
  // the largest finite value (0x7F7FFFFF), both infinities and a NaN (0x7FC00000).
  std::vector<std::uint32_t> bits = {0x00000001u, 0x007FFFFFu, 0x00800000u, 0x7F7FFFFFu, 0x80000001u, 0xFF7FFFFFu,
                                     0x7F800000u, 0xFF800000u, 0x7FC00000u, 0x34000000u, 0x5A0E1BCAu};
  for (int i = 0; i < 20000; ++i) bits.push_back(static_cast<std::uint32_t>(random()));
  for (std::uint32_t b : bits) {
    Numbers n;
    n.F = std::bit_cast<float>(b);
    // Joins two 32-bit draws into one 64-bit pattern; the cast comes first so that the shift by 32
    // happens in a 64-bit type.
    const std::uint64_t wide = (static_cast<std::uint64_t>(random()) << 32) | random();
    // Fifteen digits do not identify all doubles, so this check passes only if the writer adds
    // digits where they are needed.
    n.D = std::bit_cast<double>(wide);
    const std::string text = ser.Serialize(n);
    auto back = ser.Deserialize<Numbers>(text);
    ASSERT_TRUE(back) << text;
    // The text "NaN" carries no sign or payload bits, so only NaN-ness can be compared.
    if (std::isnan(n.F)) {
      EXPECT_TRUE(std::isnan(back->F)) << text;
    } else {
      // ASSERT stops at the first mismatch, which avoids thousands of repeated failures from this
      // loop.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(back->F), b) << text;
    }
    if (std::isnan(n.D)) {
      EXPECT_TRUE(std::isnan(back->D)) << text;
    } else {
      ASSERT_EQ(std::bit_cast<std::uint64_t>(back->D), wide) << text;
    }
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(JsonSerializerTest, StringsRoundTrip) {
  // Built character by character because it begins with the zero byte.
  std::string everyAscii;
  for (int c = 0; c < 128; ++c) everyAscii += static_cast<char>(c);
  const std::string texts[] = {"", everyAscii, "M\xc3\xbcller", "\xe6\x97\xa5\xe6\x9c\xac", "\xf0\x9f\x90\xb4 pony"};
  for (const std::string& text : texts) {
    Node n;
    n.Name = text;
    // Uses the text as key and value, so keys must go through the same escaping; the empty string
    // is tried as a key too.
    n.Texts[text] = text;
    auto back = ser.Deserialize<Node>(ser.Serialize(n));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name, text);
    EXPECT_EQ(back->Texts.count(text), 1u);
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(JsonSerializerTest, LenientReader) {
  struct Case {
    const char* what;
    std::string text;
    std::function<void(const Node&)> check;
  };
  // Inputs accepted beyond what the writer produces. In the unknown-member case the string "]"
  // must not end the skipped array, and "count" must not overwrite "Count", since names are
  // case-sensitive.
  const std::vector<Case> cases = {
      {"comments between tokens", "/* head */ {\"Count\" // line\n : /*x*/ 5 // end\n}",
       [](const Node& n) { EXPECT_EQ(n.Count, 5); }},
      {"all escapes", R"({"Name":"\a\b\f\n\r\t\0\"\\\/\u00fC\ud83d\ude00"})",
       [](const Node& n) {
         EXPECT_EQ(n.Name, std::string("\a\b\f\n\r\t", 6) + std::string(1, '\0') + "\"\\/\xc3\xbc\xf0\x9f\x98\x80");
       }},
      {"a lone surrogate becomes U+FFFD", R"({"Name":"\ud800x"})",
       [](const Node& n) { EXPECT_EQ(n.Name, "\xef\xbf\xbdx"); }},
      {"raw control characters in strings", std::string("{\"Name\":\"a\tb\nc\x01") + std::string(1, '\0') + "d\"}",
       [](const Node& n) { EXPECT_EQ(n.Name, std::string("a\tb\nc\x01", 6) + std::string(1, '\0') + "d"); }},
      {"missing members keep their defaults", R"({"Count":3})",
       [](const Node& n) {
         EXPECT_EQ(n.Count, 3);
         EXPECT_FALSE(n.Name.has_value());
         EXPECT_EQ(n.First, nullptr);
         EXPECT_EQ(n.Color, ETestColor::None);
         EXPECT_TRUE(n.Numbers.empty());
       }},
      {"unknown members are skipped, whatever they hold",
       R"({"Bogus":{"x":[1,{"y":null},"]"],"z":-1.5e3},"Count":4,"count":9,"Zed":NaN})",
       [](const Node& n) { EXPECT_EQ(n.Count, 4); }},
      {"members in any order, white space anywhere",
       " {\r\n\t\"Flag\" : true ,\n \"Name\":\"x\", \"Count\" : 1 } ",
       [](const Node& n) {
         EXPECT_TRUE(n.Flag);
         EXPECT_EQ(n.Name, "x");
         EXPECT_EQ(n.Count, 1);
       }},
      {"a float value in an int field is truncated", R"({"Count":-2.9,"Numbers":[2.5,1e2]})",
       [](const Node& n) {
         // Truncation is towards zero: -2.9 gives -2, where rounding down would give -3.
         EXPECT_EQ(n.Count, -2);
         // 1e2 is a floating number because of its exponent, and still lands in the list as 100.
         EXPECT_EQ(n.Numbers, (std::vector<std::int32_t>{2, 100}));
       }},
      {"an enum by number, and names joined by ','", R"({"Color":2,"Child":{"Color":"Red, Green"}})",
       [](const Node& n) {
         EXPECT_EQ(n.Color, ETestColor::Blue);
         ASSERT_TRUE(n.Child);
         // Red is 1 and Green is 4; the names are combined bitwise and the space after the comma
         // is ignored.
         EXPECT_EQ(static_cast<int>(n.Child->Color), 5);
       }},
      {"null clears strings and lists and gives no record", R"({"Name":null,"Numbers":null,"First":null})",
       [](const Node& n) {
         EXPECT_FALSE(n.Name.has_value());
         EXPECT_EQ(n.First, nullptr);
       }},
      {"a \"$ref\" with other members is an ordinary object", R"({"First":{"$ref":"1","A":7}})",
       [](const Node& n) {
         ASSERT_TRUE(n.First);
         // Only an object whose sole member is "$ref" counts as a reference. Here "$ref" is passed
         // over like an unknown member and A is read.
         EXPECT_EQ(n.First->A, 7);
       }},
      {"a byte-order mark at the start", "\xEF\xBB\xBF{\"Count\":8}", [](const Node& n) { EXPECT_EQ(n.Count, 8); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto node = ser.Deserialize<Node>(c.text);
    ASSERT_TRUE(node);
    c.check(*node);
  }

  // Takes the named values NaN and -Infinity, and an unsigned maximum that must arrive exact. Null
  // in a plain std::string gives "", since that type cannot be absent.
  auto numbers = ser.Deserialize<Numbers>(R"({"F":-Infinity,"D":NaN,"L":-3,"UL":18446744073709551615,"Plain":null})");
  ASSERT_TRUE(numbers);
  EXPECT_EQ(numbers->F, -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(numbers->D));
  EXPECT_EQ(numbers->UL, std::numeric_limits<std::uint64_t>::max());
  EXPECT_EQ(numbers->Plain, "");
  // Beyond the float range: rounded as the hardware would, never undefined.
  numbers = ser.Deserialize<Numbers>(R"({"F":1e39,"D":1e999})");
  ASSERT_TRUE(numbers);
  EXPECT_EQ(numbers->F, std::numeric_limits<float>::infinity());
  EXPECT_EQ(numbers->D, std::numeric_limits<double>::infinity());

  auto hidden = ser.Deserialize<Hidden>(R"({"Shown":1,"Cache":2})");
  ASSERT_TRUE(hidden);
  EXPECT_EQ(hidden->Cache, 0);  // not public: not read either

  // A map can be the top value; the colons inside its keys belong to the strings and do not
  // separate anything.
  auto table = ser.Deserialize<std::map<std::string, std::string>>(R"({"lbl:a":"A","char:player":"Sp\u00e4ter"})");
  ASSERT_TRUE(table);
  EXPECT_EQ(*table, (std::map<std::string, std::string>{{"lbl:a", "A"}, {"char:player", "Sp\xc3\xa4ter"}}));
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(JsonSerializerTest, NullAtTheTopIsNoneWithoutMessage) {
  // Null is a valid document, so the caller gets the same null as on failure; only the empty log
  // tells the two apart.
  EXPECT_EQ(ser.Deserialize<Node>(" null "), nullptr);
  // Lists come back in an optional and not behind a pointer, so none is nullopt here.
  EXPECT_EQ(ser.Deserialize<std::vector<std::shared_ptr<Leaf>>>("null"), std::nullopt);
  EXPECT_TRUE(log.empty());
}

TEST_F(JsonSerializerTest, UnusableTextIsNoneWithTheRightMessage) {
  // Two stages report differently: text that is not acceptable JSON gets this message, while
  // well-formed text that does not fit the record gets the next one.
  const std::string parsing = "Error while parsing json for object Lumora.Test.Node! Exception thrown: ";
  const std::string generating = "Error while generating object from json for object Lumora.Test.Node! Exception thrown: ";
  struct Case {
    std::string text;
    // Refers to one of the two strings above, which are declared earlier and so outlive the table.
    const std::string& message;
  };
  // Comments are tolerated, but trailing commas and single quotes are not. The 2000 nested
  // brackets are balanced, so their rejection shows a depth limit. Among the mismatches,
  // 3000000000 exceeds the int32 maximum of 2147483647, null is refused for a number, "$ref":"9"
  // has no matching id, a Leaf is referenced where a Node belongs, and one id is defined twice.
  const std::vector<Case> cases = {
      {"", parsing},
      {" \n // only a comment\n", parsing},
      {"{", parsing},
      {R"({"Count":})", parsing},
      {R"({"Count":1} x)", parsing},
      {R"({'Count':1})", parsing},
      {R"({"Count":1,})", parsing},
      {R"({"Name":"\q"})", parsing},
      {R"({"Name":"open)", parsing},
      {R"({"Count":01x})", parsing},
      {R"({"Count":-})", parsing},
      {"{\"Count\":1 /* unterminated", parsing},
      {std::string(2000, '[') + std::string(2000, ']'), parsing},
      // Not JSON at all wins over a type mismatch met before it.
      {R"({"Count":"5","Name":)", parsing},
      {R"({"Count":"5"})", generating},
      {R"({"Count":true})", generating},
      {R"({"Count":null})", generating},
      {R"({"Count":3000000000})", generating},
      {R"({"Count":NaN})", generating},
      {R"({"Name":5})", generating},
      {R"({"Name":{}})", generating},
      {R"({"First":5})", generating},
      {R"({"First":[]})", generating},
      {R"({"Numbers":{}})", generating},
      {R"({"Numbers":[1,"2"]})", generating},
      {R"({"Flag":1})", generating},
      {R"({"Color":"Purple"})", generating},
      {R"({"Color":1.5})", generating},
      {R"({"Texts":{"a":1}})", generating},
      {R"({"Current":{"$ref":"9"}})", generating},
      {R"({"First":{"A":1,"$id":"1"},"Child":{"$ref":"1"}})", generating},
      {R"({"First":{"$id":"1"},"Current":{"$id":"1"}})", generating},
      {R"([1])", generating},
      {R"("text")", generating},
  };
  for (const Case& c : cases) {
    // Shortened because the nested-bracket case is 4000 characters long.
    SCOPED_TRACE(c.text.substr(0, 60));
    // The fixture's log is shared by the loop, so it is emptied for the count of exactly one
    // message per case to hold.
    log.clear();
    EXPECT_EQ(ser.Deserialize<Node>(c.text), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind(c.message, 0), 0u) << log[0];
  }
}

}  // namespace
