#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/hierarchical_signal_service_default_impl.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/logger_default_impl.h"
#include "framework/named_data_pool_default_impl.h"
#include "framework/record.h"

// A small player-shaped record tree and a pool over a real signal service
// whose traffic is recorded, for the pool and its int helper.
namespace pooltest {

struct Progress {
  std::int32_t Gems = 0;
  float Volume = 1.f;
};
LUMORA_RECORD(Progress, Gems, Volume)

struct Creature {
  std::int32_t Age = 0;
  std::optional<std::string> Name;
  float Speed = 1.f;
};
LUMORA_RECORD(Creature, Age, Name, Speed)

struct Box {
  std::int32_t State = 0;
  std::shared_ptr<::pooltest::Creature> Creature;
};
LUMORA_RECORD(Box, State, Creature)

struct Stable {
  std::shared_ptr<Box> Box1;
  std::shared_ptr<Box> Box2;
  std::shared_ptr<Box> Box3;
};
LUMORA_RECORD(Stable, Box1, Box2, Box3)

struct Player {
  std::string Name;
  std::int32_t SelectedItemID = 0;
  std::shared_ptr<::pooltest::Progress> Progress;
  std::shared_ptr<::pooltest::Stable> Stable;
  std::shared_ptr<Creature> CurrentCreature;
};
LUMORA_RECORD(Player, Name, SelectedItemID, Progress, Stable, CurrentCreature)

// Holds a kind the pool does not reflect.
struct Flagged {
  std::int32_t Count = 0;
  bool Enabled = false;
};
LUMORA_RECORD(Flagged, Count, Enabled)

// Box1 and Box3 hold creatures, Box2 is empty; the current creature is Box3's
// (the same object), as in the game.
inline std::shared_ptr<Player> MakePlayer(std::int32_t gems = 10, std::string name = "Ann") {
  auto p = std::make_shared<Player>();
  p->Name = std::move(name);
  p->Progress = std::make_shared<Progress>();
  p->Progress->Gems = gems;
  p->Stable = std::make_shared<Stable>();
  p->Stable->Box1 = std::make_shared<Box>();
  p->Stable->Box1->Creature = std::make_shared<Creature>();
  p->Stable->Box2 = std::make_shared<Box>();
  p->Stable->Box3 = std::make_shared<Box>();
  p->Stable->Box3->State = 2;
  p->Stable->Box3->Creature = std::make_shared<Creature>();
  p->Stable->Box3->Creature->Age = 4;
  p->Stable->Box3->Creature->Name = "Nimbus";
  p->CurrentCreature = p->Stable->Box3->Creature;
  return p;
}

// Forwards to the real service and records what the pool asks of it.
class RecordingSignals : public IIHierarchicalSignalService {
 public:
  explicit RecordingSignals(IIHierarchicalSignalService& inner) : _inner(inner) {}

  void RegisterNamespace(std::string_view ns) override {
    registered.emplace_back(ns);
    _inner.RegisterNamespace(ns);
  }
  void UnregisterNamespace(std::string_view ns) override {
    unregistered.emplace_back(ns);
    _inner.UnregisterNamespace(ns);
  }
  void RegisterCallback(std::string_view ns, const Callback& c) override { _inner.RegisterCallback(ns, c); }
  void UnregisterCallback(std::string_view ns, const Callback& c) override { _inner.UnregisterCallback(ns, c); }
  void Dispatch(std::string_view ns) override {
    dispatched.emplace_back(ns);
    _inner.Dispatch(ns);
  }
  void OnCallbackRemoved(const Callback& c) override { _inner.OnCallbackRemoved(c); }
  void OnCallbacksRemoved(const std::vector<Callback>& c) override { _inner.OnCallbacksRemoved(c); }

  void Clear() {
    registered.clear();
    unregistered.clear();
    dispatched.clear();
  }

  std::vector<std::string> registered;
  std::vector<std::string> unregistered;
  std::vector<std::string> dispatched;

 private:
  IIHierarchicalSignalService& _inner;
};

// The pool with everything it talks to; the log and the signal traffic are kept.
struct PoolRig {
  PoolRig() {
    logger.AddSink([this](const std::string& m) { log.push_back(m); });
  }
  void ClearTraffic() {
    log.clear();
    spy.Clear();
  }

  LoggerDefaultImpl logger;
  std::vector<std::string> log;
  HierarchicalSignalServiceDefaultImpl signals{&logger};
  RecordingSignals spy{signals};
  NamedDataPoolDefaultImpl pool{nullptr, nullptr, nullptr, &spy, &logger};
};

}  // namespace pooltest
