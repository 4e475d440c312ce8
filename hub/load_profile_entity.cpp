/*
 * Takes the player from the start page to a list of saved profiles, lets one be chosen or created,
 * and leaves for a scene with that player. Signals drive it: OnEnabled reads the slots and
 * subscribes, and OnStartGame picks the next step from the page showing and the current selection.
 * Rows built by StartToSelectProfile write into the screen's shared portrait and name, then report
 * their ID to SetSelectedProfileID. Loading and creating both end in ChangeLevel, after the
 * managers have been reset.
 */
#include "hub/load_profile_entity.h"

#include <algorithm>

#include "creatures/avatar_tex_manager.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/utf16.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/root.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/player.h"
#include "game_state/player_manager.h"
#include "game_state/savegame_manager.h"
#include "presentation/animation/fade_color_in_out.h"
#include "presentation/localisation/loca.h"
#include "presentation/popups/simple_popup_entity.h"
#include "presentation/popups/toaster_entity.h"

namespace {
using G = GlobalDefinitions;

// The sprite's rectangle uses the given size, not the texture's own, so callers must pass the size
// the texture really has. A null texture gives a null sprite, which the row's two methods treat
// differently.
std::shared_ptr<engine::Sprite> PortraitSprite(std::shared_ptr<engine::Texture2D> texture, int width, int height) {
  if (!texture) return nullptr;
  return engine::Sprite::Create(std::move(texture), {0.f, 0.f, static_cast<float>(width), static_cast<float>(height)},
                                {0.5f, 0.5f});
}

// Builds a separate texture with the same pixels, so a new slot's portrait does not share its
// texture with the default one this screen holds.
std::shared_ptr<engine::Texture2D> CopyOf(const std::shared_ptr<engine::Texture2D>& texture) {
  if (!texture) return nullptr;
  auto copy = engine::Texture2D::Create(texture->Width(), texture->Height());
  copy->SetPixels(texture->GetPixels());
  copy->Apply();
  return copy;
}
}  // namespace

// ---- LoadProfileButtonEntity ----

std::string LoadProfileButtonEntity::LevelText(std::int32_t level) {
  // For example, 100 gives "100", while 101 and -1 both give "100+".
  return level >= 0 && level <= 100 ? std::to_string(level) : std::string("100+");
}

void LoadProfileButtonEntity::InitWithSlotInfo(const SlotInfo& data, std::function<void(std::int32_t)> setProfileID) {
  Data = data;
  SetProfileIDAction = std::move(setProfileID);
  if (engine::Image* thumb = AvatarThumb.Get()) {
    AvatarTexManager* atm = CS::ATM();
    // A missing portrait leaves the row's own picture (a plain face).
    if (auto sprite = PortraitSprite(atm ? atm->GetAvatarThumb(data.ID) : nullptr, AvatarTexManager::THUMB_SIZE,
                                     AvatarTexManager::THUMB_SIZE))
      thumb->SetOverrideSprite(std::move(sprite));
  }
  if (engine::Label* level = Leveltext.Get()) level->SetText(LevelText(data.Level));
}

// Portrait and name are filled before the callback runs, because SetSelectedProfileID then
// switches their objects on. The rows share these two widgets, so the last tap decides what they
// show.
void LoadProfileButtonEntity::OnInteract() {
  if (engine::Image* full = AvatarFull.Get()) {
    AvatarTexManager* atm = CS::ATM();
    // Unlike the thumbnail, a missing portrait is still passed on, as null, so the face of a
    // previously tapped profile is not kept as the override.
    full->SetOverrideSprite(PortraitSprite(atm ? atm->GetAvatarTexture(Data.ID) : nullptr,
                                           AvatarTexManager::FULL_WIDTH, AvatarTexManager::FULL_HEIGHT));
  }
  if (engine::Label* name = NameLabel.Get()) name->SetText(Data.Name.value_or(""));
  if (SetProfileIDAction) SetProfileIDAction(Data.ID);
}

// ---- LoadProfileEntity ----

std::string_view LoadProfileEntity::NameError(std::string_view name) {
  // all_of is true for an empty range, so an empty name counts as blank as well.
  const bool blank =
      std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
  // A character outside the Basic Multilingual Plane takes two units, so a name of three such
  // characters has length 6.
  const int units = engine::Utf16Length(name);
  if (blank || units < G::MIN_NAME_LENGTH) return TR_ERROR_EMPTY_NAME;
  if (units > G::MAX_NAME_LENGTH) return TR_ERROR_LONG_NAME;
  return {};
}

// The slots are a snapshot taken here; the list built later shows these, not saves added or
// removed in the meantime. Without a savegame manager the list is empty and OnStartGame goes
// straight to the name popup.
void LoadProfileEntity::OnEnabled() {
  SavegameManager* savegames = CS::SGM();
  _SavegameSlots = savegames ? savegames->GetSlots() : std::vector<SlotInfo>{};
  Subscribe(true);
}

void LoadProfileEntity::OnDisabled() { Subscribe(false); }

