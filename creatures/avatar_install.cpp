#include "creatures/avatar_install.h"

#include <memory>

#include "creatures/avatar_tex_manager.h"
#include "framework/cs.h"

void InstallAvatar() {
  CS::JoinServiceTable<AvatarTexManager>(19, [] {
    return std::make_shared<AvatarTexManager>(CS::NamedDataPoolSvc(), CS::TextFileSvc());
  });
  // The cached portrait follows the profile just loaded or created.
  CS::JoinResetList(4, [] {
    if (auto* atm = CS::ATM()) atm->Reset();
  });
}
