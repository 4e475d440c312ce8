#include "presentation/presentation_install.h"

#include <memory>

#include "framework/cs.h"
#include "presentation/loca.h"

void InstallPresentation() {
  // The table is loaded later (start-up sets the default language), when the
  // serializer it reads with exists.
  CS::JoinServiceTable(2, [] { CS::AddService<Loca>(std::make_shared<Loca>()); });
  CS::JoinLocalisation(
      [] {
        if (auto* loca = CS::Loca()) loca->SetLoca(std::string(Loca::LANGUAGE_DE));
      },
      [](const std::string& key) { return CS::Loca()->TR(key); });
}
