/*
 * Builds the profile scene in code: a start page, a page for choosing a profile, a popup for
 * typing a name and a panel for deleting profiles. BuildProfile makes the tree under one inactive
 * object, hands the pieces to LoadProfileEntity through its fields and then activates it. The rows
 * of both lists are separate templates, passed on by name and registered at the bottom with the
 * scene. Buttons either send a signal or call a component through a handle. Pages, blocker and
 * popup share one canvas, so their order of creation decides which covers which.
 */
#include <memory>
#include <string>

#include "creatures/avatar_tex_manager.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "game_state/global_definitions.h"
#include "hub/delete_profile_entity.h"
#include "hub/load_profile_entity.h"
#include "hub/scroll_bar_incrementer_entity.h"
#include "presentation/audio/update_audio_slots_entity.h"
#include "presentation/popups/simple_popup_entity.h"
#include "scenes/avatar_editor_scene.h"
#include "scenes/game_scenes.h"
#include "scenes/hub_building.h"
#include "scenes/hub_scenes.h"
#include "scenes/popup_templates.h"
#include "scenes/ui_building.h"

namespace scenes {
namespace {
using engine::GameObject;
using engine::Vector2;
using G = GlobalDefinitions;

constexpr engine::Color kBackground{0.93f, 0.88f, 0.98f, 1.f};
constexpr engine::Color kText{0.25f, 0.18f, 0.38f, 1.f};
constexpr engine::Color kPlay{0.4f, 0.78f, 0.45f, 1.f};
constexpr engine::Color kBack{0.55f, 0.5f, 0.85f, 1.f};
constexpr engine::Color kNew{0.95f, 0.55f, 0.75f, 1.f};
constexpr engine::Color kParent{0.6f, 0.56f, 0.68f, 1.f};
// White leaves a sprite's own colours as they are, since the image colour is multiplied in.
constexpr engine::Color kFace{1.f, 1.f, 1.f, 1.f};
constexpr engine::Color kBadge{0.98f, 0.75f, 0.25f, 1.f};
// Alpha 0.85 lets a little of the background show through the name banner.
constexpr engine::Color kBanner{1.f, 1.f, 1.f, 0.85f};
constexpr engine::Color kField{1.f, 1.f, 1.f, 1.f};
constexpr engine::Color kDelete{0.85f, 0.3f, 0.35f, 1.f};

// One list entry's size: a face of 140 and the gap below it.
constexpr Vector2 kEntry{150, 200};

// Repeats the rect's size as the preferred size. Callers pass the same value to ui::Object, and
// the two should stay equal: a layout group that controls its children reads this one, a group
// that does not reads the rect.
void Sized(GameObject* object, Vector2 size) {
  auto* element = object->AddComponent<engine::LayoutElement>();
  element->SetPreferredWidth(size.x);
  element->SetPreferredHeight(size.y);
}

// A round face of `size` under `parent`, showing the default face until a
// thumbnail overrides it.
engine::Image* Face(GameObject* parent, float size) {
  // The thumbnail is a child of the ring, inset by 6 on every side: a size of 140 gives a 128
  // picture with the rim showing around it. Callers reach the ring through the returned image's
  // Parent(), so an object put between the two would break them.
  GameObject* ring = ui::Object("Ring", parent, {0, 20}, {size, size})->GetGameObject();
  ring->AddComponent<engine::Image>()->SetSprite(hub::Disc());
  ring->GetComponent<engine::Image>()->SetColor(kFace);
  engine::Image* face = ui::Object("AvatarThumb", ring, {0, 0}, {size - 12, size - 12})
                            ->GetGameObject()
                            ->AddComponent<engine::Image>();
  face->SetSprite(hub::Disc());
  face->SetColor(kFace);
  // The ring beneath takes the pointer, so a button added to it also works over the picture.
  face->SetRaycastTarget(false);
  return face;
}

// Built without a parent, like the other entry templates. The 140 circle is centred 20 above the
// middle and covers y -50 to 90, which leaves the caption, at y -96 to -56, clear beneath it
// inside the 200 high entry.
GameObject* BuildCreateProfileButton() {
  GameObject* entry = ui::Object("NewProfileEntry", nullptr, {0, 0}, kEntry)->GetGameObject();
  Sized(entry, kEntry);
  hub::SignalButton("Btn_NewProfile", entry, {0, 20}, {140, 140}, kNew, "+", 96, G::SIG_CREATE_PROFILE, true);
  hub::LocaText("Caption", entry, {0, -76}, {150, 40}, "lbl:profile:new", 28, kText);
  return entry;
}

GameObject* BuildProfileButton() {
  GameObject* entry = ui::Object("ProfileEntry", nullptr, {0, 0}, kEntry)->GetGameObject();
  Sized(entry, kEntry);
  auto* row = entry->AddComponent<LoadProfileButtonEntity>();
  engine::Image* face = Face(entry, 140);
  GameObject* ring = face->GetGameObject()->Parent();
  ring->SetName("Btn_Profile");
  // The listener keeps a handle and tests it at each click, so it does nothing once the row
  // component is gone.
  ring->AddComponent<engine::Button>()->AddListener([r = engine::Handle<LoadProfileButtonEntity>(row)] {
    if (r) r->OnInteract();
  });
  row->AvatarThumb = face;
  // Centred 48 right of and 60 below the ring's centre, about 77 away where the ring's radius is
  // 70, so the badge straddles the rim at the lower right.
  GameObject* badge = ui::Object("LevelBadge", entry, {48, -40}, {56, 56})->GetGameObject();
  badge->AddComponent<engine::Image>()->SetSprite(hub::Disc());
  badge->GetComponent<engine::Image>()->SetColor(kBadge);
  badge->GetComponent<engine::Image>()->SetRaycastTarget(false);
  row->Leveltext = ui::Text("Level", badge, {0, 0}, {56, 56}, 26, {1, 1, 1, 1});
  return entry;
}

// Here the face is only a picture; the button below it is what calls OnInteract.
GameObject* BuildDeleteProfileButton() {
  GameObject* entry = ui::Object("DeleteProfileEntry", nullptr, {0, 0}, {190, 250})->GetGameObject();
  Sized(entry, {190, 250});
  auto* row = entry->AddComponent<DeleteProfileButtonEntity>();
  engine::Image* face = Face(entry, 130);
  // Face puts its ring at y 20; in this 250 high entry it moves up to 50, where the 130 circle
  // covers y -15 to 115. The button ends at -125, exactly the entry's lower edge.
  face->GetGameObject()->Parent()->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 50});
  row->AvatarThumb = face;
  row->NameLabel = ui::Text("Name", entry, {0, -40}, {190, 70}, 24, kText);
  hub::CallButton("Btn_DeleteProfile", entry, {0, -100}, {150, 50}, kDelete, "lbl:delete:profile", 22,
                  [r = engine::Handle<DeleteProfileButtonEntity>(row)] {
                    if (r) r->OnInteract();
                  });
  return entry;
}

