// Writing and reading the whole saved player tree (Player and every record
// below it, all ten stable boxes with a creature, the current creature shared
// with box 3's) with our serializer, and with nlohmann/json on the same data.
//
// The nlohmann side goes through the same field tables, generically. The tree
// becomes an ordered_json (members in declaration order, the shared creature
// as {"$ref":"n"} with "$id" on its first occurrence, numbered the way our
// writer numbers) once, outside the timed loop: BM_Write_Nlohmann times dump()
// of that ready document alone. BM_Read_Nlohmann times parse() plus the walk
// that turns the document into a fresh live Player, as Deserialize gives one.
// After each read loop the last tree read is checked: it must write our text
// of the original again and keep the current creature shared.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "framework/json_serializer_default_impl.h"
#include "framework/record.h"
#include "game_state/player.h"

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void NotInTree(const ValueType& type) {
  throw std::logic_error("the player tree holds no " + type.TypeName() + "; teach the bench walks that kind first");
}

// Every leaf gets a value no default has: integers counting up (every seventh
// negative), floats with a fraction, strings with a number and now and then a
// non-ASCII letter. Every record slot gets a new record, except `LeaveEmpty`.
struct Filler {
  const void* LeaveEmpty = nullptr;
  int Counter = 0;
  int Leaves = 0;

  void Fill(const RecordType& type, void* record) {
    for (const FieldInfo& field : type.Fields()) {
      void* at = field.Address(record);
      if (at == LeaveEmpty) continue;
      ++Counter;
      switch (field.Kind()) {
        case FieldKind::Int32:
          *static_cast<std::int32_t*>(at) = (Counter % 7 == 0 ? -1 : 1) * (Counter * 37 % 100000);
          break;
        case FieldKind::Float: *static_cast<float*>(at) = static_cast<float>(Counter) * 0.37f; break;
        case FieldKind::String: {
          std::string text = std::string(field.Name()) + " " + std::to_string(Counter) + (Counter % 3 == 0 ? " M\xc3\xbcller" : "");
          if (auto* nullable = field.Get<std::optional<std::string>>(record)) {
            *nullable = std::move(text);
          } else {
            *field.Get<std::string>(record) = std::move(text);
          }
          break;
        }
        case FieldKind::Record: Fill(field.Value().ChildRecord(), field.Value().RecordSlot.Create(at)); continue;
        default: NotInTree(field.Value());
      }
      ++Leaves;
    }
  }
};

struct Tree {
  std::shared_ptr<Player> Root = std::make_shared<Player>();
  int Leaves = 0;

  Tree() {
    Filler filler{&Root->CurrentCreature};
    filler.Fill(RecordTypeOf<Player>(), Root.get());
    Root->Stable->CurrentBox = 3;
    Root->CurrentCreature = Root->Stable->Box3->Creature;
    Leaves = filler.Leaves;
  }
};

const Tree& TheTree() {
  static const Tree tree;
  return tree;
}

// Our writer numbers records (and lists and maps, which the player tree has
// none of) in the order it first reaches them, the top one 0. The first pass
// finds the numbers reached twice, the second writes "$id" for them.
struct JsonBuild {
  std::unordered_map<const void*, std::uint32_t> Numbers;
  std::unordered_set<std::uint32_t> Shared;
  std::uint32_t Next = 0;
};

Json ToJson(const ValueType& type, const void* value, JsonBuild& build) {
  switch (type.Kind) {
    case FieldKind::Int32: return *static_cast<const std::int32_t*>(value);
    case FieldKind::Int64: return *static_cast<const std::int64_t*>(value);
    case FieldKind::UInt32: return *static_cast<const std::uint32_t*>(value);
    case FieldKind::UInt64: return *static_cast<const std::uint64_t*>(value);
    case FieldKind::Float: return *static_cast<const float*>(value);
    case FieldKind::Double: return *static_cast<const double*>(value);
    case FieldKind::Bool: return *static_cast<const bool*>(value);
    case FieldKind::String:
      if (!type.Nullable) return *static_cast<const std::string*>(value);
      if (const auto& text = *static_cast<const std::optional<std::string>*>(value)) return *text;
      return nullptr;
    case FieldKind::Record: {
      const void* object = type.RecordSlot.Get(value);
      if (object == nullptr) return nullptr;
      const auto [seen, first] = build.Numbers.try_emplace(object, build.Next);
      const std::uint32_t number = seen->second;
      if (!first) {
        build.Shared.insert(number);
        return Json::object({{"$ref", std::to_string(number)}});
      }
      ++build.Next;
      Json members = Json::object();
      for (const FieldInfo& field : type.ChildRecord().Fields()) {
        if (field.IsPublic()) members.emplace(std::string(field.Name()), ToJson(field.Value(), field.Address(object), build));
      }
      if (build.Shared.contains(number)) members.emplace("$id", std::to_string(number));
      return members;
    }
    default: NotInTree(type);
  }
}

