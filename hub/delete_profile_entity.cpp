/*
 * Lists the profiles that may be deleted, asks for confirmation and removes the chosen one with
 * its portraits. On enabling, the screen creates a row for each slot except the loaded profile's
 * and hands it a callback. A click on a row fills the popup texts, registers for both answers and
 * opens the question; a yes runs the callback, which leads to DeleteSelectedProfileID. Either
 * answer, or disabling the row, detaches it, so it does not react to later popups.
 */
#include "hub/delete_profile_entity.h"

#include <algorithm>
#include <memory>
#include <string>

#include "creatures/avatar_tex_manager.h"
#include "engine/core/console.h"
#include "engine/core/scene_manager.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/i_text_file_service.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"
#include "game_state/savegame_manager.h"
#include "presentation/localisation/loca.h"

namespace {
using G = GlobalDefinitions;
// Tell the two callbacks of one button apart, so each can be unregistered by object and key.
constexpr std::uintptr_t kNoKey = 1;
constexpr std::uintptr_t kYesKey = 2;
}  // namespace

// ---- DeleteProfileButtonEntity ----

void DeleteProfileButtonEntity::InitWithSlotInfo(const SlotInfo& data,
                                                 std::function<void(std::int32_t)> deleteProfileID) {
  // Kept as a copy, because the question text and the deletion need it long after the list was
  // built.
  Data = data;
  DeleteProfileIDAction = std::move(deleteProfileID);
  if (engine::Image* thumb = AvatarThumb.Get()) {
    AvatarTexManager* atm = CS::ATM();
    // Without a manager or a stored portrait the thumb keeps the sprite it has.
    if (auto texture = atm ? atm->GetAvatarThumb(data.ID) : nullptr)
      thumb->SetOverrideSprite(engine::Sprite::Create(
          std::move(texture),
          {0.f, 0.f, static_cast<float>(AvatarTexManager::THUMB_SIZE), static_cast<float>(AvatarTexManager::THUMB_SIZE)},
          {0.5f, 0.5f}));
  }
  if (engine::Label* name = NameLabel.Get()) {
    ::Loca* loca = CS::Loca();
    const std::string level = loca ? loca->TR("lbl:val:level", {{"VAL", std::to_string(data.Level)}})
                                   : std::to_string(data.Level);
    // A profile without a name shows an empty first line; without localisation, level 4 reads
    // "(4)".
    name->SetText(data.Name.value_or("") + "\n(" + level + ")");
  }
}

void DeleteProfileButtonEntity::OnInteract() {
  IIHierarchicalSignalService* signals = CS::NSSvc();
  SimpleStringCacheManager* strings = CS::SSCM();
  // While a question is open, further clicks are ignored, so the callbacks are not registered
  // twice.
  if (!signals || !strings || _QuestionOpen) return;
  ::Loca* loca = CS::Loca();
  strings->AddSet(std::string(G::SSCM_POPUP_TITLE), CS::TR("lbl:delete:profile"));
  strings->AddSet(std::string(G::SSCM_POPUP_TEXT),
                  loca ? loca->TR("lbl:val:really:delete:profile", {{"PROFILE", Data.Name.value_or("")}})
                       : Data.Name.value_or(""));
  signals->RegisterCallback(G::SIG_CLOSE_POPUP, Callback::Make(this, kNoKey, [this] { OnClosePopupNo(); }));
  signals->RegisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE,
                            Callback::Make(this, kYesKey, [this] { OnClosePopupYes(); }));
  // Set before the dispatch: if the answer came during it, Detach would clear the flag, and
  // setting it afterwards would leave the button dead.
  _QuestionOpen = true;
  signals->Dispatch(G::SIG_OPEN_POPUP_YESNO);
}

void DeleteProfileButtonEntity::Detach() {
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) {
    // The empty lambdas are never meant to run; the object and the key identify the registration
    // to remove.
    signals->UnregisterCallback(G::SIG_CLOSE_POPUP, Callback::Make(this, kNoKey, [] {}));
    signals->UnregisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, Callback::Make(this, kYesKey, [] {}));
  }
  _QuestionOpen = false;
}

void DeleteProfileButtonEntity::OnDisabled() { Detach(); }

void DeleteProfileButtonEntity::OnClosePopupNo() { Detach(); }

void DeleteProfileButtonEntity::OnClosePopupYes() {
  // Has to come first: the action may destroy this row or open an error popup, and by then the row
  // must no longer listen.
  Detach();
  if (DeleteProfileIDAction) DeleteProfileIDAction(Data.ID);
}

// ---- DeleteProfileEntity ----

