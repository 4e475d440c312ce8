#pragma once
#include <string_view>

namespace scenes {

// The power-up upgrade screen ("Prefabs/Powerups/UpgradeScreen"): an overlay
// canvas above the scene's own UI and below the popups, closed until
// "Global.Popup.Open.Powerups"; six entries (one per power-up) and the
// shared detail panel with its buy button. A scene that offers upgrades
// instantiates it once, with the popup controller (the buy popup) and a
// button that opens it ("Prefabs/Powerups/OpenButton").
inline constexpr std::string_view kPowerupsUpgradeScreenTemplate = "Prefabs/Powerups/UpgradeScreen";
inline constexpr std::string_view kOpenPowerupsButtonTemplate = "Prefabs/Powerups/OpenButton";
// Between the scene's own canvases and the popups.
inline constexpr int kPowerupsSortingOrder = 50;

void RegisterPowerupsUpgradeTemplates();

}  // namespace scenes