Json ToJsonDocument(const std::shared_ptr<Player>& root) {
  JsonBuild build;
  ToJson(ValueTypeOf<std::shared_ptr<Player>>(), &root, build);
  build.Numbers.clear();
  build.Next = 0;
  return ToJson(ValueTypeOf<std::shared_ptr<Player>>(), &root, build);
}

// The records named by the "$id" members read so far in one text.
using JsonIds = std::unordered_map<std::string, std::shared_ptr<void>>;

template <class V>
void Put(void* value, const Json& json) {
  *static_cast<V*>(value) = json.get<V>();
}

void FromJson(const ValueType& type, void* value, const Json& json, JsonIds& ids) {
  switch (type.Kind) {
    case FieldKind::Int32: return Put<std::int32_t>(value, json);
    case FieldKind::Int64: return Put<std::int64_t>(value, json);
    case FieldKind::UInt32: return Put<std::uint32_t>(value, json);
    case FieldKind::UInt64: return Put<std::uint64_t>(value, json);
    case FieldKind::Float: return Put<float>(value, json);
    case FieldKind::Double: return Put<double>(value, json);
    case FieldKind::Bool: return Put<bool>(value, json);
    case FieldKind::String:
      if (!type.Nullable) {
        *static_cast<std::string*>(value) = json.is_null() ? std::string() : json.get_ref<const std::string&>();
      } else if (json.is_null()) {
        static_cast<std::optional<std::string>*>(value)->reset();
      } else {
        *static_cast<std::optional<std::string>*>(value) = json.get_ref<const std::string&>();
      }
      return;
    case FieldKind::Record: {
      if (json.is_null()) return type.RecordSlot.Reset(value);
      const auto& members = json.get_ref<const Json::object_t&>();
      if (members.size() == 1 && members.begin()->first == "$ref") {
        const auto named = ids.find(members.begin()->second.get_ref<const std::string&>());
        if (named == ids.end()) throw std::runtime_error("unknown $ref");
        return type.RecordSlot.Assign(value, named->second);
      }
      void* object = type.RecordSlot.Create(value);
      const RecordType& record = type.ChildRecord();
      std::size_t hint = 0;
      for (const auto& [key, member] : members) {
        if (key == "$id") {
          ids.emplace(member.get_ref<const std::string&>(), type.RecordSlot.Share(value));
        } else if (const FieldInfo* field = record.FindField(key, hint); field != nullptr && field->IsPublic()) {
          FromJson(field->Value(), field->Address(object), member, ids);
        }
      }
      return;
    }
    default: NotInTree(type);
  }
}

// A read is right when the tree it gave writes our text of the original again
// and its current creature is still box 3's very creature.
bool ReadsBack(JSONSerializerDefaultImpl& ser, const std::shared_ptr<Player>& player) {
  static const std::string ours = ser.Serialize(*TheTree().Root);
  return player && player->Stable && player->Stable->Box3 && player->CurrentCreature &&
         player->CurrentCreature == player->Stable->Box3->Creature && ser.Serialize(*player) == ours;
}

void Report(benchmark::State& state, std::size_t bytes) {
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["leaves"] = TheTree().Leaves;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_Write_Ours(benchmark::State& state) {
  JSONSerializerDefaultImpl ser(nullptr);
  const Player& player = *TheTree().Root;
  std::string text;
  for (auto _ : state) {
    text = ser.Serialize(player);
    benchmark::DoNotOptimize(text.data());
  }
  Report(state, text.size());
}
BENCHMARK(BM_Write_Ours);

void BM_Write_Nlohmann(benchmark::State& state) {
  const Json document = ToJsonDocument(TheTree().Root);
  std::string text;
  for (auto _ : state) {
    text = document.dump();
    benchmark::DoNotOptimize(text.data());
  }
  Report(state, text.size());
}
BENCHMARK(BM_Write_Nlohmann);

void BM_Read_Ours(benchmark::State& state) {
  JSONSerializerDefaultImpl ser(nullptr);
  const std::string text = ser.Serialize(*TheTree().Root);
  std::shared_ptr<Player> player;
  for (auto _ : state) {
    player = ser.Deserialize<Player>(text);
    benchmark::DoNotOptimize(player.get());
  }
  if (!ReadsBack(ser, player)) state.SkipWithError("the tree read back differs");
  Report(state, text.size());
}
BENCHMARK(BM_Read_Ours);

void BM_Read_Nlohmann(benchmark::State& state) {
  const std::string text = ToJsonDocument(TheTree().Root).dump();
  std::shared_ptr<Player> player;
  for (auto _ : state) {
    JsonIds ids;
    FromJson(ValueTypeOf<std::shared_ptr<Player>>(), &player, Json::parse(text), ids);
    benchmark::DoNotOptimize(player.get());
  }
  JSONSerializerDefaultImpl ser(nullptr);
  if (!ReadsBack(ser, player)) state.SkipWithError("the tree read back differs");
  Report(state, text.size());
}
BENCHMARK(BM_Read_Nlohmann);

}  // namespace
