#include "creatures/creatures_install.h"

#include <memory>

#include "creatures/appearance_color_manager.h"
#include "creatures/creature_manager.h"
#include "framework/cs.h"

void InstallCreatures() {
  CS::JoinServiceTable<AppearanceColorManager>(18, [] { return std::make_shared<AppearanceColorManager>(CS::NSSvc()); });
  // Before the player manager, which is built with it.
  CS::JoinServiceTable<CreatureManager>(23, [] {
    return std::make_shared<CreatureManager>(CS::LogSvc(), CS::NamedDataPoolSvc(), CS::NSSvc(), CS::DTM(), CS::SICM());
  });
  // The current box follows the profile just loaded or created. The catalogue
  // has no reset: the editors' selection outlives profiles.
  CS::JoinResetList(6, [] {
    if (auto* crm = CS::CRM()) crm->Reset();
  });
}
