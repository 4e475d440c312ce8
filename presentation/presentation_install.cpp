#include "presentation/presentation_install.h"

#include <memory>

#include "framework/cs.h"
#include "presentation/localisation/loca.h"
#include "presentation/audio/sound_manager.h"

void InstallPresentation() {
  // The table is loaded later (start-up sets the default language), when the
  // serializer it reads with exists.
  CS::JoinServiceTable<Loca>(2, [] {
    auto loca = std::make_shared<Loca>();
    // The game services below this layer translate through the interface.
    CS::AddService<ILoca>(loca);
    return loca;
  });
  CS::JoinServiceTable<SoundManager>(28, [] {
    return std::make_shared<SoundManager>(CS::NSSvc(), CS::NamedDataPoolSvc(), CS::Loca(), CS::LogSvc());
  });
  CS::JoinLocalisation(
      [] {
        if (auto* loca = CS::Loca()) loca->SetLoca(std::string(Loca::LANGUAGE_DE));
      },
      [](const std::string& key) { return CS::Loca()->TR(key); });
}