// Attaching and detaching walk the same table, so a handler added to it is also removed again.
void LoadProfileEntity::Subscribe(bool attach) {
  IIHierarchicalSignalService* signals = CS::NSSvc();
  if (!signals) return;
  const std::pair<std::string_view, void (LoadProfileEntity::*)()> handlers[] = {
      {G::SIG_NAME_ENTERED, &LoadProfileEntity::OnNameHasEntered},
      {G::SIG_START_GAME, &LoadProfileEntity::OnStartGame},
      {G::SIG_ABORT_LOAD_PROFILE, &LoadProfileEntity::OnGoBack},
      {G::SIG_CREATE_PROFILE, &LoadProfileEntity::OnCreateProfile},
      {G::SIG_SETTINGS_SWITCHTO_INFO, &LoadProfileEntity::OnOpenInfo}};
  // Keys run from 1 to 5 in table order. They tell this object's callbacks apart, and detaching
  // must arrive at the same key for the same signal, so the order has to be the same on both
  // passes.
  std::uintptr_t key = 1;
  for (const auto& [signal, handler] : handlers) {
    const Callback callback = Callback::Make(this, key++, [this, handler = handler] { (this->*handler)(); });
    if (attach)
      signals->RegisterCallback(signal, callback);
    else
      signals->UnregisterCallback(signal, callback);
  }
}

// On the start page, existing slots lead to the selection page and no slots to the name popup.
// Once the start page is hidden, a selected ID of 0 or more is loaded, and -1 leads to the name
// popup.
void LoadProfileEntity::OnStartGame() {
  engine::GameObject* start = StartContainer.Get();
  if (start && start->ActiveSelf()) {
    if (!_SavegameSlots.empty()) {
      StartRoutine(StartToSelectProfile());
      return;
    }
  } else if (_SelectedProfileID >= 0) {
    LoadSelectedProfile();
    return;
  }
  ShowNamePopup();
}

void LoadProfileEntity::ShowNamePopup() {
  SimplePopupEntity* popup = EnterNamePopup.Get();
  if (!popup) {
    engine::Console::Error("LoadProfileEntity: no name popup; no profile can be created");
    return;
  }
  popup->MaxLength = G::MAX_NAME_LENGTH;
  popup->Show();
}

// Nothing is replaced until both the loaded player and the pool are known to exist. After that the
// order matters: the player goes into the pool, the managers are reset, and then the signal goes
// out, so its listeners find the new player in place.
void LoadProfileEntity::LoadSelectedProfile() {
  SavegameManager* savegames = CS::SGM();
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  std::shared_ptr<Player> player = savegames ? savegames->Load(_SelectedProfileID) : nullptr;
  if (!player || !pool) {
    // Nothing sound to install: the previous state stays, and the list with it.
    CS::LE("LoadProfileEntity: profile " + std::to_string(_SelectedProfileID) + " could not be loaded");
    // The signals carry no text, so title and message must be in the string cache before the popup
    // is asked to open.
    if (SimpleStringCacheManager* strings = CS::SSCM()) {
      strings->AddSet(std::string(G::SSCM_POPUP_TITLE), CS::TR("lbl:popup:error:title"));
      strings->AddSet(std::string(G::SSCM_POPUP_TEXT), CS::TR(std::string(TR_ERROR_LOAD_PROFILE)));
    }
    if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
      signals->Dispatch(G::SIG_FAIL_LOAD_PROFILE);
      signals->Dispatch(G::SIG_OPEN_POPUP_INFO);
    }
    return;
  }
  pool->Set<Player>(player, std::string(PlayerManager::PLAYER_NS));
  CS::ResetManagers();
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(G::SIG_DONE_LOAD_PROFILE);
  if (::Loca* loca = CS::Loca()) loca->Inject("char:player", player->Name.value_or(""));
  ChangeLevel(FirstScene);
}

// Clearing the selection first makes OnStartGame fall through to the name popup on the selection
// page instead of loading the profile tapped last.
void LoadProfileEntity::OnCreateProfile() {
  SetSelectedProfileID(-1);
  OnStartGame();
}

// The name comes from the input hooks, which keep _EnteredName current. It is checked before Add
// is called, so a refused name takes up no slot.
void LoadProfileEntity::OnNameHasEntered() {
  const std::string name = _EnteredName;
  if (const std::string_view error = NameError(name); !error.empty()) {
    Toast(CS::TR(std::string(error)));
    return;
  }
  SavegameManager* savegames = CS::SGM();
  PlayerManager* players = CS::PM();
  if (!savegames || !players) {
    CS::LE("LoadProfileEntity: no profile service; no profile created");
    return;
  }
  // The new slot's ID ties the parts together: the player is filled under it and the default
  // portraits are stored for it.
  const SlotInfo slot = savegames->Add();
  players->FillNewPlayer(name, slot.ID, false);
  CS::ResetManagers();
  if (AvatarTexManager* atm = CS::ATM())
    atm->CopyDefaultImagesForSlot(slot.ID, CopyOf(DefaultStartAvatarTexture), CopyOf(DefaultStartAvatarThumbTexture));
  if (::Loca* loca = CS::Loca()) loca->Inject("char:player", name);
  ChangeLevel(FirstSceneNewPlayer);
}

