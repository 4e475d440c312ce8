/*
 * Tests the field tables that the record macros build for plain structs, and the matching tables
 * for enums. The structs below register their members by name; a test then fetches the table by
 * type, finds a field in it, and reads or writes the member through an untyped address. The struct
 * is checked directly afterwards, so a wrong offset or type shows up as a wrong member. Order
 * matters, since several checks use a field's position in the table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/record.h"

namespace recordtest {

// The int8 base limits the values that fit to -128..127; the enum test relies on that with 300.
enum class ESmall : std::int8_t { Off, On };
LUMORA_ENUM_NAMED(ESmall, "Lumora.Test.ESmall", Off, On)

struct Child {
  std::int32_t Value = 7;
};
LUMORA_RECORD_NAMED(Child, "Lumora.Test.Child", Value)

struct Other {};
// Has no fields; it serves as the record type that a Child field must refuse.
LUMORA_RECORD(Other)

struct Sample {
  // Members of many kinds side by side. Tests address them by position, counting from 0: Name is
  // 2, Plain 3, Layers 9, Kid 12, Children 13, Maybe 14. Inserting or moving a member shifts those
  // numbers and the rows of the expected list.
  std::int32_t Gems = 3;
  float Volume = 0.5f;
  std::optional<std::string> Name;
  std::string Plain = "p";
  bool Flag = true;
  ESmall Mode = ESmall::On;
  std::int64_t Big = 0;
  std::uint32_t Stamp = 0;
  double Exact = 0;
  std::vector<std::string> Layers;
  std::map<std::string, std::int32_t> Counts;
  std::unordered_map<std::string, std::string> Texts;
  std::shared_ptr<Child> Kid;
  std::vector<std::shared_ptr<Sample>> Children;  // a record may hold its own type
  std::optional<std::vector<std::int32_t>> Maybe;   // absent (null) apart from empty
};
LUMORA_RECORD_NAMED(Sample, "Lumora.Test.Sample", Gems, Volume, Name, Plain, Flag, Mode, Big, Stamp, Exact, Layers,
                    Counts, Texts, Kid, Children, Maybe)

// A field named like its type, as in the player tree.
struct Holder {
  // The full qualification is needed: after this declaration plain `Child` names the member inside
  // the struct, and a name that changes its meaning within a class is an error.
  std::shared_ptr<::recordtest::Child> Child;
};
LUMORA_RECORD(Holder, Child)

struct Wide {
  // Each default equals the field's number, so name, position and value can be checked against one
  // another.
  std::int32_t F0 = 0;
  std::int32_t F1 = 1;
  std::int32_t F2 = 2;
  std::int32_t F3 = 3;
  std::int32_t F4 = 4;
  std::int32_t F5 = 5;
  std::int32_t F6 = 6;
  std::int32_t F7 = 7;
  std::int32_t F8 = 8;
  std::int32_t F9 = 9;
  std::int32_t F10 = 10;
  std::int32_t F11 = 11;
  std::int32_t F12 = 12;
  std::int32_t F13 = 13;
  std::int32_t F14 = 14;
  std::int32_t F15 = 15;
  std::int32_t F16 = 16;
  std::int32_t F17 = 17;
  std::int32_t F18 = 18;
  std::int32_t F19 = 19;
  std::int32_t F20 = 20;
  std::int32_t F21 = 21;
  std::int32_t F22 = 22;
  std::int32_t F23 = 23;
  std::int32_t F24 = 24;
  std::int32_t F25 = 25;
  std::int32_t F26 = 26;
  std::int32_t F27 = 27;
  std::int32_t F28 = 28;
  std::int32_t F29 = 29;
  std::int32_t F30 = 30;
  std::int32_t F31 = 31;
  std::int32_t F32 = 32;
  std::int32_t F33 = 33;
  std::int32_t F34 = 34;
  std::int32_t F35 = 35;
  std::int32_t F36 = 36;
  std::int32_t F37 = 37;
  std::int32_t F38 = 38;
  std::int32_t F39 = 39;
  std::int32_t F40 = 40;
  std::int32_t F41 = 41;
  std::int32_t F42 = 42;
  std::int32_t F43 = 43;
  std::int32_t F44 = 44;
  std::int32_t F45 = 45;
  std::int32_t F46 = 46;
  std::int32_t F47 = 47;
  std::int32_t F48 = 48;
  std::int32_t F49 = 49;
  std::int32_t F50 = 50;
  std::int32_t F51 = 51;
  std::int32_t F52 = 52;
  std::int32_t F53 = 53;
  std::int32_t F54 = 54;
  std::int32_t F55 = 55;
  std::int32_t F56 = 56;
  std::int32_t F57 = 57;
  std::int32_t F58 = 58;
  std::int32_t F59 = 59;
  std::int32_t F60 = 60;
  std::int32_t F61 = 61;
  std::int32_t F62 = 62;
  std::int32_t F63 = 63;
  std::int32_t F64 = 64;
  std::int32_t F65 = 65;
  std::int32_t F66 = 66;
  std::int32_t F67 = 67;
  std::int32_t F68 = 68;
  std::int32_t F69 = 69;
  std::int32_t F70 = 70;
  std::int32_t F71 = 71;
  std::int32_t F72 = 72;
  std::int32_t F73 = 73;
  std::int32_t F74 = 74;
  std::int32_t F75 = 75;
  std::int32_t F76 = 76;
  std::int32_t F77 = 77;
  std::int32_t F78 = 78;
  std::int32_t F79 = 79;
  std::int32_t F80 = 80;
  std::int32_t F81 = 81;
  std::int32_t F82 = 82;
  std::int32_t F83 = 83;
  std::int32_t F84 = 84;
  std::int32_t F85 = 85;
  std::int32_t F86 = 86;
  std::int32_t F87 = 87;
  std::int32_t F88 = 88;
  std::int32_t F89 = 89;
  std::int32_t F90 = 90;
  std::int32_t F91 = 91;
  std::int32_t F92 = 92;
  std::int32_t F93 = 93;
  std::int32_t F94 = 94;
  std::int32_t F95 = 95;
  std::int32_t F96 = 96;
  std::int32_t F97 = 97;
  std::int32_t F98 = 98;
  std::int32_t F99 = 99;
  std::int32_t F100 = 100;
  std::int32_t F101 = 101;
  std::int32_t F102 = 102;
  std::int32_t F103 = 103;
  std::int32_t F104 = 104;
  std::int32_t F105 = 105;
  std::int32_t F106 = 106;
  std::int32_t F107 = 107;
  std::int32_t F108 = 108;
  std::int32_t F109 = 109;
  std::int32_t F110 = 110;
  std::int32_t F111 = 111;
  std::int32_t F112 = 112;
  std::int32_t F113 = 113;
  std::int32_t F114 = 114;
  std::int32_t F115 = 115;
  std::int32_t F116 = 116;
  std::int32_t F117 = 117;
  std::int32_t F118 = 118;
  std::int32_t F119 = 119;
};
// All 120 names pass through one macro call, in the same order as the members; the test compares
// entry i with "F" plus i.
LUMORA_RECORD(Wide, F0, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23, F24, F25, F26, F27, F28, F29, F30, F31, F32, F33, F34, F35, F36, F37, F38, F39, F40, F41, F42, F43, F44, F45, F46, F47, F48, F49, F50, F51, F52, F53, F54, F55, F56, F57, F58, F59, F60, F61, F62, F63, F64, F65, F66, F67, F68, F69, F70, F71, F72, F73, F74, F75, F76, F77, F78, F79, F80, F81, F82, F83, F84, F85, F86, F87, F88, F89, F90, F91, F92, F93, F94, F95, F96, F97, F98, F99, F100, F101, F102, F103, F104, F105, F106, F107, F108, F109, F110, F111, F112, F113, F114, F115, F116, F117, F118, F119)

}  // namespace recordtest

// Records may live in the global namespace too.
struct RecordTestGlobal {
  std::int32_t Value = 1;
  std::shared_ptr<recordtest::Child> Kid;
};
LUMORA_RECORD(RecordTestGlobal, Value, Kid)

namespace {

using namespace recordtest;

TEST(RecordTest, TableListsFieldsInDeclarationOrderWithDeducedKinds) {
  struct Expected {
    const char* name;
    FieldKind kind;
    const char* typeName;
  };
  // Rows stand in the order of Sample's fields. An optional and its plain form share kind and type
  // name (Name and Plain are both "string"); the Nullable flag checked further down is what
  // separates them.
  const Expected expected[] = {
      {"Gems", FieldKind::Int32, "int32"},
      {"Volume", FieldKind::Float, "float"},
      {"Name", FieldKind::String, "string"},
      {"Plain", FieldKind::String, "string"},
      {"Flag", FieldKind::Bool, "bool"},
      {"Mode", FieldKind::Enum, "Lumora.Test.ESmall"},
      {"Big", FieldKind::Int64, "int64"},
      {"Stamp", FieldKind::UInt32, "uint32"},
      {"Exact", FieldKind::Double, "double"},
      {"Layers", FieldKind::List, "list<string>"},
      {"Counts", FieldKind::Map, "map<string,int32>"},
      {"Texts", FieldKind::Map, "map<string,string>"},
      {"Kid", FieldKind::Record, "Lumora.Test.Child"},
      {"Children", FieldKind::List, "list<Lumora.Test.Sample>"},
      {"Maybe", FieldKind::List, "list<int32>"},
  };
  const RecordType& type = RecordTypeOf<Sample>();
  EXPECT_EQ(type.Name(), "Sample");
  EXPECT_EQ(type.FullName(), "Lumora.Test.Sample");
  // ASSERT, not EXPECT: the loop indexes the table with the size of `expected`, so a shorter table
  // would be read past its end.
  ASSERT_EQ(type.Fields().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const FieldInfo& field = type.Fields()[i];
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(field.Name(), expected[i].name);
    EXPECT_EQ(field.Kind(), expected[i].kind);
    EXPECT_EQ(field.Value().TypeName(), expected[i].typeName);
    EXPECT_TRUE(field.IsPublic());
  }
  EXPECT_TRUE(type.Fields()[2].Value().Nullable);   // optional string: null and "" differ
  EXPECT_FALSE(type.Fields()[3].Value().Nullable);  // plain string
  EXPECT_FALSE(type.Fields()[9].Value().Nullable);  // plain list: null reads as empty
  EXPECT_TRUE(type.Fields()[14].Value().Nullable);  // optional list: null and [] differ
  // A type has one table object, so comparing addresses is enough. A field that holds no record,
  // such as Gems, gives null.
  EXPECT_EQ(type.Fields()[12].ChildType(), &RecordTypeOf<Child>());
  EXPECT_EQ(type.Fields()[0].ChildType(), nullptr);

  EXPECT_EQ(RecordTypeOf<Holder>().Fields()[0].ChildType(), &RecordTypeOf<Child>());
  const RecordType& global = RecordTypeOf<RecordTestGlobal>();
  ASSERT_EQ(global.Fields().size(), 2u);
  EXPECT_EQ(global.Fields()[1].Value().TypeName(), "Lumora.Test.Child");
}

TEST(RecordTest, ManyFieldsKeepTheirOrderAndOffsets) {
  const RecordType& type = RecordTypeOf<Wide>();
  ASSERT_EQ(type.Fields().size(), 120u);
  Wide wide;
  for (std::size_t i = 0; i < type.Fields().size(); ++i) {
    const FieldInfo& field = type.Fields()[i];
    EXPECT_EQ(field.Name(), "F" + std::to_string(i));
    // Reads the member through its table entry: entry 57 must give 57. A wrong offset would bring
    // another field's number.
    EXPECT_EQ(*field.Get<std::int32_t>(&wide), static_cast<std::int32_t>(i));
  }
}

TEST(RecordTest, FieldAccessReachesTheLiveMemberAndOnlyWithItsExactType) {
  auto sample = std::make_shared<Sample>();
  // Carries the type table along with the object, so fields can be found without naming Sample
  // again; the writes below land in `sample` itself.
  RecordPtr record(sample);
  const RecordType& type = *record.Type();

  *type.FindField("Gems")->Get<std::int32_t>(record.Get()) = 40;
  *type.FindField("Volume")->Get<float>(record.Get()) = 0.25f;
  *type.FindField("Name")->Get<std::optional<std::string>>(record.Get()) = "Anna";
  type.FindField("Layers")->Get<std::vector<std::string>>(record.Get())->push_back("L1");
  EXPECT_EQ(sample->Gems, 40);
  EXPECT_EQ(sample->Volume, 0.25f);
  EXPECT_EQ(sample->Name, "Anna");
  EXPECT_EQ(sample->Layers, std::vector<std::string>{"L1"});

  // A write with another type is refused, never written into foreign memory.
  EXPECT_EQ(type.FindField("Gems")->Get<float>(record.Get()), nullptr);
  EXPECT_EQ(type.FindField("Gems")->Get<std::int64_t>(record.Get()), nullptr);
  // uint32 has the same size as int32 and is refused all the same: the match is on the type, not
  // the width.
  EXPECT_EQ(type.FindField("Gems")->Get<std::uint32_t>(record.Get()), nullptr);
  // The kind is String, yet the member is an optional string, so a plain string pointer would be
  // the wrong type.
  EXPECT_EQ(type.FindField("Name")->Get<std::string>(record.Get()), nullptr);
  EXPECT_EQ(type.FindField("Kid")->Get<std::shared_ptr<Other>>(record.Get()), nullptr);
  EXPECT_TRUE(type.FindField("Kid")->Value().Is<std::shared_ptr<Child>>());
}

// What the serializer does with a list through its table: an optional list
// is absent apart from empty, and filling it makes it present.
TEST(RecordTest, OptionalListIsAbsentApartFromEmpty) {
  Sample sample;
  const ValueType& maybe = RecordTypeOf<Sample>().FindField("Maybe")->Value();
  // A raw address inside `sample`; the list functions take it without knowing the struct, and it
  // holds only while `sample` lives.
  void* at = RecordTypeOf<Sample>().FindField("Maybe")->Address(&sample);
  EXPECT_TRUE(maybe.List.IsAbsent(at));
  EXPECT_EQ(maybe.List.Size(at), 0u);

  // Clearing an absent list makes it present with no elements, which is how [] is told from null.
  maybe.List.Clear(at);
  ASSERT_TRUE(sample.Maybe.has_value());
  EXPECT_TRUE(sample.Maybe->empty());
  EXPECT_FALSE(maybe.List.IsAbsent(at));

  // SetAbsent is undone by the next Append, which creates the list and returns the new element's
  // address for the caller to fill. As the elements live in a vector, a further Append may move
  // them and leave that address stale.
  maybe.List.SetAbsent(at);
  EXPECT_FALSE(sample.Maybe.has_value());
  *static_cast<std::int32_t*>(maybe.List.Append(at)) = 4;
  EXPECT_EQ(sample.Maybe, std::vector<std::int32_t>{4});
  EXPECT_EQ(*static_cast<const std::int32_t*>(maybe.List.Data(at)), 4);

  // A plain list is never absent; "absent" only empties it.
  sample.Layers = {"a"};
  const ValueType& layers = RecordTypeOf<Sample>().FindField("Layers")->Value();
  void* layersAt = RecordTypeOf<Sample>().FindField("Layers")->Address(&sample);
  EXPECT_FALSE(layers.List.IsAbsent(layersAt));
  layers.List.SetAbsent(layersAt);
  EXPECT_TRUE(sample.Layers.empty());
}

TEST(RecordTest, NestedRecordsAreSharedAndReplacedOnlyByTheirOwnType) {
  auto sample = std::make_shared<Sample>();
  const FieldInfo& kid = *RecordTypeOf<Sample>().FindField("Kid");

  RecordPtr none = kid.GetRecord(sample.get());
  EXPECT_FALSE(none);
  EXPECT_EQ(none.Type(), &RecordTypeOf<Child>());  // the declared type, also when empty

  auto child = std::make_shared<Child>();
  // SetRecord answers whether the record was taken. A refusal, as for Other below, leaves the
  // field with the child it had.
  EXPECT_TRUE(kid.SetRecord(sample.get(), RecordPtr(child)));
  EXPECT_EQ(sample->Kid, child);
  RecordPtr got = kid.GetRecord(sample.get());
  EXPECT_EQ(got.Get(), child.get());  // the live object, not a copy
  EXPECT_EQ(got.As<Child>(), child);
  EXPECT_EQ(got.As<Other>(), nullptr);

  EXPECT_FALSE(kid.SetRecord(sample.get(), RecordPtr(std::make_shared<Other>())));
  EXPECT_EQ(sample->Kid, child);
  // A field that holds no record refuses one too; Gems keeps its 3.
  EXPECT_FALSE(RecordTypeOf<Sample>().FindField("Gems")->SetRecord(sample.get(), RecordPtr(child)));
  EXPECT_EQ(sample->Gems, 3);

  // An empty pointer without a type is accepted and clears the field.
  EXPECT_TRUE(kid.SetRecord(sample.get(), RecordPtr()));
  EXPECT_EQ(sample->Kid, nullptr);
}

TEST(RecordTest, CreateGivesTheStructDefaults) {
  // Builds the object through the table alone; the values come from the member initialisers, so
  // Gems is 3 and not 0.
  RecordPtr created = RecordTypeOf<Sample>().Create();
  ASSERT_TRUE(created);
  auto sample = created.As<Sample>();
  ASSERT_TRUE(sample);
  EXPECT_EQ(sample->Gems, 3);
  EXPECT_EQ(sample->Plain, "p");
  EXPECT_FALSE(sample->Name.has_value());
  EXPECT_EQ(sample->Kid, nullptr);
}

TEST(RecordTest, FindFieldIsExactAndUsesTheHint) {
  const RecordType& type = RecordTypeOf<Sample>();
  EXPECT_EQ(type.FindField("gems"), nullptr);
  EXPECT_EQ(type.FindField("Nope"), nullptr);
  // The hint goes in and out: after a hit it is one past the field found, so it becomes 1 for Gems
  // at 0 and 13 for Kid at 12. A caller that asks in declaration order finds the next field right
  // at the hint.
  std::size_t hint = 0;
  EXPECT_EQ(type.FindField("Gems", hint), &type.Fields()[0]);
  EXPECT_EQ(hint, 1u);
  EXPECT_EQ(type.FindField("Kid", hint), &type.Fields()[12]);  // out of order: found all the same
  EXPECT_EQ(hint, 13u);
  EXPECT_EQ(type.FindField("Children", hint), &type.Fields()[13]);
  EXPECT_EQ(type.FindField("Nope", hint), nullptr);
}

TEST(RecordTest, EnumTableNamesValuesAndRefusesValuesThatDoNotFit) {
  const EnumType& type = EnumTypeOf<ESmall>();
  ASSERT_EQ(type.Values().size(), 2u);
  EXPECT_EQ(type.FindName("On")->Value, 1);
  EXPECT_EQ(type.FindName("on"), nullptr);
  EXPECT_EQ(type.FindValue(0)->Name, "Off");
  EXPECT_EQ(type.FindValue(5), nullptr);
  ESmall mode = ESmall::On;
  // 300 does not fit int8; a plain cast would leave 44 (300 - 256). Store refuses instead and
  // leaves `mode` alone.
  EXPECT_FALSE(type.Store(&mode, 300));
  EXPECT_EQ(mode, ESmall::On);
  EXPECT_TRUE(type.Store(&mode, 0));
  EXPECT_EQ(mode, ESmall::Off);
  EXPECT_EQ(type.Load(&mode), 0);
}

}  // namespace
