#include "framework/cs.h"

#include "engine/console.h"
#include "engine/engine.h"
#include "framework/date_time_default_impl.h"
#include "framework/hierarchical_signal_service_default_impl.h"
#include "framework/location_manager.h"
#include "framework/logger_default_impl.h"
#include "framework/random_service_default_impl.h"

std::unique_ptr<ServiceContainer>& CS::Holder() {
  static std::unique_ptr<ServiceContainer> container;
  return container;
}

ServiceContainer& CS::Container() {
  auto& holder = Holder();
  if (!holder) holder = std::make_unique<ServiceContainer>();
  return *holder;
}

void CS::ResetForTests() { Holder().reset(); }

void CS::FillServices() {
  // Each service is built from the ones registered before it, in this order.
  AddService<ILogger>(std::make_shared<LoggerDefaultImpl>());
  AddService<IRandom>(std::make_shared<RandomServiceDefaultImpl>());
  AddService<IIHierarchicalSignalService>(std::make_shared<HierarchicalSignalServiceDefaultImpl>(LogSvc()));
  AddService<IDateTime>(std::make_shared<DateTimeDefaultImpl>());
  AddService<LocationManager>(std::make_shared<LocationManager>(LogSvc()));
}

void CS::PrepareServices() {
  if (auto* log = LogSvc()) {
    log->SetPrefix("Lumora");
    log->SetLogLevel(1);
  }
}

void CS::ResetManagers() {
  if (auto* lm = LM()) lm->Reset();
}

ILogger* CS::LogSvc() { return Get<ILogger>(); }
Loca* CS::Loca() { return Get<::Loca>(); }
IRandom* CS::RandSvc() { return Get<IRandom>(); }
ICompressor* CS::CompressorSvc() { return Get<ICompressor>(); }
ISignal<SignalServiceDefaultEnum>* CS::SigSvc() { return Get<ISignal<SignalServiceDefaultEnum>>(); }
IIHierarchicalSignalService* CS::NSSvc() { return Get<IIHierarchicalSignalService>(); }
IDateTime* CS::DateSvc() { return Get<IDateTime>(); }
IDataPool<DataPoolManagerEntryDefaultImpl>* CS::DataPoolSvc() {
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
  if (auto* log = LogSvc()) log->Log(msg, level);
}

std::string CS::TR(const std::string& key) {
  // Localisation joins the locator with its own service; until then there is
  // nothing to translate with.
  return "CS NOT INITIALIZED";
}
