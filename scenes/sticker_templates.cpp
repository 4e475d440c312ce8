/*
 * Gives the scene manager a builder function for each sticker the catalogue knows and one for the
 * album popup, each under its template path. A builder creates a parentless object tree, points
 * its components at one another and returns the root. Presses leave the tree by two routes: a
 * slot's button calls its sticker component directly, while the popup's close button sends a
 * signal, so that button holds no link to the popup. RegisterStickerTemplates has to run before a
 * scene asks for one of these paths.
 */
#include "scenes/sticker_templates.h"

#include <cstdint>
#include <string>

#include "engine/render/art_resources.h"
#include "engine/ui/button.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/sticker.h"
#include "game_state/sticker_manager.h"
#include "presentation/popups/signal_button_entity.h"
#include "presentation/stickers/sticker_entity.h"
#include "presentation/stickers/sticker_popup_entity.h"
#include "presentation/animation/ui_default_animation.h"
#include "scenes/ui_building.h"

namespace scenes {
namespace {
using engine::GameObject;
using engine::Vector2;

constexpr engine::Color kBlockerColor{0.05f, 0.06f, 0.12f, 0.7f};
constexpr engine::Color kWindowColor{0.98f, 0.96f, 0.9f, 1.f};
constexpr engine::Color kTextColor{0.2f, 0.16f, 0.3f, 1.f};
constexpr float kSlotSize = 150;
// The highest internal id of the catalogue.
constexpr std::int32_t kHighestStickerID = 201;

// Picture, button and behaviour all sit on the root, so a slot has no child objects. The image is
// added before the sticker component because that component is handed a pointer to it.
GameObject* BuildStickerSlot(std::int32_t id) {
  GameObject* root = ui::Object(Sticker::ExternalIDOf(id), nullptr, {0, 0}, {kSlotSize, kSlotSize})->GetGameObject();
  // Album pages lay their slots out; popups resize them to their sticker spot.
  auto* layout = root->AddComponent<engine::LayoutElement>();
  layout->SetPreferredWidth(kSlotSize);
  layout->SetPreferredHeight(kSlotSize);
  auto* image = root->AddComponent<engine::Image>();
  // The slot starts with the locked look. The sticker's own picture is only stored in
  // OverrideSprite below, for the component to use.
  image->SetSprite(engine::LoadSpriteOrPlaceholder(engine::Assets(), kLockedStickerArt));
  auto* button = root->AddComponent<engine::Button>();
  auto* slot = root->AddComponent<StickerEntity>();
  slot->InternalStickerID = id;
  slot->StickerContainer = image;
  slot->OverrideSprite = engine::LoadSpriteOrPlaceholder(engine::Assets(), Sticker::ImagePath(id));
  slot->NameTR = Sticker::TitleKey(id);
  // For id 7 the key becomes "sticker:description:7".
  slot->DescriptionTR = std::string(kStickerDescriptionKeyPrefix) + std::to_string(id);
  // The listener keeps a handle and tests it on each press, so a press that arrives after the
  // component is gone does nothing. A raw pointer would dangle there.
  button->AddListener([slot = engine::Handle<StickerEntity>(slot)] {
    if (slot) slot->OnShowSticker();
  });
  return root;
}

// Gives the popup's labels one common text colour. The text itself is left unset: only the cross
// gets its text in this builder.
engine::Label* TextAt(const std::string& name, GameObject* parent, Vector2 position, Vector2 size, int fontSize) {
  return ui::Text(name, parent, position, size, fontSize, kTextColor);
}

// Closed until "STM.sticker.popup.open": blocker and content inactive.
GameObject* BuildAlbumPopup() {
  auto* rootRect = ui::Object("StickerAlbumPopup", nullptr, {0, 0}, {0, 0});
  rootRect->SetAnchors({0, 0}, {1, 1});
  GameObject* root = rootRect->GetGameObject();
  auto* popup = root->AddComponent<StickerPopupEntity>();

  auto* blockerRect = ui::Object("Blocker", root, {0, 0}, {0, 0});
  blockerRect->SetAnchors({0, 0}, {1, 1});
  GameObject* blocker = blockerRect->GetGameObject();
  blocker->AddComponent<engine::Image>()->SetColor(kBlockerColor);
  auto* blockerAnim = blocker->AddComponent<UIDefaultAnimation>();
  blockerAnim->FadeInOutAnimationTime = 0.3f;
  // Same red, green and blue as the end colour with alpha 0, so the fade runs from 0 to 0.7 in
  // opacity alone and the tint does not shift on the way.
  blockerAnim->FadeFrom = {kBlockerColor.r, kBlockerColor.g, kBlockerColor.b, 0.f};
  blockerAnim->FadeTo = kBlockerColor;
  popup->BlockerAnim = blockerAnim;
  // Only the blocker and the content are switched off. The root with the popup component stays
  // active.
  blocker->SetActive(false);

  GameObject* content = ui::Object("Content", root, {0, 0}, {760, 560})->GetGameObject();
  content->AddComponent<engine::Image>()->SetColor(kWindowColor);
  popup->NameLabel = TextAt("Name", content, {0, 230}, {700, 60}, 40);
  auto* picture = ui::Object("Picture", content, {0, 40}, {280, 280})->GetGameObject()->AddComponent<engine::Image>();
  picture->SetSprite(engine::LoadSpriteOrPlaceholder(engine::Assets(), kLockedStickerArt));
  popup->Img = picture;
  popup->DescriptionLabel = TextAt("Description", content, {0, -150}, {680, 100}, 26);

  // Half the window is 380 x 280, and this button reaches 320 + 36 = 356 across and 230 + 36 = 266
  // up, so it stays inside the corner. Resizing the content means moving it too.
  GameObject* close = ui::Object("Close", content, {320, 230}, {72, 72})->GetGameObject();
  close->AddComponent<engine::Image>()->SetColor({0.7f, 0.3f, 0.36f, 1.f});
  auto* closeButton = close->AddComponent<engine::Button>();
  auto* closeSignal = close->AddComponent<SignalButtonEntity>();
  closeSignal->SignalNS = std::string(StickerManager::SIG_CLOSE_STICKER_POPUP);
  closeButton->AddListener([sig = engine::Handle<SignalButtonEntity>(closeSignal)] {
    if (sig) sig->OnInteract();
  });
  TextAt("Cross", close, {0, 0}, {72, 72}, 40)->SetText("X");
  popup->Content = content;
  content->SetActive(false);
  return root;
}
}  // namespace

void RegisterStickerTemplates() {
  // The catalogue alone; no service is needed for it.
  const StickerManager catalogue(nullptr, nullptr, nullptr, nullptr);
  for (std::int32_t id = 1; id <= kHighestStickerID; ++id) {
    if (!catalogue.GetSticker(id)) continue;
    // Ids the catalogue lacks were skipped above, so gaps in the numbering get no template. The
    // builder captures the id by value and nothing of the local catalogue, which is gone once this
    // function returns.
    engine::SceneManager::RegisterTemplate(Sticker::TemplatePath(id), [id] { return BuildStickerSlot(id); });
  }
  engine::SceneManager::RegisterTemplate(std::string(kStickerAlbumPopupTemplate), BuildAlbumPopup);
}

}  // namespace scenes
