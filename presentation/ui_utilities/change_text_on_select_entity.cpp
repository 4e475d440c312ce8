/*
 * Translates the key once on creation; selecting writes the text and replaces the running dialog
 * with the key's voice clip, while deselecting clears only a label that still shows that text.
 */
#include "presentation/ui_utilities/change_text_on_select_entity.h"

#include "engine/ui/label.h"
#include "framework/cs.h"
#include "presentation/audio/sound_manager.h"

void ChangeTextOnSelectEntity::OnCreated() { _txt = CS::TR(TRToSet); }

void ChangeTextOnSelectEntity::OnSelect() {
  if (engine::Label* label = Label.Get()) label->SetText(_txt);
  if (SoundManager* sound = CS::SM()) {
    if (auto clip = sound->GetLocalizedSound(TRToSet)) {
      sound->StopDialog();
      sound->PlayDialog(clip, false);
    }
  }
}

void ChangeTextOnSelectEntity::OnDeselect() {
  engine::Label* label = Label.Get();
  if (label && label->Text() == _txt) label->SetText("");
}
