#include "creatures/creatures_install.h"

#include <memory>

#include "creatures/appearance_color_manager.h"
#include "creatures/creature_manager.h"
#include "creatures/creature_texture_manager.h"
#include "framework/cs.h"

void InstallCreatures() {
  CS::JoinServiceTable<AppearanceColorManager>(18, [] { return std::make_shared<AppearanceColorManager>(CS::NSSvc()); });
  CS::JoinServiceTable<CreatureTextureManager>(20, [] {
    return std::make_shared<CreatureTextureManager>(CS::NamedDataPoolSvc(), CS::TextFileSvc());
  });
  // Before the player manager, which is built with it.
  CS::JoinServiceTable<CreatureManager>(23, [] {
    return std::make_shared<CreatureManager>(CS::LogSvc(), CS::NamedDataPoolSvc(), CS::NSSvc(), CS::DTM(), CS::SICM());
  });
  // Portraits read under the previous profile are not this one's.
  CS::JoinResetList(5, [] {
    if (auto* ctm = CS::CTM()) ctm->Reset();
  });
  // The current box follows the profile just loaded or created. The catalogue
  // has no reset: the editors' selection outlives profiles.
  CS::JoinResetList(6, [] {
    if (auto* crm = CS::CRM()) crm->Reset();
  });
}
