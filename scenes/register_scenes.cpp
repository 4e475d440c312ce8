/*
 * Installs the subsystems once, then registers the object templates and after them the scenes with
 * the engine. RegisterAllScenes is the entry point and calls InstallGame itself before anything is
 * registered.
 */
#include "scenes/register_scenes.h"

#include "ads/ads_install.h"
#include "courses/courses_install.h"
#include "creatures/avatar_install.h"
#include "creatures/creatures_install.h"
#include "game_state/game_state_install.h"
#include "presentation/presentation_install.h"
#include "presentation/start_up_install.h"
#include "scenes/course_scene.h"
#include "scenes/course_screens.h"
#include "scenes/avatar_editor_scene.h"
#include "scenes/game_scenes.h"
#include "scenes/hub_scenes.h"
#include "scenes/location_sticker_templates.h"
#include "scenes/popup_templates.h"
#include "scenes/powerups_upgrade_templates.h"
#include "scenes/sticker_templates.h"

namespace scenes {

void InstallGame() {
  static bool installed = false;
  if (installed) return;
  // Set before the installers run, so a call made from inside one of them returns at once.
  installed = true;
  InstallCreatures();
  InstallAvatar();
  InstallGameState();
  InstallPresentation();
  InstallAds();
  InstallCourses();
  InstallStartUp();
}

// Only the installation is guarded; a second call would go through all the registrations again.
void RegisterAllScenes() {
  InstallGame();
  RegisterPopupTemplates();
  RegisterStickerTemplates();
  RegisterPowerupsUpgradeTemplates();
  RegisterLocationStickerTemplates();
  RegisterRootScene();
  RegisterInBetweenScene();
  RegisterProfileScene();
  RegisterAvatarEditorScene();
  RegisterStableScene();
  RegisterCourseScene();
  RegisterCourseScreens();
  // Last: the map stands in for every place whose scene is not registered yet.
  RegisterMapScene();
}

}  // namespace scenes
