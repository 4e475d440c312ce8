/*
 * Keeps one process-wide service container, with one ordered table of steps that fill it and
 * another that reset what it holds. Rows, reset steps and localisation hooks are joined first;
 * FillServices then runs the build rows, and PrepareServices configures the logger and runs the
 * localisation preparation. The getters ask for a service by its type, and the code here tests
 * their result for null before using it, so logging and resetting can be called before the
 * container is filled.
 */
#include "framework/cs.h"

#include <map>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "framework/binary_file_service_default_impl.h"
#include "framework/compressor_default_impl.h"
#include "framework/data_pool_manager_default_impl.h"
#include "framework/data_pool_manager_entry_default_impl.h"
#include "framework/date_time_default_impl.h"
#include "framework/date_time_manager.h"
#include "framework/json_serializer_default_impl.h"
#include "framework/named_data_pool_default_impl.h"
#include "framework/simple_int_cache_manager.h"
#include "framework/simple_string_cache_manager.h"
#include "framework/text_file_service_default_impl.h"
#include "framework/hierarchical_signal_service_default_impl.h"
#include "framework/location_manager.h"
#include "framework/logger_default_impl.h"
#include "framework/persistent_data_pool_manager_default_impl.h"
#include "framework/random_service_default_impl.h"
#include "framework/signal_service_default_impl.h"

// A function-local static is made on first use, so static initialisers elsewhere can reach it in
// whatever order they run. It is returned by reference because both Container and ResetForTests
// change the pointer itself.
std::unique_ptr<ServiceContainer>& CS::Holder() {
  static std::unique_ptr<ServiceContainer> container;
  return container;
}

ServiceContainer& CS::Container() {
  auto& holder = Holder();
  // Also makes a fresh, empty container on the first use after ResetForTests.
  if (!holder) holder = std::make_unique<ServiceContainer>();
  return *holder;
}

// Only the container goes. Joined rows, reset steps and localisation hooks stay in their own
// statics, so a later FillServices runs the same rows again.
void CS::ResetForTests() { Holder().reset(); }