// A horizontally scrolling list under `parent`: its content (where the
// entries go) and the scroll bar the arrows step.
GameObject* ScrollingList(GameObject* parent, Vector2 position, Vector2 size, engine::Scrollbar** barOut) {
  GameObject* viewport = ui::Object("ListViewport", parent, position, size)->GetGameObject();
  viewport->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.01f});  // catches drags between the entries
  viewport->AddComponent<engine::RectMask2D>();
  // Starts with no width; the fitter widens it to hold its entries and gaps. Anchors and pivot on
  // the left make it grow rightwards, so the first entry begins at the viewport's left edge. Five
  // entries of 150 with four gaps of 16 need 814, more than the selection page's 760, so that list
  // scrolls from the fifth entry on.
  engine::RectTransform* content = ui::Object("ListContent", viewport, {0, 0}, {0, size.y});
  content->SetAnchors({0.f, 0.5f}, {0.f, 0.5f});
  content->SetPivot({0.f, 0.5f});
  auto* layout = content->GetGameObject()->AddComponent<engine::HorizontalLayoutGroup>();
  layout->SetSpacing(16);
  layout->SetChildAlignment(engine::TextAnchor::MiddleLeft);
  // The group only places the entries: with control and forced expansion off, each keeps the size
  // its template gave it.
  layout->SetChildControlWidth(false);
  layout->SetChildControlHeight(false);
  layout->SetChildForceExpandWidth(false);
  layout->SetChildForceExpandHeight(false);
  content->GetGameObject()->AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(engine::FitMode::PreferredSize);
  // Lies just under the list: on the selection page, with y 40 and height 220, at 40 - 110 - 14 =
  // -84. It is a sibling of the viewport, so the mask does not clip it.
  GameObject* track = ui::Object("ListScrollbar", parent, {position.x, position.y - size.y / 2 - 14}, {size.x, 8})
                          ->GetGameObject();
  // Fully transparent: the track is not seen, but it carries the scroll position that the arrows
  // step.
  track->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0.f});
  auto* bar = track->AddComponent<engine::Scrollbar>();
  auto* scroll = viewport->AddComponent<engine::ScrollRect>();
  scroll->SetViewport(viewport->GetComponent<engine::RectTransform>());
  scroll->SetContent(content);
  scroll->SetHorizontal(true);
  scroll->SetVertical(false);
  scroll->SetMovementType(engine::ScrollMovementType::Clamped);
  // Couples bar and content both ways: a step on the bar moves the list, and a drag of the list
  // moves the bar.
  scroll->SetHorizontalScrollbar(bar);
  *barOut = bar;
  return content->GetGameObject();
}

