/*
 * Builds the power-up upgrade screen and a separate button that opens it. The screen has six
 * tiles, each with its own UpgradeButtonEntity, and a single detail panel for all of them:
 * BuildDetail creates the panel first, and BuildEntry then gives every entry pointers to the same
 * labels. The one buy button calls all entries in turn. The open button knows nothing of the
 * screen and only dispatches a signal, so the two templates can be placed independently.
 */
#include "scenes/powerups_upgrade_templates.h"

#include <array>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game_state/global_definitions.h"
#include "presentation/animation/ui_default_animation.h"
#include "presentation/localisation/label_localizer.h"
#include "presentation/popups/signal_button_entity.h"
#include "presentation/powerups/powerups_upgrade_popup_entity.h"
#include "presentation/powerups/upgrade_button_entity.h"
#include "scenes/ui_building.h"

namespace scenes {
namespace {
using engine::GameObject;
using engine::Vector2;
using G = GlobalDefinitions;

constexpr engine::Color kBlockerColor{0.05f, 0.06f, 0.12f, 0.7f};
constexpr engine::Color kPanelColor{0.98f, 0.96f, 0.9f, 1.f};
constexpr engine::Color kDetailColor{1.f, 1.f, 1.f, 1.f};
constexpr engine::Color kTextColor{0.2f, 0.16f, 0.3f, 1.f};
constexpr engine::Color kHighlightColor{1.f, 0.76f, 0.2f, 1.f};
constexpr engine::Color kBuyColor{0.36f, 0.62f, 0.32f, 1.f};
constexpr engine::Color kCloseColor{0.7f, 0.3f, 0.36f, 1.f};
constexpr engine::Color kWhite{1.f, 1.f, 1.f, 1.f};
constexpr float kOpenSeconds = 0.3f;

struct Powerup {
  std::string_view name;      // object name and key part
  // Written out in full instead of being built from the name, because the keys follow no single
  // pattern: StartingLives is stored under StartingLivesLevel, while Boost is stored under
  // PowerupLevelBoost.
  std::string_view poolKey;   // its level in the player record
  engine::Color color;        // the tile
};
// The order here is the order on the screen, three to a row, and the first entry is the one marked
// as initially active.
constexpr std::array<Powerup, 6> kPowerups = {{
    {"Boost", "Game.Player.Progress.PowerupLevelBoost", {0.93f, 0.45f, 0.3f, 1.f}},
    {"Arrow", "Game.Player.Progress.PowerupLevelArrow", {0.33f, 0.6f, 0.9f, 1.f}},
    {"Spring", "Game.Player.Progress.PowerupLevelSpring", {0.45f, 0.75f, 0.36f, 1.f}},
    {"StarMagnet", "Game.Player.Progress.PowerupLevelStarMagnet", {0.95f, 0.72f, 0.2f, 1.f}},
    {"StartingLives", "Game.Player.Progress.StartingLivesLevel", {0.88f, 0.38f, 0.6f, 1.f}},
    {"HeadStart", "Game.Player.Progress.PowerupLevelHeadStart", {0.58f, 0.45f, 0.85f, 1.f}},
}};

// Changes only the letters A to Z and leaves other characters alone, independent of the locale.
// BuildEntry uses it for text keys, so StarMagnet becomes starmagnet.
std::string Lower(std::string_view name) {
  std::string s(name);
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

engine::Image* Solid(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, engine::Color color,
                     bool raycast = false) {
  auto* image = ui::Object(name, parent, position, size)->GetGameObject()->AddComponent<engine::Image>();
  image->SetColor(color);
  // Off unless the caller asks for it, so bars and backgrounds made here do not catch presses
  // meant for something else.
  image->SetRaycastTarget(raycast);
  return image;
}

engine::Label* TextAt(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, int fontSize,
                      engine::Color color = kTextColor) {
  return ui::Text(name, parent, position, size, fontSize, color);
}

engine::Label* Localised(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, int fontSize,
                         std::string_view key, engine::Color color = kTextColor) {
  engine::Label* label = TextAt(name, parent, position, size, fontSize, color);
  label->GetGameObject()->AddComponent<LabelLocalizer>()->LocaKey = std::string(key);
  return label;
}

engine::Button* ColouredButton(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                               engine::Color color, std::string_view captionKey, int fontSize) {
  GameObject* object = ui::Object(name, parent, position, size)->GetGameObject();
  object->AddComponent<engine::Image>()->SetColor(color);
  auto* button = object->AddComponent<engine::Button>();
  // An empty key gives a plain label without a localizer, so the caller can set the text itself,
  // as the close button does with its cross.
  engine::Label* caption = captionKey.empty() ? TextAt("Caption", object, {0, 0}, {0, 0}, fontSize, kWhite)
                                              : Localised("Caption", object, {0, 0}, {0, 0}, fontSize, captionKey, kWhite);
  // The zero-sized caption is stretched from corner to corner of the button.
  caption->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
  return button;
}

// A frame of four bars around a w x h tile, shown while its entry is selected.
GameObject* Highlight(GameObject* parent, Vector2 size) {
  constexpr float kBar = 10.f;
  GameObject* frame = ui::FullScreen("ActiveBG", parent)->GetGameObject();
  // The outer size adds one bar on each side: a 170 x 170 tile gives 190 x 190. The bars are
  // centred at (190 - 10) / 2 = 90, so their inner edges lie at 85, exactly on the edge of the
  // tile.
  const float w = size.x + 2 * kBar, h = size.y + 2 * kBar;
  Solid("Top", frame, {0, (h - kBar) / 2}, {w, kBar}, kHighlightColor);
  Solid("Bottom", frame, {0, -(h - kBar) / 2}, {w, kBar}, kHighlightColor);
  // The side bars run the full height and overlap the top and bottom bars in the corners. This
  // does not show, because the colour is opaque.
  Solid("Left", frame, {-(w - kBar) / 2, 0}, {kBar, h}, kHighlightColor);
  Solid("Right", frame, {(w - kBar) / 2, 0}, {kBar, h}, kHighlightColor);
  // Starts hidden; BuildEntry passes the frame to the entry as its ActiveBG.
  frame->SetActive(false);
  return frame;
}

// The shared detail panel's labels and containers, filled by the entries.
struct Detail {
  // The pointers refer to objects in the screen's own tree. This struct owns none of them and is
  // needed only while the screen is being built.
  GameObject* container = nullptr;
  GameObject* buyArea = nullptr;
  engine::Label* title = nullptr;
  engine::Label* level = nullptr;
  engine::Label* description = nullptr;
  engine::Label* currentValue = nullptr;
  engine::Label* nextValue = nullptr;
  engine::Label* cost = nullptr;
  engine::Button* buy = nullptr;
};

Detail BuildDetail(GameObject* content) {
  Detail d;
  d.container = Solid("Description", content, {290, -50}, {520, 520}, kDetailColor)->GetGameObject();
  d.title = TextAt("Title", d.container, {0, 205}, {480, 56}, 40);
  d.level = TextAt("Level", d.container, {0, 155}, {480, 40}, 28);
  d.description = TextAt("Text", d.container, {0, 75}, {470, 110}, 24);
  d.currentValue = TextAt("CurrentValue", d.container, {0, -5}, {480, 40}, 28);
  // Next value, price and buy button hang under one object of their own, so they can be hidden
  // together while the title, level and current value stay visible.
  d.buyArea = ui::Object("BuyPowerup", d.container, {0, -140}, {480, 220})->GetGameObject();
  d.nextValue = TextAt("NextValue", d.buyArea, {0, 85}, {480, 40}, 28);
  Localised("PriceCaption", d.buyArea, {-120, 35}, {200, 40}, 26, "lbl:powerups:price");
  d.cost = TextAt("Cost", d.buyArea, {0, 35}, {80, 40}, 30);
  Localised("GemsCaption", d.buyArea, {120, 35}, {200, 40}, 26, "lbl:powerups:gems");
  d.buy = ColouredButton("Buy", d.buyArea, {0, -50}, {300, 80}, kBuyColor, "lbl:powerups:buy", 32);
  // Area and panel both start hidden. Each entry receives them as BuyPowerupContainer and
  // DescriptionContainer.
  d.buyArea->SetActive(false);
  d.container->SetActive(false);
  return d;
}

constexpr Vector2 kTileSize{170, 170};

UpgradeButtonEntity* BuildEntry(const Powerup& p, GameObject* content, Vector2 at, const Detail& d, bool initial) {
  const std::string key = Lower(p.name);
  GameObject* tile = ui::Object(std::string(p.name), content, at, kTileSize)->GetGameObject();
  tile->AddComponent<engine::Image>()->SetColor(p.color);
  tile->AddComponent<engine::Button>();
  GameObject* frame = Highlight(tile, kTileSize);
  engine::Label* level = TextAt("LocalLevel", tile, {0, 10}, {150, 100}, 72, kWhite);
  Localised("Caption", tile, {0, -60}, {160, 40}, 24, "lbl:powerup:" + key + ":title", kWhite);

  auto* entry = tile->AddComponent<UpgradeButtonEntity>();
  // HeadStart gives "lbl:powerup:headstart:title" and "lbl:powerup:headstart:description". The
  // level and value keys below are the same for all tiles.
  entry->TitleTR = "lbl:powerup:" + key + ":title";
  entry->LevelTR = "lbl:val:powerup:level";
  entry->DescriptionTR = "lbl:powerup:" + key + ":description";
  entry->CurrentValueTR = "lbl:val:powerup:current";
  entry->NextValueTR = "lbl:val:powerup:next";
  entry->InitialActive = initial;
  // This label and the ActiveBG frame belong to the tile itself, so each entry has its own.
  entry->LocalLevel = level;
  // From here to BuyPowerupContainer the fields point into the shared panel. The entries write to
  // the same labels, so the last one to write decides what the panel shows.
  entry->Title = d.title;
  entry->Level = d.level;
  entry->Description = d.description;
  entry->CurrentValue = d.currentValue;
  entry->NextValue = d.nextValue;
  entry->Cost = d.cost;
  entry->DescriptionContainer = d.container;
  entry->BuyPowerupContainer = d.buyArea;
  entry->ActiveBG = frame;
  entry->DataPoolNS = std::string(p.poolKey);
  return entry;
}

GameObject* BuildUpgradeScreen() {
  GameObject* root = ui::Canvas("PowerupsUpgrade", nullptr, kPowerupsSortingOrder);
  auto* screen = root->AddComponent<PowerupsUpgradePopupEntity>();

  // Both set in the closing direction: each toggle reverses them first.
  engine::Image* blocker = ui::FullScreen("Blocker", root)->GetGameObject()->AddComponent<engine::Image>();
  blocker->SetColor(kBlockerColor);
  auto* blockerAnim = blocker->GetGameObject()->AddComponent<UIDefaultAnimation>();
  blockerAnim->FadeInOutAnimationTime = kOpenSeconds;
  blockerAnim->FadeFrom = kBlockerColor;
  blockerAnim->FadeTo = {kBlockerColor.r, kBlockerColor.g, kBlockerColor.b, 0.f};

  // The only Solid that takes presses: one that lands between the buttons stops at the panel
  // instead of reaching the blocker behind it.
  GameObject* content = Solid("Content", root, {0, 0}, {1180, 660}, kPanelColor, true)->GetGameObject();
  auto* contentAnim = content->AddComponent<UIDefaultAnimation>();
  // As the panel only scales, the fade is turned off; the blocker behind it does the fading.
  contentAnim->UseFadeInOut = false;
  contentAnim->UseScaleInOut = true;
  contentAnim->ScaleInOutAnimationTime = kOpenSeconds;
  contentAnim->ScaleFrom = {1, 1, 1};
  contentAnim->ScaleTo = {0, 0, 0};

  Localised("Heading", content, {-290, 270}, {560, 70}, 48, "lbl:powerups:title");
  engine::Button* close = ColouredButton("Close", content, {530, 270}, {80, 80}, kCloseColor, "", 48);
  // Relies on ColouredButton naming its label "Caption"; under another name this lookup would not
  // find it.
  close->GetGameObject()->FindChild("Caption")->GetComponent<engine::Label>()->SetText("\u00d7");

  // Has to come before the loop, since the entries copy its pointers.
  const Detail detail = BuildDetail(content);
  // Handles instead of raw pointers, because the buy button's listener keeps a copy of this list
  // long after this function has returned.
  std::vector<engine::Handle<UpgradeButtonEntity>> entries;
  for (std::size_t i = 0; i < kPowerups.size(); ++i) {
    // The column is i % 3 and the row is i / 3. Index 4 gives column 1 and row 1, so x = -480 +
    // 200 = -280 and y = 90 - 240 = -150. The last column, frame included, ends at -80 + 95 = 15,
    // left of the detail panel's edge at 30.
    const Vector2 at{-480.f + 200.f * static_cast<float>(i % 3), 90.f - 240.f * static_cast<float>(i / 3)};
    entries.emplace_back(BuildEntry(kPowerups[i], content, at, detail, i == 0));
  }
  // Every entry hears the buy button; only the selected one acts on it.
  detail.buy->AddListener([entries] {
    for (const auto& entry : entries)
      if (entry) entry->OnBuyPowerup();
  });
  // Closing goes through the screen's entity, which holds both animations, instead of hiding the
  // objects here.
  close->AddListener([screen = engine::Handle<PowerupsUpgradePopupEntity>(screen)] {
    if (screen) screen->OnClosePowerups();
  });

  screen->Blocker = blockerAnim;
  screen->Content = contentAnim;
  // Only the two children are hidden. The root stays active, so the screen's entity on it remains
  // enabled while the screen is closed.
  blocker->GetGameObject()->SetActive(false);
  content->SetActive(false);
  return root;
}

// Opens the upgrade screen through the game-wide signal.
GameObject* BuildOpenButton() {
  auto* rect = engine::GameObject::Create("OpenPowerups")->AddComponent<engine::RectTransform>();
  // Only the size is set; the position is left to the scene that adds the button.
  rect->SetSizeDelta({260, 90});
  GameObject* object = rect->GetGameObject();
  object->AddComponent<engine::Image>()->SetColor({0.58f, 0.45f, 0.85f, 1.f});
  auto* button = object->AddComponent<engine::Button>();
  auto* signal = object->AddComponent<SignalButtonEntity>();
  signal->SignalNS = std::string(G::SIG_OPEN_POPUP_POWERUPS);
  engine::Label* caption = Localised("Caption", object, {0, 0}, {0, 0}, 34, "lbl:powerups:open", kWhite);
  caption->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
  // The press goes through the signal button, so nothing here depends on whether the screen exists
  // in the scene.
  button->AddListener([signal = engine::Handle<SignalButtonEntity>(signal)] {
    if (signal) signal->OnInteract();
  });
  return object;
}
}  // namespace

void RegisterPowerupsUpgradeTemplates() {
  engine::SceneManager::RegisterTemplate(std::string(kPowerupsUpgradeScreenTemplate), BuildUpgradeScreen);
  engine::SceneManager::RegisterTemplate(std::string(kOpenPowerupsButtonTemplate), BuildOpenButton);
}

}  // namespace scenes