namespace {
using Table = std::map<int, std::function<void()>>;

// The map is walked in ascending key order, so a row's number is its place in the build order. Row
// 13, for example, asks for services 11, 9, 4, 6 and 1, all lower than itself. A new row needs a
// number above those of the services its factory asks for.
Table& ServiceRows() {
  using PoolEntry = DataPoolManagerEntryDefaultImpl;
  // Each service is built from the ones registered before it.
  static Table rows = {
      {1, CS::ServiceRow<ILogger>([] { return std::make_shared<LoggerDefaultImpl>(); })},
      {3, CS::ServiceRow<IRandom>([] { return std::make_shared<RandomServiceDefaultImpl>(); })},
      {4, CS::ServiceRow<ICompressor>([] { return std::make_shared<CompressorDefaultImpl>(); })},
      {5,
       CS::ServiceRow<ISignal<SignalServiceDefaultEnum>>(
           [] { return std::make_shared<SignalServiceDefaultImpl<SignalServiceDefaultEnum>>(); })},
      {6,
       CS::ServiceRow<IIHierarchicalSignalService>(
           [] { return std::make_shared<HierarchicalSignalServiceDefaultImpl>(CS::LogSvc()); })},
      {7, CS::ServiceRow<IDateTime>([] { return std::make_shared<DateTimeDefaultImpl>(); })},
      {8, CS::ServiceRow<IDataPool<PoolEntry>>([] { return std::make_shared<DataPoolManagerDefaultImpl<PoolEntry>>(); })},
      {9,
       CS::ServiceRow<ITextFileService>([] {
         // The folder is read when this row runs, not when the table is made, so joining rows does
         // not touch the engine.
         return std::make_shared<TextFileServiceDefaultImpl>(CS::LogSvc(),
                                                             engine::Engine::Instance().Config().dataDir);
       })},
      {10, CS::ServiceRow<IBinaryFileService>([] { return std::make_shared<BinaryFileServiceDefaultImpl>(CS::LogSvc()); })},
      {11, CS::ServiceRow<ISerializer>([] { return std::make_shared<JSONSerializerDefaultImpl>(CS::LogSvc()); })},
      {12,
       CS::ServiceRow<IPersistentDataPool<PoolEntry>>([] {
         return std::make_shared<PersistentDataPoolManagerDefaultImpl<PoolEntry>>(CS::JSONSvc(), CS::TextFileSvc(),
                                                                                  CS::CompressorSvc());
       })},
      {13,
       CS::ServiceRow<INamedDataPool>([] {
         return std::make_shared<NamedDataPoolDefaultImpl>(CS::JSONSvc(), CS::TextFileSvc(), CS::CompressorSvc(),
                                                           CS::NSSvc(), CS::LogSvc());
       })},
      {14, CS::ServiceRow<LocationManager>([] { return std::make_shared<LocationManager>(CS::LogSvc()); })},
      {16, CS::ServiceRow<SimpleIntCacheManager>([] { return std::make_shared<SimpleIntCacheManager>(CS::LogSvc()); })},
      {17, CS::ServiceRow<SimpleStringCacheManager>([] { return std::make_shared<SimpleStringCacheManager>(CS::LogSvc()); })},
      {21, CS::ServiceRow<DateTimeManager>([] { return std::make_shared<DateTimeManager>(CS::NamedDataPoolSvc()); })},
  };
  return rows;
}

// Keys give the order here too: a step joined at 5 runs after both caches and before the location
// memory, while one joined above 10 would run after it.
Table& ResetSteps() {
  // Both scratch caches first, the location memory last.
  static Table steps = {
      {1,
       [] {
         // The null test lets ResetManagers run when this service has not been built.
         if (auto* c = CS::SICM()) c->Reset();
       }},
      {2,
       [] {
         if (auto* c = CS::SSCM()) c->Reset();
       }},
      {10,
       [] {
         if (auto* lm = CS::LM()) lm->Reset();
       }},
  };
  return steps;
}
}  // namespace

// Both hooks may be empty, and each is tested before it is called.
struct LocalisationHooks {
  std::function<void()> prepare;
  std::function<std::string(const std::string&)> translate;
};
LocalisationHooks& Localisation() {
  static LocalisationHooks hooks;
  return hooks;
}

// Assigning by number replaces a row that already has it; a free number such as 15 slots in
// between 14 and 16. Joining builds nothing by itself, so a row has to be in the table before
// FillServices reaches its place.
void CS::JoinServiceRow(int row, std::function<void()> build) { ServiceRows()[row] = std::move(build); }
void CS::JoinResetList(int position, std::function<void()> reset) { ResetSteps()[position] = std::move(reset); }

void CS::FillServices() {
  for (auto& [row, create] : ServiceRows()) create();
}

void CS::JoinLocalisation(std::function<void()> prepare,
                          std::function<std::string(const std::string&)> translate) {
  // Replaces both hooks together, so the last join wins and an empty argument clears its hook.
  Localisation() = {std::move(prepare), std::move(translate)};
}

void CS::PrepareServices() {
  // The logger is set up before the localisation hook runs, so that whatever the hook logs already
  // has this prefix and level. Without a logger the hook still runs.
  if (auto* log = LogSvc()) {
    log->SetPrefix("Lumora");
    log->SetLogLevel(1);
  }
  if (Localisation().prepare) Localisation().prepare();
}

void CS::ResetManagers() {
  for (auto& [position, reset] : ResetSteps()) reset();
}