void DeleteProfileEntity::OnEnabled() {
  SavegameManager* savegames = CS::SGM();
  _SavegameSlots = savegames ? savegames->GetSlots() : std::vector<SlotInfo>{};
  // Only a loaded profile is being played: without one the slot key reads 0,
  // which would hide slot 0 from the list.
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  if (pool && pool->Exists(std::string(PlayerManager::PLAYER_NS))) {
    const std::int32_t playing = pool->Get<std::int32_t>(std::string(G::NS_SAVEGAME_SLOT));
    // With slots 0, 1 and 2 and profile 1 loaded, rows appear for 0 and 2.
    const auto it = std::find_if(_SavegameSlots.begin(), _SavegameSlots.end(),
                                 [playing](const SlotInfo& s) { return s.ID == playing; });
    if (it != _SavegameSlots.end()) _SavegameSlots.erase(it);
  }
  _Buttons.clear();
  engine::GameObject* container = DeleteProfileButtonContainer.Get();
  if (!container) return;
  for (const SlotInfo& slot : _SavegameSlots) {
    engine::GameObject* row = engine::SceneManager::Instantiate(DeleteProfileButtonPrefab, container);
    auto* button = row ? row->GetComponent<DeleteProfileButtonEntity>() : nullptr;
    if (!button) {
      engine::Console::Error("DeleteProfileEntity: the row template carries no DeleteProfileButtonEntity");
      continue;
    }
    _Buttons.emplace_back(button);
    // The callback captures this screen, so rows must not be used beyond it; OnDisabled destroys
    // them.
    button->InitWithSlotInfo(slot, [this](std::int32_t id) { DeleteSelectedProfileID(id); });
  }
}

void DeleteProfileEntity::OnDisabled() {
  // Goes through the container's children, not _Buttons, which lacks rows whose template had no
  // button component.
  if (engine::GameObject* container = DeleteProfileButtonContainer.Get())
    for (std::size_t i = 0; i < container->ChildCount(); ++i) engine::Destroy(container->Child(i));
  _Buttons.clear();
}

bool DeleteProfileEntity::DeleteSelectedProfileID(std::int32_t id) {
  SavegameManager* savegames = CS::SGM();
  if (!savegames || !savegames->Delete(id)) {
    // The save stays, so the profile stays whole: portraits and row too.
    ReportFailure();
    return false;
  }
  // Slots and buttons are each searched by id, since their positions can differ when a row could
  // not be built.
  if (auto it = std::find_if(_SavegameSlots.begin(), _SavegameSlots.end(),
                             [id](const SlotInfo& s) { return s.ID == id; });
      it != _SavegameSlots.end())
    _SavegameSlots.erase(it);
  // The test of b skips handles whose button no longer exists.
  if (auto it = std::find_if(_Buttons.begin(), _Buttons.end(),
                             [id](const auto& b) { return b && b->Data.ID == id; });
      it != _Buttons.end()) {
    engine::Destroy((*it)->GetGameObject());
    _Buttons.erase(it);
  }
  AvatarTexManager* atm = CS::ATM();
  // Without a portrait manager the deletion counts as complete once the save is gone.
  if (!atm) return true;
  atm->DeleteImagesForSlot(id);
  ITextFileService* files = CS::TextFileSvc();
  bool left = false;
  // Success is judged by whether the files still exist. Without a file service this cannot be
  // checked and counts as success.
  for (std::string_view suffix : {AvatarTexManager::SUFFIX_FULL, AvatarTexManager::SUFFIX_THUMB}) {
    const std::string name = atm->GetAvatarTextureFilename(suffix, id);
    if (files && !name.empty() && files->Exists(name)) {
      CS::LE("DeleteProfileEntity: cannot delete the portrait " + name);
      left = true;
    }
  }
  // One popup covers both portraits. False here means that a portrait file remains, although the
  // save and the row are already gone.
  if (left) ReportFailure();
  return !left;
}

void DeleteProfileEntity::ReportFailure() const {
  // Uses the same two cache entries as the question, so they must be overwritten before the popup
  // opens.
  if (SimpleStringCacheManager* strings = CS::SSCM()) {
    strings->AddSet(std::string(G::SSCM_POPUP_TITLE), CS::TR("lbl:popup:error:title"));
    strings->AddSet(std::string(G::SSCM_POPUP_TEXT), CS::TR(std::string(TR_ERROR_DELETE_PROFILE)));
  }
  if (IIHierarchicalSignalService* signals = CS::NSSvc()) signals->Dispatch(G::SIG_OPEN_POPUP_INFO);
}
