#pragma once
#include <string_view>

namespace engine {
class GameObject;
}

namespace scenes {

// The nine popup objects of the popup controller, each a template of its own,
// and the controller with all nine ("Prefabs/Popups/PopupsController"): a
// scene that raises popups instantiates the controller template, so every
// scene gets the same nine popups. The controller's object is an overlay
// canvas above the scene's own UI, tagged "PopupsController".
inline constexpr std::string_view kPopupsControllerTemplate = "Prefabs/Popups/PopupsController";
inline constexpr std::string_view kYesNoPopupTemplate = "Prefabs/Popups/YesNo";
inline constexpr std::string_view kBuyPopupTemplate = "Prefabs/Popups/Buy";
inline constexpr std::string_view kInfoPopupTemplate = "Prefabs/Popups/Info";
inline constexpr std::string_view kInputTextPopupTemplate = "Prefabs/Popups/InputText";
inline constexpr std::string_view kLevelUpPopupTemplate = "Prefabs/Popups/LevelUp";
inline constexpr std::string_view kTaskFinishedPopupTemplate = "Prefabs/Popups/TaskFinished";
inline constexpr std::string_view kTaskStartedPopupTemplate = "Prefabs/Popups/TaskStarted";
inline constexpr std::string_view kStickerFoundPopupTemplate = "Prefabs/Popups/StickerFound";
inline constexpr std::string_view kDailyGoalPopupTemplate = "Prefabs/Popups/DailyGoal";

// Drawn above every other canvas of a scene.
inline constexpr int kPopupsSortingOrder = 100;

// Registers the ten templates above.
void RegisterPopupTemplates();

}  // namespace scenes