ILogger* CS::LogSvc() { return Get<ILogger>(); }
// The leading :: is needed: inside this method plain Loca names the method, not the class.
Loca* CS::Loca() { return Get<::Loca>(); }
IRandom* CS::RandSvc() { return Get<IRandom>(); }
ICompressor* CS::CompressorSvc() { return Get<ICompressor>(); }
ISignal<SignalServiceDefaultEnum>* CS::SigSvc() { return Get<ISignal<SignalServiceDefaultEnum>>(); }
IIHierarchicalSignalService* CS::NSSvc() { return Get<IIHierarchicalSignalService>(); }
IDateTime* CS::DateSvc() { return Get<IDateTime>(); }
IDataPool<DataPoolManagerEntryDefaultImpl>* CS::DataPoolSvc() {
  // The same type that row 8 names through its PoolEntry alias; the two must stay in step.
  return Get<IDataPool<DataPoolManagerEntryDefaultImpl>>();
}
ITextFileService* CS::TextFileSvc() { return Get<ITextFileService>(); }
IBinaryFileService* CS::BinaryFileSvc() { return Get<IBinaryFileService>(); }
ISerializer* CS::JSONSvc() { return Get<ISerializer>(); }
IPersistentDataPool<DataPoolManagerEntryDefaultImpl>* CS::DataPersistSvc() {
  return Get<IPersistentDataPool<DataPoolManagerEntryDefaultImpl>>();
}
INamedDataPool* CS::NamedDataPoolSvc() { return Get<INamedDataPool>(); }
SimpleIntCacheManager* CS::SICM() { return Get<SimpleIntCacheManager>(); }
SimpleStringCacheManager* CS::SSCM() { return Get<SimpleStringCacheManager>(); }
// The built-in table has no row for this type, so it takes a row added through JoinServiceRow for
// FillServices to build it.
AvatarTexManager* CS::ATM() { return Get<AvatarTexManager>(); }
CreatureTextureManager* CS::CTM() { return Get<CreatureTextureManager>(); }
AppearanceColorManager* CS::ACM() { return Get<AppearanceColorManager>(); }
DateTimeManager* CS::DTM() { return Get<DateTimeManager>(); }
CreatureManager* CS::CRM() { return Get<CreatureManager>(); }
SavegameManager* CS::SGM() { return Get<SavegameManager>(); }
DialogManager* CS::DM() { return Get<DialogManager>(); }
InventoryManager* CS::IM() { return Get<InventoryManager>(); }
LocationManager* CS::LM() { return Get<LocationManager>(); }
PlayerManager* CS::PM() { return Get<PlayerManager>(); }
CourseManager* CS::CM() { return Get<CourseManager>(); }
SoundManager* CS::SM() { return Get<SoundManager>(); }
AssignmentManager* CS::AM() { return Get<AssignmentManager>(); }
StickerManager* CS::STM() { return Get<StickerManager>(); }
AdsManager* CS::ADS() { return Get<AdsManager>(); }

// Falls back to the engine console, so messages logged before the logger is built, or after the
// container is reset, still appear.
void CS::LD(const std::string& msg) {
  if (auto* log = LogSvc()) {
    log->LogDebug(msg);
  } else {
    engine::Console::Log(msg);
  }
}

void CS::LW(const std::string& msg) {
  if (auto* log = LogSvc()) {
    log->LogWarning(msg);
  } else {
    engine::Console::Warning(msg);
  }
}

void CS::LE(const std::string& msg) {
  if (auto* log = LogSvc()) {
    log->LogError(msg);
  } else {
    engine::Console::Error(msg);
  }
}

void CS::L(const std::string& msg, int level) {
  // Unlike LD, LW and LE, this has no console fallback: without a logger the message is dropped.
  if (auto* log = LogSvc()) log->Log(msg, level);
}

std::string CS::TR(const std::string& key) {
  // Both tests are needed: the hook outlives ResetForTests, so its presence does not show that
  // Loca exists. Callers get this fixed text, not an empty string or the key.
  if (!Loca() || !Localisation().translate) return "CS NOT INITIALIZED";
  return Localisation().translate(key);
}
