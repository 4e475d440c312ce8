/*
 * Passes the clip to the sound service on a press or on enable; without the service nothing
 * happens.
 */
#include "presentation/audio/interface_audio_entity.h"

#include "framework/cs.h"
#include "presentation/audio/sound_manager.h"

void InterfaceAudioEntity::OnInteract() {
  if (SoundManager* sound = CS::SM()) sound->PlayInterface(Clip, true);
}

void InterfaceAudioEntity::OnEnabled() {
  if (PlayOnAwake) OnInteract();
}