// Arrow buttons at both ends of a list, stepping its scroll bar.
void ListArrows(GameObject* parent, engine::Scrollbar* bar, float left, float right, float y, float step) {
  // One stepper on the list's page serves both arrows, so they share a target and a step.
  auto* stepper = parent->AddComponent<ScrollBarIncrementerEntity>();
  stepper->Target = bar;
  stepper->Step = step;
  const engine::Handle<ScrollBarIncrementerEntity> s(stepper);
  hub::CallButton("Btn_ListLeft", parent, {left, y}, {70, 70}, kBack, "\u25C0", 36, [s] { if (s) s->Decrement(); }, true);
  hub::CallButton("Btn_ListRight", parent, {right, y}, {70, 70}, kBack, "\u25B6", 36, [s] { if (s) s->Increment(); },
                  true);
}

// The typed text goes to LoadProfileEntity at each change and again when editing ends; the OK
// button only sends a signal, and Cancel only hides the popup. The popup's root stays active,
// while its blocker, panel and input blocker start hidden.
SimplePopupEntity* BuildNamePopup(GameObject* canvas, LoadProfileEntity* screen) {
  GameObject* object = ui::FullScreen("EnterNamePopup", canvas)->GetGameObject();
  engine::Image* blocker = ui::FullScreen("NameBlocker", object)->GetGameObject()->AddComponent<engine::Image>();
  // The same colour as FadeTo below but with alpha 0, so the fade changes the opacity alone;
  // change both together.
  blocker->SetColor({0.15f, 0.1f, 0.25f, 0.f});
  blocker->GetGameObject()->SetActive(false);
  GameObject* panel = ui::Object("NamePanel", object, {0, 20}, {640, 380})->GetGameObject();
  panel->AddComponent<engine::Image>()->SetSprite(hub::RoundedBox({640, 380}));
  panel->GetComponent<engine::Image>()->SetColor({1, 1, 1, 1});
  hub::LocaText("Question", panel, {0, 120}, {600, 70}, "lbl:profile:enter:name", 40, kText);
  GameObject* fieldObject = ui::Object("NameInput", panel, {0, 20}, {500, 80})->GetGameObject();
  fieldObject->AddComponent<engine::Image>()->SetColor({0.95f, 0.93f, 0.99f, 1.f});
  auto* field = fieldObject->AddComponent<engine::InputField>();
  engine::Label* text = ui::Text("Text", fieldObject, {0, 0}, {480, 80}, 40, kText);
  field->SetTextComponent(text);
  const engine::Handle<LoadProfileEntity> s(screen);
  field->OnValueChanged().Connect([s](const std::string& t) { if (s) s->OnNameChanged(t); });
  field->OnEndEdit().Connect([s](const std::string& t) { if (s) s->OnNameEnter(t); });
  auto* popup = object->AddComponent<SimplePopupEntity>();
  hub::SignalButton("Btn_NameOk", panel, {110, -115}, {200, 90}, kPlay, "\u2714", 56, G::SIG_NAME_ENTERED);
  hub::CallButton("Btn_NameCancel", panel, {-110, -115}, {200, 90}, kBack, "\u2715", 52,
                  [p = engine::Handle<SimplePopupEntity>(popup)] { if (p) p->Hide(); });
  // Created after the panel, so while active it covers the field and both buttons.
  GameObject* inputBlocker = ui::FullScreen("NameInputBlocker", object)->GetGameObject();
  inputBlocker->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0});
  inputBlocker->SetActive(false);
  popup->Blocker = blocker;
  popup->Container = panel;
  popup->InputBlocker = inputBlocker;
  popup->Input = field;
  popup->AnimationTime = 0.3f;
  popup->FadeTo = {0.15f, 0.1f, 0.25f, 0.6f};
  popup->MoveTo = panel->GetTransform().LocalPosition();  // fades in where it stands
  popup->MaxLength = G::MAX_NAME_LENGTH;
  panel->SetActive(false);
  return popup;
}

