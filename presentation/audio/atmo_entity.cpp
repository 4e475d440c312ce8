/*
 * Loads the ambience clip on enable and hands it to the sound service, which loops it; on disable
 * it undoes this only if the clip got that far. _AtmoLoaded links the two halves.
 */
#include "presentation/audio/atmo_entity.h"

#include <memory>

#include "engine/audio/audio_resources.h"
#include "engine/render/art_resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "framework/cs.h"
#include "presentation/audio/sound_manager.h"

void AtmoEntity::OnEnabled() {
  if (AtmoID.empty()) return;
  std::shared_ptr<engine::AudioClip> clip = engine::LoadAudioClip(engine::Assets(), std::string(ATMO_PATH) + AtmoID);
  if (!clip) {
    engine::Console::Error("Atmo $" + AtmoID + " not found!");
    return;
  }
  SoundManager* sound = CS::SM();
  if (!sound) return;
  // Records that the clip was handed over, not that a source was free to play it.
  _AtmoLoaded = true;
  sound->PlayAtmo(clip, true);
}

void AtmoEntity::OnDisabled() {
  if (!_AtmoLoaded) return;
  // StopAtmo comes before the unloading because it takes the clip off the sources, which would
  // otherwise still refer to it.
  if (SoundManager* sound = CS::SM()) sound->StopAtmo();
  _AtmoLoaded = false;
  if (engine::Engine::Exists()) {
    engine::UnloadUnusedAudioClips(engine::Assets());
    engine::UnloadUnusedArt(engine::Assets());
  }
}
