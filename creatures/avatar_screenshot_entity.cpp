/*
 * Waits for the editor's leave signal while enabled, then hands both render targets to the
 * portrait service. Disabling unregisters with the same object and method that were registered.
 */
#include "creatures/avatar_screenshot_entity.h"

#include "creatures/appearance_color_manager.h"
#include "creatures/avatar_tex_manager.h"
#include "engine/render/render_texture.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"

void AvatarScreenshotEntity::OnEnabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->RegisterCallback(AppearanceColorManager::SIG_EDITOR_LEAVE,
                              Callback::Bind(this, &AvatarScreenshotEntity::OnTakeScreenshot));
}

void AvatarScreenshotEntity::OnDisabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->UnregisterCallback(AppearanceColorManager::SIG_EDITOR_LEAVE,
                                Callback::Bind(this, &AvatarScreenshotEntity::OnTakeScreenshot));
}

void AvatarScreenshotEntity::OnTakeScreenshot() {
  AvatarTexManager* atm = CS::ATM();
  if (!atm) {
    CS::LE("AvatarScreenshotEntity - no portrait service; the portraits are not saved");
    return;
  }
  // The two saves are independent: when the full portrait cannot be stored, the thumbnail is still
  // tried.
  atm->SaveAvatarTexture(FullRT);
  atm->SaveAvatarThumb(ThumbRT);
}
