#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "framework/service_container.h"

class ILogger;
class Loca;
class IRandom;
class ICompressor;
enum class SignalServiceDefaultEnum;
template <class E>
class ISignal;
class IIHierarchicalSignalService;
class IDateTime;
class DataPoolManagerEntryDefaultImpl;
template <class E>
class IDataPool;
class ITextFileService;
class IBinaryFileService;
class ISerializer;
template <class E>
class IPersistentDataPool;
class INamedDataPool;
class SimpleIntCacheManager;
class SimpleStringCacheManager;
class AvatarTexManager;
class CreatureTextureManager;
class AppearanceColorManager;
class DateTimeManager;
class CreatureManager;
class SavegameManager;
class DialogManager;
class InventoryManager;
class LocationManager;
class PlayerManager;
class CourseManager;
class SoundManager;
class AssignmentManager;
class StickerManager;
class AdsManager;

// The static service locator. Every service is created once by FillServices
// and lives for the whole run; accessors give none until then.
class CS {
 public:
  static void FillServices();
  static void PrepareServices();
  static void ResetManagers();

  template <class T>
  static T* Get() {
    return Container().Get<T>();
  }
  template <class T>
  static bool AddService(std::shared_ptr<T> service) {
    return Container().AddService<T>(std::move(service));
  }
  // Whether something is registered under T.
  template <class T>
  static bool Has() {
    return Container().Has<T>();
  }

  static ILogger* LogSvc();
  static ::Loca* Loca();
  static IRandom* RandSvc();
  static ICompressor* CompressorSvc();
  static ISignal<SignalServiceDefaultEnum>* SigSvc();
  static IIHierarchicalSignalService* NSSvc();
  static IDateTime* DateSvc();
  static IDataPool<DataPoolManagerEntryDefaultImpl>* DataPoolSvc();
  static ITextFileService* TextFileSvc();
  static IBinaryFileService* BinaryFileSvc();
  static ISerializer* JSONSvc();
  static IPersistentDataPool<DataPoolManagerEntryDefaultImpl>* DataPersistSvc();
  static INamedDataPool* NamedDataPoolSvc();
  static SimpleIntCacheManager* SICM();
  static SimpleStringCacheManager* SSCM();
  static AvatarTexManager* ATM();
  static CreatureTextureManager* CTM();
  static AppearanceColorManager* ACM();
  static DateTimeManager* DTM();
  static CreatureManager* CRM();
  static SavegameManager* SGM();
  static DialogManager* DM();
  static InventoryManager* IM();
  static LocationManager* LM();
  static PlayerManager* PM();
  static CourseManager* CM();
  static SoundManager* SM();
  static AssignmentManager* AM();
  static StickerManager* STM();
  static AdsManager* ADS();

  // Logging shortcuts; before the logger exists they go to the engine console.
  static void LD(const std::string& msg);
  static void LW(const std::string& msg);
  static void LE(const std::string& msg);
  // No console fallback.
  static void L(const std::string& msg, int level);
  // "CS NOT INITIALIZED" while there is no localisation.
  static std::string TR(const std::string& key);

  // The creation table of FillServices, in row order. The framework's own
  // services hold their rows from the start; each game service joins at its
  // row when its subsystem installs itself, so FillServices never names a
  // layer above the framework. Joining a taken row replaces it.
  //
  // Row `row` registers under T what `create` returns (built from the
  // services registered before it). While T is registered the row builds
  // nothing: a second start-up keeps the first services, and a service that
  // attaches handlers as it is built must not be made only to be dropped.
  template <class T, class Create>
  static void JoinServiceTable(int row, Create create) {
    JoinServiceRow(row, ServiceRow<T>(std::move(create)));
  }
  // The body of such a row.
  template <class T, class Create>
  static std::function<void()> ServiceRow(Create create) {
    return [create = std::move(create)]() mutable {
      if (!Has<T>()) AddService<T>(create());
    };
  }
  // The reset list of ResetManagers, likewise by position.
  static void JoinResetList(int position, std::function<void()> reset);

  // Localisation belongs to a layer above the framework: it joins with the
  // step PrepareServices runs last (the default language) and with the
  // function TR translates through while a localisation service exists.
  static void JoinLocalisation(std::function<void()> prepare, std::function<std::string(const std::string&)> translate);

  // Tests only: drops every service (newest first) so the next test starts
  // clean.
  static void ResetForTests();

 private:
  static void JoinServiceRow(int row, std::function<void()> build);
  static ServiceContainer& Container();
  static std::unique_ptr<ServiceContainer>& Holder();
};