void LoadProfileEntity::OnGoBack() { StartRoutine(SelectProfileToStart()); }

void LoadProfileEntity::OnOpenInfo() {
  if (SimplePopupEntity* info = InfoContainer.Get()) info->Show();
}

// A negative ID means no selection; 0 is a valid profile. The play button, name banner and
// portrait are shown or hidden together, so the page offers play only with a profile chosen.
void LoadProfileEntity::SetSelectedProfileID(std::int32_t id) {
  _SelectedProfileID = id;
  const bool selected = id >= 0;
  if (engine::GameObject* play = PlayButtonContainer.Get()) play->SetActive(selected);
  if (engine::GameObject* banner = NameBanner.Get()) banner->SetActive(selected);
  if (engine::Image* portrait = CharacterImage.Get()) portrait->GetGameObject()->SetActive(selected);
}

void LoadProfileEntity::Toast(const std::string& text) const {
  Root* root = Root::Instance();
  if (ToasterEntity* toaster = root ? root->Toaster.Get() : nullptr)
    toaster->Toast(text);
  else
    engine::Console::Warning("LoadProfileEntity: no toaster on the root: " + text);
}

// The scene name is cached before the signal, which has no argument to carry it.
void LoadProfileEntity::ChangeLevel(const std::string& scene) const {
  if (SimpleStringCacheManager* strings = CS::SSCM()) strings->AddSet(std::string(G::SSCM_LEVEL_NAME), scene);
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(G::SIG_CHANGE_LEVEL);
}

// The target alpha alone decides whether the screen is covered or revealed; fadeIn merely picks
// the easing curve. Without a blocker it ends at once, so the calling routine swaps its pages
// without a fade.
engine::Routine LoadProfileEntity::Fade(float alpha, float seconds, bool fadeIn) {
  engine::Image* blocker = Blocker.Get();
  if (!blocker) co_return;
  FadeColorInOut fade(blocker, seconds, {1.f, 1.f, 1.f, alpha},
                      fadeIn ? EEasingTypes::SinusoidalOut : EEasingTypes::SinusoidalIn);
  while (!fade.UpdateAnimation(engine::Time::DeltaTime())) co_await engine::EndOfFrame{};
}

// Covers the screen in 0.25 seconds, swaps the pages and builds the rows behind the white, then
// reveals them in another 0.25. Handles are looked up again after each wait, since objects may
// have gone while the routine was suspended.
engine::Routine LoadProfileEntity::StartToSelectProfile() {
  if (engine::Image* blocker = Blocker.Get()) {
    blocker->SetColor({1.f, 1.f, 1.f, 0.f});
    blocker->GetGameObject()->SetActive(true);
  }
  co_await Fade(1.f, 0.25f, true);
  if (engine::GameObject* start = StartContainer.Get()) start->SetActive(false);
  if (engine::GameObject* select = SelectProfileContainer.Get()) select->SetActive(true);
  SetSelectedProfileID(-1);
  if (engine::GameObject* container = LoadProfileButtonContainer.Get()) {
    // The create entry is instantiated ahead of the loop, so it comes before the profile rows
    // among the container's children.
    engine::SceneManager::Instantiate(CreateProfilePrefab, container);
    for (const SlotInfo& slot : _SavegameSlots) {
      engine::GameObject* row = engine::SceneManager::Instantiate(ProfileButtonPrefab, container);
      auto* button = row ? row->GetComponent<LoadProfileButtonEntity>() : nullptr;
      if (!button) {
        engine::Console::Error("LoadProfileEntity: the profile row template carries no LoadProfileButtonEntity");
        continue;
      }
      // The row needs these two handles before it can be tapped, since OnInteract writes the full
      // portrait and the name through them.
      button->AvatarFull = CharacterImage;
      button->NameLabel = NameTextField;
      button->InitWithSlotInfo(slot, [this](std::int32_t id) { SetSelectedProfileID(id); });
    }
  }
  co_await Fade(0.f, 0.25f, false);
  if (engine::Image* blocker = Blocker.Get()) blocker->GetGameObject()->SetActive(false);
}

// Runs the swap the other way, with 0.3 seconds for each fade. The selected ID is left as it is:
// OnStartGame ignores it while the start page is active, and StartToSelectProfile clears it on the
// next visit.
engine::Routine LoadProfileEntity::SelectProfileToStart() {
  if (engine::Image* blocker = Blocker.Get()) {
    blocker->SetColor({1.f, 1.f, 1.f, 0.f});
    blocker->GetGameObject()->SetActive(true);
  }
  co_await Fade(1.f, 0.3f, true);
  if (engine::GameObject* select = SelectProfileContainer.Get()) select->SetActive(false);
  if (engine::GameObject* container = LoadProfileButtonContainer.Get())
    for (std::size_t i = 0; i < container->ChildCount(); ++i) engine::Destroy(container->Child(i));
  if (engine::GameObject* start = StartContainer.Get()) start->SetActive(true);
  co_await Fade(0.f, 0.3f, false);
  if (engine::Image* blocker = Blocker.Get()) blocker->GetGameObject()->SetActive(false);
}