// The parents' list of profiles to delete, opened from the start page.
GameObject* BuildDeletePanel(GameObject* canvas, LoadProfileEntity* screen) {
  GameObject* panel = ui::FullScreen("DeleteProfilesPanel", canvas)->GetGameObject();
  panel->AddComponent<engine::Image>()->SetColor({0.93f, 0.88f, 0.98f, 1.f});
  hub::LocaText("DeleteTitle", panel, {0, 270}, {900, 70}, "lbl:profile:delete:title", 44, kText);
  // ScrollingList fills this in, so it has to run before ListArrows, which stores the pointer.
  engine::Scrollbar* bar = nullptr;
  GameObject* list = ScrollingList(panel, {0, 0}, {1000, 280}, &bar);
  ListArrows(panel, bar, -560, 560, 0, 0.25f);
  auto* deleter = panel->AddComponent<DeleteProfileEntity>();
  deleter->DeleteProfileButtonPrefab = std::string(kDeleteProfileButtonTemplate);
  deleter->DeleteProfileButtonContainer = list;
  // Closing reads the profiles again, so the start page counts only those left.
  hub::CallButton("Btn_CloseDelete", panel, {0, -270}, {220, 90}, kPlay, "\u2714", 56,
                  [p = engine::Handle<GameObject>(panel), s = engine::Handle<LoadProfileEntity>(screen)] {
                    // Switching the component off and on runs its enable step again without
                    // reloading the scene. The two handles are tested separately, so the loss of
                    // one does not stop the other's part.
                    if (p) p->SetActive(false);
                    if (s) {
                      s->SetEnabled(false);
                      s->SetEnabled(true);
                    }
                  });
  panel->SetActive(false);
  return panel;
}

