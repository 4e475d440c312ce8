/*
 * Builds pool, signal, binary-file and main-thread-pump services and checks their ownership, path
 * and scheduling behaviour. In the pump tests a TestWorker queues TestResult objects, the pump
 * takes them while the harness steps a frame, and their callbacks write into a shared PumpLog.
 * Frame() empties that log before stepping, so a comparison sees only what happened inside that
 * one step. Workers also log when they are stopped, which lets the last tests observe the pump's
 * teardown.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "framework/binary_file_service_default_impl.h"
#include "framework/compressor_default_impl.h"
#include "framework/data_pool_manager_entry_default_impl.h"
#include "framework/main_thread_pump_default_impl.h"
#include "framework/persistent_data_pool_manager_default_impl.h"
#include "framework/signal_service_default_enum.h"
#include "framework/signal_service_default_impl.h"
#include "support/headless_harness.h"

namespace {

using Entry = DataPoolManagerEntryDefaultImpl;

// The locator registers the persistent pool under IPersistentDataPool and the
// plain pool under IDataPool; both must reach one unambiguous base.
static_assert(std::is_convertible_v<PersistentDataPoolManagerDefaultImpl<Entry>*, IDataPool<Entry>*>);
// is_convertible_v is false for an ambiguous or inaccessible base, so a broken hierarchy stops the
// build here.
static_assert(std::is_convertible_v<PersistentDataPoolManagerDefaultImpl<Entry>*, IPersistentDataPool<Entry>*>);
static_assert(std::is_convertible_v<SignalServiceDefaultImpl<SignalServiceDefaultEnum>*,
                                    ISignal<SignalServiceDefaultEnum>*>);

// Owned and released through the interface they are registered under (the
// sanitizer build checks the destructors reached through the virtual bases).
TEST(IdleServicesTest, ServicesLiveAndDieBehindTheirInterfaces) {
  // Locals die in reverse order, so the compressor outlasts the pool that holds its address.
  CompressorDefaultImpl compressor;
  std::unique_ptr<IPersistentDataPool<Entry>> persistent =
      std::make_unique<PersistentDataPoolManagerDefaultImpl<Entry>>(nullptr, nullptr, &compressor);
  std::unique_ptr<IDataPool<Entry>> plain = std::make_unique<DataPoolManagerDefaultImpl<Entry>>();
  std::unique_ptr<ISignal<SignalServiceDefaultEnum>> signals =
      std::make_unique<SignalServiceDefaultImpl<SignalServiceDefaultEnum>>();
  // Moves ownership to the base interface, so the pool is deleted through IDataPool and needs a
  // virtual destructor there.
  std::unique_ptr<IDataPool<Entry>> asPool = std::move(persistent);
  EXPECT_EQ(persistent, nullptr);
}

TEST(IdleServicesTest, BinaryFilesLiveInTheDataFolder) {
  {
    // The inner scope ends the harness before the second service is built, which then finds no
    // engine.
    test::HeadlessHarness harness;
    BinaryFileServiceDefaultImpl files(nullptr);
    EXPECT_EQ(files.PathPrefix(), harness.DataDir().string() + "/");
  }
  BinaryFileServiceDefaultImpl files(nullptr);
  EXPECT_EQ(files.PathPrefix(), "") << "without an engine there is no data folder";
}

// ---- main-thread pump ----

struct PumpLog {
  std::vector<std::string> events;
};

// A finished piece of work; its action may be null, meaning nothing is called for it.
class TestResult : public IThreadingData {
 public:
  TestResult(std::string name, Action action) : _name(std::move(name)), _action(std::move(action)) {}
  Action CallBack() const override { return _action; }
  const std::string& Name() const { return _name; }

 private:
  std::string _name;
  Action _action;
};

// Runs no thread of its own: tests fill the queue directly, so the order of results is fixed and
// no lock is needed.
class TestWorker : public IThreadingBase {
 public:
  TestWorker(std::string name, PumpLog& log) : _name(std::move(name)), _log(log) {}

  // Queues a result whose callback logs "<worker>:<result>".
  void Finish(const std::string& result) {
    // The callback captures the log and not the worker, so it does not depend on the worker still
    // being alive.
    PumpLog& log = _log;
    _finished.push_back(std::make_shared<TestResult>(result, [&log](const std::shared_ptr<IThreadingData>& r) {
      // The cast holds because only TestResult objects enter _finished. The entry is the bare
      // name: Finish("a1") logs "a1".
      log.events.push_back(static_cast<TestResult&>(*r).Name());
    }));
  }
  void FinishWithout(const std::string& result) { _finished.push_back(std::make_shared<TestResult>(result, nullptr)); }
  void FinishWith(const std::string& result, IThreadingData::Action action) {
    _finished.push_back(std::make_shared<TestResult>(result, std::move(action)));
  }
  std::size_t Waiting() const { return _finished.size(); }

  // Hands out one result per call, oldest first; null means nothing is ready.
  std::shared_ptr<IThreadingData> ExtractNextFinishedData() override {
    if (_finished.empty()) return nullptr;
    auto next = _finished.front();
    _finished.pop_front();
    return next;
  }
  bool Stop() override {
    _log.events.push_back("stop " + _name);
    return true;
  }

 private:
  std::string _name;
  PumpLog& _log;
  std::deque<std::shared_ptr<IThreadingData>> _finished;
};

class MainThreadPumpTest : public ::testing::Test {
 protected:
  std::shared_ptr<TestWorker> NewWorker(const std::string& name) { return std::make_shared<TestWorker>(name, log); }
  std::vector<std::string> Frame() {
    log.events.clear();
    harness.Step();
    return log.events;
  }

  PumpLog log;  // outlives the engine, whose teardown stops the workers
  // Members initialise in declaration order: the harness exists before the object is created, and
  // the object before its component.
  test::HeadlessHarness harness;
  engine::GameObject* object = engine::GameObject::Create("Pump");
  MainThreadPumpDefaultImpl* pump = object->AddComponent<MainThreadPumpDefaultImpl>();
};

using Events = std::vector<std::string>;

TEST_F(MainThreadPumpTest, OneResultPerWorkerAndFrameInRegistrationOrder) {
  auto a = NewWorker("a"), b = NewWorker("b");
  a->Finish("a1");
  a->Finish("a2");
  b->Finish("b1");
  // b is registered before a, so b1 leads although a's queue was filled first.
  pump->RegisterThread(b);
  pump->RegisterThread(a);
  pump->RegisterThread(b);  // listed once: still one result per frame

  EXPECT_EQ(Frame(), (Events{"b1", "a1"}));
  EXPECT_EQ(Frame(), (Events{"a2"}));
  EXPECT_EQ(Frame(), Events{});
}

TEST_F(MainThreadPumpTest, ResultWithoutCallbackIsTakenAndDropped) {
  auto a = NewWorker("a");
  a->FinishWithout("silent");
  a->Finish("a2");
  pump->RegisterThread(a);
  EXPECT_EQ(Frame(), Events{});
  // The silent result used up a's turn in that frame, so a2 is still queued.
  EXPECT_EQ(a->Waiting(), 1u);
  EXPECT_EQ(Frame(), (Events{"a2"}));
}

TEST_F(MainThreadPumpTest, ChangesToTheListDuringAFrame) {
  auto a = NewWorker("a"), b = NewWorker("b"), c = NewWorker("c");
  // a's callback unregisters b, which is then skipped, and registers c,
  // which waits for the next frame.
  a->FinishWith("a1", [&](const std::shared_ptr<IThreadingData>&) {
    log.events.push_back("a1");
    pump->UnRegisterThread(b);
    pump->RegisterThread(c);
  });
  b->Finish("b1");
  c->Finish("c1");
  pump->RegisterThread(a);
  pump->RegisterThread(b);

  EXPECT_EQ(Frame(), (Events{"a1"}));
  // b was not asked for its result, so b1 stays in its queue.
  EXPECT_EQ(b->Waiting(), 1u);
  EXPECT_EQ(Frame(), (Events{"c1"}));
}

TEST_F(MainThreadPumpTest, InactivePumpHandsNothingOver) {
  auto a = NewWorker("a");
  a->Finish("a1");
  pump->RegisterThread(a);
  // While the object is inactive the result stays queued; it is delivered after reactivation, not
  // lost.
  object->SetActive(false);
  EXPECT_EQ(Frame(), Events{});
  object->SetActive(true);
  EXPECT_EQ(Frame(), (Events{"a1"}));
}

TEST_F(MainThreadPumpTest, DestroyStopsEveryWorkerOnceInOrder) {
  auto a = NewWorker("a"), b = NewWorker("b"), gone = NewWorker("gone");
  pump->RegisterThread(a);
  pump->RegisterThread(gone);
  pump->RegisterThread(b);
  pump->UnRegisterThread(gone);
  // Frame() clears the log before stepping, so the stop entries show that teardown happens during
  // the step, not inside Destroy.
  engine::Destroy(object);
  EXPECT_EQ(Frame(), (Events{"stop a", "stop b"}));
}

TEST_F(MainThreadPumpTest, PumpNeverCreatedStillStopsItsWorkers) {
  engine::GameObject* hidden = engine::GameObject::Create("Hidden");
  // Deactivated before the component is added and never activated, so stopping the worker must not
  // depend on the pump having been active.
  hidden->SetActive(false);
  auto* neverCreated = hidden->AddComponent<MainThreadPumpDefaultImpl>();
  auto a = NewWorker("a");
  neverCreated->RegisterThread(a);
  engine::Destroy(hidden);
  EXPECT_EQ(Frame(), (Events{"stop a"}));
}

}  // namespace
