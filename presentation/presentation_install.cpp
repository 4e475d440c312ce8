#include "presentation/presentation_install.h"

#include <memory>

#include "framework/cs.h"
#include "presentation/localisation/loca.h"
#include "presentation/audio/sound_manager.h"

void InstallPresentation() {
  // The table is loaded later (start-up sets the default language), when the
  // serializer it reads with exists.
  CS::JoinServiceTable(2, [] { CS::AddService<Loca>(std::make_shared<Loca>()); });
  CS::JoinServiceTable(28, [] {
    CS::AddService<SoundManager>(
        std::make_shared<SoundManager>(CS::NSSvc(), CS::NamedDataPoolSvc(), CS::Loca(), CS::LogSvc()));
  });
  CS::JoinLocalisation(
      [] {
        if (auto* loca = CS::Loca()) loca->SetLoca(std::string(Loca::LANGUAGE_DE));
      },
      [](const std::string& key) { return CS::Loca()->TR(key); });
}