void BuildProfile() {
  // First, so that its update routes the pointer before the others run.
  GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  // Before any sound behaviour of the scene: it refills the sound slots.
  GameObject::Create("AudioSlots")->AddComponent<UpdateAudioSlotsEntity>();
  ui::BackgroundCamera(kBackground);
  GameObject* screenObject = GameObject::Create("ProfileScreen");
  screenObject->SetActive(false);  // enabled once its fields are set
  auto* screen = screenObject->AddComponent<LoadProfileEntity>();
  // The canvas hangs under the inactive object, so no component on it starts while the tree is
  // half built.
  GameObject* canvas = ui::Canvas("Canvas", screenObject);

  GameObject* start = ui::FullScreen("StartContainer", canvas)->GetGameObject();
  ui::LocalisedLabel(ui::Object("Title", start, {0, 200}, {1000, 120})->GetGameObject(), "lbl:profile:title", 72)
      ->SetColor(kText);
  hub::SignalButton("Btn_Play", start, {0, -40}, {240, 240}, kPlay, "\u25B6", 120, G::SIG_START_GAME, true);
  GameObject* select = ui::FullScreen("SelectProfileContainer", canvas)->GetGameObject();
  hub::LocaText("WhoIsPlaying", select, {130, 270}, {800, 80}, "lbl:profile:choose", 52, kText);
  hub::SignalButton("Btn_Back", select, {-560, 280}, {110, 110}, kBack, "\u21A9", 60, G::SIG_ABORT_LOAD_PROFILE, true);
  // The chosen profile: full portrait (3 : 4) and name.
  engine::Image* portrait = ui::Object("CharacterImage", select, {-420, 30}, {300, 400})
                                ->GetGameObject()
                                ->AddComponent<engine::Image>();
  portrait->SetRaycastTarget(false);
  // The banner's top, at -177, is 7 below the portrait, whose lower edge is at 30 - 200 = -170.
  GameObject* banner = ui::Object("NameBanner", select, {-420, -215}, {340, 76})->GetGameObject();
  banner->AddComponent<engine::Image>()->SetSprite(hub::RoundedBox({340, 76}));
  banner->GetComponent<engine::Image>()->SetColor(kBanner);
  engine::Label* name = ui::Text("NameTextField", banner, {0, 0}, {330, 76}, 42, kText);
  engine::Scrollbar* bar = nullptr;
  GameObject* list = ScrollingList(select, {160, 40}, {760, 220}, &bar);
  ListArrows(select, bar, -270, 580, 40, 0.25f);
  // Sends the same signal as Btn_Play on the start page, so a change to what that signal does
  // affects both.
  GameObject* play = hub::SignalButton("Btn_PlaySelected", select, {470, -230}, {170, 170}, kPlay, "\u25B6", 90,
                                       G::SIG_START_GAME, true);
  // Both pages fill the same canvas, so one is hidden before the screen is enabled.
  select->SetActive(false);

  // The parents' way to remove a profile, small in a corner.
  GameObject* deletePanel = BuildDeletePanel(canvas, screen);
  // A point without size in the lower right corner. The button hung from it covers x -260 to -20
  // and y 20 to 80, so it stays 20 from both edges at any aspect ratio.
  engine::RectTransform* corner = ui::Object("BottomRight", start, {0, 0}, {0, 0});
  corner->SetAnchors({1.f, 0.f}, {1.f, 0.f});
  hub::CallButton("Btn_DeleteProfiles", corner->GetGameObject(), {-140, 50}, {240, 60}, kParent,
                  "lbl:profile:delete", 24, [p = engine::Handle<GameObject>(deletePanel)] {
                    if (p) p->SetActive(true);
                  });

  // Made after the pages and the delete panel but before the name popup, so it covers the former
  // and stays under the latter.
  engine::Image* blocker = ui::FullScreen("Blocker", canvas)->GetGameObject()->AddComponent<engine::Image>();
  blocker->SetColor({1, 1, 1, 0});
  blocker->GetGameObject()->SetActive(false);

  screen->StartContainer = start;
  screen->SelectProfileContainer = select;
  screen->EnterNamePopup = BuildNamePopup(canvas, screen);
  screen->Blocker = blocker;
  screen->FirstScene = std::string(kMapScene);
  screen->FirstSceneNewPlayer = std::string(kAvatarEditorScene);
  screen->DefaultStartAvatarTexture = hub::DefaultPortrait(
      "Art/Avatar/portraits/default_full", AvatarTexManager::FULL_WIDTH, AvatarTexManager::FULL_HEIGHT);
  screen->DefaultStartAvatarThumbTexture = hub::DefaultPortrait(
      "Art/Avatar/portraits/default_thumb", AvatarTexManager::THUMB_SIZE, AvatarTexManager::THUMB_SIZE);
  screen->PlayButtonContainer = play;
  screen->NameTextField = name;
  screen->CharacterImage = portrait;
  // These fields hold template names, not objects; a row can be made only if a builder is
  // registered under the same name.
  screen->CreateProfilePrefab = std::string(kCreateProfileTemplate);
  screen->ProfileButtonPrefab = std::string(kProfileButtonTemplate);
  screen->LoadProfileButtonContainer = list;
  screen->NameBanner = banner;
  // Set before activation, so the enable step already finds -1 as the selected id.
  screen->SetSelectedProfileID(-1);
  screenObject->SetActive(true);
  // Every game scene carries the same nine popups.
  engine::SceneManager::Instantiate(kPopupsControllerTemplate);
}
}  // namespace

// Only stores the builders; they run when a template is instantiated or the scene is loaded. The
// names are the constants that BuildProfile and BuildDeletePanel put in their prefab fields.
void RegisterProfileScene() {
  engine::SceneManager::RegisterTemplate(std::string(kCreateProfileTemplate), BuildCreateProfileButton);
  engine::SceneManager::RegisterTemplate(std::string(kProfileButtonTemplate), BuildProfileButton);
  engine::SceneManager::RegisterTemplate(std::string(kDeleteProfileButtonTemplate), BuildDeleteProfileButton);
  engine::SceneManager::RegisterScene(std::string(kFirstScene), BuildProfile);
}

}  // namespace scenes
