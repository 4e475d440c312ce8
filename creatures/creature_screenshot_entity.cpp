/*
 * Turns the signal that an editor was left into one portrait save. The handler is registered while
 * the behaviour is enabled. Each signal hands FullRT and the roster's current box number to the
 * portrait service. Nothing is remembered between signals, so the box is the one current at that
 * moment.
 */
#include "creatures/creature_screenshot_entity.h"

#include "creatures/appearance_color_manager.h"
#include "creatures/creature_manager.h"
#include "creatures/creature_texture_manager.h"
#include "engine/render/render_texture.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"

void CreatureScreenshotEntity::OnEnabled() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->RegisterCallback(AppearanceColorManager::SIG_EDITOR_LEAVE,
                              Callback::Bind(this, &CreatureScreenshotEntity::OnTakeScreenshot));
}

void CreatureScreenshotEntity::OnDisabled() {
  // The registered callback is not kept, so removal relies on binding the same object and method
  // again.
  if (IIHierarchicalSignalService* signals = CS::NSSvc())
    signals->UnregisterCallback(AppearanceColorManager::SIG_EDITOR_LEAVE,
                                Callback::Bind(this, &CreatureScreenshotEntity::OnTakeScreenshot));
}

void CreatureScreenshotEntity::OnTakeScreenshot() {
  CreatureTextureManager* ctm = CS::CTM();
  CreatureManager* crm = CS::CRM();
  if (!ctm || !crm) {
    CS::LE("CreatureScreenshotEntity - no portrait service or roster; no portrait taken");
    return;
  }
  // A box number of 0 has no creature: its file would be read by nobody.
  if (crm->CurrentCreatureBox() <= 0) {
    CS::LW("CreatureScreenshotEntity - no current creature box; no portrait taken");
    return;
  }
  ctm->SaveCreatureTexture(FullRT, crm->CurrentCreatureBox());
}
