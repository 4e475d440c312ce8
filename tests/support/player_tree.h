#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "framework/record.h"
#include "game_state/player.h"

namespace test {

// Writes a distinct value into every leaf below `record` and creates every
// nested record: int32 leaves count up from `next`, floats add `fraction` to
// their number, strings are "v<number>" followed by `textSuffix`.
inline void FillRecordTree(void* record, const RecordType& type, int& next, float fraction,
                           const std::string& textSuffix) {
  for (const FieldInfo& field : type.Fields()) {
    if (auto* i = field.Get<std::int32_t>(record)) {
      *i = ++next;
    } else if (auto* f = field.Get<float>(record)) {
      *f = static_cast<float>(++next) + fraction;
    } else if (auto* s = field.Get<std::optional<std::string>>(record)) {
      *s = "v" + std::to_string(++next) + textSuffix;
    } else if (field.Kind() == FieldKind::Record) {
      FillRecordTree(field.Value().RecordSlot.Create(field.Address(record)), *field.ChildType(), next, fraction,
                     textSuffix);
    } else {
      ADD_FAILURE() << "unexpected field " << field.Name();
    }
  }
}

// A player tree with a distinct value in every leaf (see FillRecordTree) and
// every record present: all ten boxes hold a creature, and the current
// creature is box 3's.
inline std::shared_ptr<Player> FilledPlayerTree(float fraction, const std::string& textSuffix) {
  auto player = std::make_shared<Player>();
  int next = 0;
  FillRecordTree(player.get(), RecordTypeOf<Player>(), next, fraction, textSuffix);
  player->CurrentCreature = player->Stable->Box3->Creature;
  return player;
}

// Every leaf of `a` equals the same leaf of `b`, and both have the same
// records present; failures name the leaf's path below `path`.
inline void ExpectSameTree(const void* a, const void* b, const RecordType& type, const std::string& path) {
  for (const FieldInfo& field : type.Fields()) {
    const std::string key = path + "." + std::string(field.Name());
    if (const auto* i = field.Get<std::int32_t>(a)) {
      EXPECT_EQ(*i, *field.Get<std::int32_t>(b)) << key;
    } else if (const auto* f = field.Get<float>(a)) {
      EXPECT_EQ(*f, *field.Get<float>(b)) << key;
    } else if (const auto* s = field.Get<std::optional<std::string>>(a)) {
      EXPECT_EQ(*s, *field.Get<std::optional<std::string>>(b)) << key;
    } else if (field.Kind() == FieldKind::Record) {
      const void* childA = field.Value().RecordSlot.Get(field.Address(a));
      const void* childB = field.Value().RecordSlot.Get(field.Address(b));
      ASSERT_EQ(childA == nullptr, childB == nullptr) << key;
      if (childA) ExpectSameTree(childA, childB, *field.ChildType(), key);
    } else {
      ADD_FAILURE() << "unexpected field " << key;
    }
  }
}

}  // namespace test
