/*
 * Carries out scene changes behind a white blocker, as a chain of coroutines. OnChangeLevel takes
 * the scene name from the string cache; ChangeLevel covers the screen, saves, loads an in-between
 * scene and then either goes straight on to KeepChangingLevel or ends and waits for an ad to
 * close. _LevelName is the busy mark: it is set when a change starts and emptied by ClearRequest
 * when the change succeeds or is dropped. Signals raised by the routines are sent from OnUpdate.
 * The same blocker also covers profile loads.
 */
#include "presentation/scene_changing/level_changer_entity.h"

#include <cstdint>
#include <memory>

#include "ads/ads_manager.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/core/scene_manager.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/named_data_pool_int_helper.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/global_definitions.h"
#include "game_state/player.h"
#include "game_state/player_manager.h"
#include "game_state/savegame_manager.h"
#include "presentation/animation/fade_color_in_out.h"

namespace {
using GD = GlobalDefinitions;

// When the loading circle switches during a fade.
bool AtLeastQuarter(float alpha) { return alpha >= 0.25f; }
bool AtMostQuarter(float alpha) { return alpha <= 0.25f; }
bool AtMostThreeQuarters(float alpha) { return alpha <= 0.75f; }

const std::string& LevelNameKey() {
  // Built once on first use, so the calls share one string instead of converting the constant each
  // time.
  static const std::string key(GD::SSCM_LEVEL_NAME);
  return key;
}
}  // namespace

void LevelChangerEntity::InitLevelChanger() {
  // A missing blocker or circle is only reported; the handlers are still registered and changes
  // still work. Without the signal service nothing is registered.
  if (!WhiteBlocker) engine::Console::Error("LevelChangerEntity: no WhiteBlocker set; scene changes run unseen");
  if (!LoadingCircle) engine::Console::Error("LevelChangerEntity: no LoadingCircle set");
  auto* signals = CS::NSSvc();
  if (!signals) {
    CS::LE("LevelChangerEntity - no signal service; scene changes cannot be requested");
    return;
  }
  signals->RegisterCallback(GD::SIG_CHANGE_LEVEL, Callback::Bind(this, &LevelChangerEntity::OnChangeLevel));
  signals->RegisterCallback(GD::SIG_PREPARE_LOAD_PROFILE, Callback::Bind(this, &LevelChangerEntity::OnShowBlocker));
  signals->RegisterCallback(GD::SIG_DONE_LOAD_PROFILE, Callback::Bind(this, &LevelChangerEntity::OnKeepBlocker));
  signals->RegisterCallback(GD::SIG_FAIL_LOAD_PROFILE, Callback::Bind(this, &LevelChangerEntity::OnHideBlocker));
  signals->RegisterCallback(AdsManager::SIG_INTERSTITIAL_HAS_CLOSED,
                            Callback::Bind(this, &LevelChangerEntity::OnKeepChangingLevel));
}

void LevelChangerEntity::OnChangeLevel() {
  // A name that is still set means a change is running, which includes the time spent waiting for
  // an ad to close.
  if (!_LevelName.empty()) {
    // The requester's name stays in the cache until the running change ends.
    CS::LE("Duplicate Levelchange occurred!");
    return;
  }
  auto* cache = CS::SSCM();
  const std::string requested = cache ? cache->Get(LevelNameKey()).value_or(std::string()) : std::string();
  if (requested.empty()) return;
  if (!engine::SceneManager::HasScene(requested)) {
    // Refused before anything is unloaded: the current scene stays usable.
    CS::LE("LevelChangerEntity - there is no scene '" + requested + "'; the change is refused");
    // Emptied so that a later signal without a new name does not repeat the refused request. The
    // blocker may still be up from a profile load, and as no change will follow to take it down,
    // it is faded out here.
    cache->AddSet(LevelNameKey(), std::string());
    if (BlockerShown()) StartRoutine(HideBlocker());
    return;
  }
  _LevelName = requested;
  StartRoutine(ChangeLevel());
}

void LevelChangerEntity::OnShowBlocker() { StartRoutine(ShowBlocker()); }
void LevelChangerEntity::OnHideBlocker() { StartRoutine(HideBlocker()); }
// After a successful profile load the blocker stays as it is; a following ChangeLevel finds it
// shown and skips its own fade.
void LevelChangerEntity::OnKeepBlocker() {}

void LevelChangerEntity::OnKeepChangingLevel() {
  // Only the close of the break this changer asked for continues a change;
  // any other would start a second load of the same scene.
  if (!_WaitingForInterstitial) {
    CS::LD("LevelChangerEntity - interstitial close without a pending break ignored");
    return;
  }
  // Cleared before the routine starts: a second close is then ignored, and a fade-out still
  // running in ChangeLevel stops at its next step.
  _WaitingForInterstitial = false;
  StartRoutine(PrepareKeepChangingLevel());
}

void LevelChangerEntity::OnUpdate() {
  if (!_DispatchSignal || _Signal.empty()) {
    _DispatchSignal = false;
    return;
  }
  // Emptied first, so a listener that raises the next signal keeps it.
  const std::string signal = std::move(_Signal);
  _Signal.clear();
  _DispatchSignal = false;
  if (auto* signals = CS::NSSvc()) signals->Dispatch(signal);
}

engine::Routine LevelChangerEntity::ChangeLevel() {
  co_await engine::EndOfFrame{};
  RaiseSignal(GD::SIG_LEVEL_ABOUT_TO_CHANGE);
  if (BlockerShown()) {
    // Already covered (a profile load showed it): no second fade.
    SetLoadingCircleActive(true);
  } else {
    co_await Fade(true, true, AtLeastQuarter);
  }
  // The save and the reset of the selected item happen before the load that replaces the current
  // scene.
  AutoSave();

  bool loaded = false;
  // `loaded` lives in this coroutine's frame, which survives the suspension, so LoadScene can
  // write through the pointer when it finishes.
  co_await LoadScene(std::string(IN_BETWEEN_SCENE), false, &loaded);
  if (!loaded) {
    co_await DropChange(std::string(IN_BETWEEN_SCENE));
    co_return;
  }

  AdsManager* ads = CS::ADS();
  if (ads && ads->ShallAdBeShown()) {
    // Waiting before the request goes out, so an answer given at once counts.
    _WaitingForInterstitial = true;
    if (auto* signals = CS::NSSvc()) signals->Dispatch(AdsManager::SIG_INTERSTITIAL_SHOW);
    // Uncovers the in-between scene for the break. The flag is passed by address, so the fade sees
    // it change between two frames.
    co_await Fade(false, false, AtMostQuarter, &_WaitingForInterstitial);
    // When the break ended during this fade, the fade-in that continues the
    // change owns the blocker now.
    if (_WaitingForInterstitial) SetBlockerActive(false);
    // The change is not over: _LevelName stays set, and OnKeepChangingLevel resumes with a new
    // routine once the ad has closed.
    co_return;
  }
  co_await KeepChangingLevel();
}

engine::Routine LevelChangerEntity::PrepareKeepChangingLevel() {
  // The blocker was faded out for the break, so it has to cover the screen again before the target
  // scene loads.
  co_await Fade(true, true, AtLeastQuarter);
  co_await KeepChangingLevel();
}

engine::Routine LevelChangerEntity::KeepChangingLevel() {
  bool loaded = false;
  co_await LoadScene(_LevelName, true, &loaded);
  if (!loaded) {
    co_await DropChange(_LevelName);
    co_return;
  }
  co_await Fade(false, false, AtMostThreeQuarters);
  SetBlockerActive(false);
  // The request is cleared before OnUpdate sends the signal raised below, so a listener that asks
  // for another change is not refused as a duplicate.
  ClearRequest();
  RaiseSignal(GD::SIG_LEVEL_CHANGED);
}

engine::Routine LevelChangerEntity::ShowBlocker() {
  co_await Fade(true, true, AtLeastQuarter);
  // Raised only when the fade has ended, so listeners can start their work behind a full cover. If
  // no blocker is set, Fade ends at once and the signal still goes out.
  RaiseSignal(GD::SIG_PROFILE_BLOCKER_VISIBLE);
}

engine::Routine LevelChangerEntity::HideBlocker() {
  // The circle goes off at the first step of a fade from a shown blocker.
  co_await Fade(false, false, AtLeastQuarter);
  SetBlockerActive(false);
}

// Runs until the animation is done or `keepGoing` turns false. A fade-in always restarts from
// transparent white; a fade-out starts from the colour the blocker has. Without a blocker it
// returns at once and leaves the circle unchanged.
engine::Routine LevelChangerEntity::Fade(bool fadeIn, bool circleOn, CircleTest circleWhen, const bool* keepGoing) {
  engine::Image* blocker = WhiteBlocker.Get();
  if (!blocker) co_return;
  if (fadeIn) {
    blocker->SetColor({1.f, 1.f, 1.f, 0.f});
    SetBlockerActive(true);
  }
  FadeColorInOut fade(blocker, AnimDuration, {BgColor.r, BgColor.g, BgColor.b, fadeIn ? 1.f : 0.f},
                      EEasingTypes::SinusoidalInOut);
  for (;;) {
    // Tested before the step, so once the flag is false this fade writes no further colour that
    // could disturb the one taking over.
    if (keepGoing && !*keepGoing) co_return;
    if (fade.UpdateAnimation(engine::Time::DeltaTime())) co_return;
    engine::Image* shown = WhiteBlocker.Get();
    engine::GameObject* circle = LoadingCircle.Get();
    // The circle switches at most once per fade, at the first unfinished step that passes the
    // test. In a fade-out with AtMostThreeQuarters, alpha 0.8 leaves it on and 0.7 turns it off.
    if (shown && circle && circle->ActiveSelf() != circleOn && circleWhen(shown->GetColor().a))
      circle->SetActive(circleOn);
    co_await engine::EndOfFrame{};
  }
}

// The name is taken by value, so the coroutine keeps its own copy while suspended. `loaded` is
// written only at the end and must stay valid until then.
engine::Routine LevelChangerEntity::LoadScene(std::string scene, bool pollAtEndOfFrame, bool* loaded) {
  const std::shared_ptr<engine::SceneLoad> load = engine::SceneManager::LoadSceneAsync(scene);
  while (!load->IsDone()) {
    if (pollAtEndOfFrame) {
      co_await engine::EndOfFrame{};
    } else {
      co_await engine::NextFrame{};
    }
  }
  *loaded = !load->Failed();
}

// `scene` is the one that failed, which can be the in-between scene, while _LevelName is the
// requested target; the log names both.
engine::Routine LevelChangerEntity::DropChange(std::string scene) {
  CS::LE("LevelChangerEntity - scene '" + scene + "' could not be loaded; the change to '" + _LevelName +
         "' is dropped");
  if (engine::Image* blocker = WhiteBlocker.Get(); blocker && blocker->GetGameObject()->ActiveSelf()) {
    co_await Fade(false, false, AtLeastQuarter);
    SetBlockerActive(false);
  }
  // Comes last, so a request made while the blocker fades out is still refused as a duplicate.
  ClearRequest();
}

void LevelChangerEntity::AutoSave() {
  // The selected item's key exists exactly while a profile is loaded.
  constexpr std::string_view selectedItem = NamedDataPoolIntHelper::NS_CURRENT_ITEM;
  INamedDataPool* pool = CS::NamedDataPoolSvc();
  if (!pool || !pool->Exists(selectedItem)) return;
  // Slot 0 counts as a real slot. With a negative slot or no player object the save is skipped,
  // but the item is still deselected below.
  if (std::shared_ptr<Player> player = pool->Get<Player>(PlayerManager::PLAYER_NS);
      player && player->SavegameSlot >= 0) {
    const std::int32_t slot = player->SavegameSlot;
    SavegameManager* savegames = CS::SGM();
    if (!savegames || !savegames->Save(player, slot))
      CS::LE("LevelChangerEntity - autosave into slot " + std::to_string(slot) + " failed; the change goes on");
  }
  // No inventory item stays selected across a scene change.
  if (pool->Exists(selectedItem)) pool->Set<std::int32_t>(0, selectedItem);
}

// There is room for one signal: a second one raised before the next OnUpdate replaces the first.
// The text is copied, so the view need not outlive the call.
void LevelChangerEntity::RaiseSignal(std::string_view signal) {
  _Signal = std::string(signal);
  _DispatchSignal = true;
}

void LevelChangerEntity::ClearRequest() {
  _LevelName.clear();
  // Both copies of the name are emptied; a name left in the cache would be taken as a new request
  // by the next change signal.
  if (auto* cache = CS::SSCM()) cache->AddSet(LevelNameKey(), std::string());
}

void LevelChangerEntity::SetBlockerActive(bool active) {
  if (engine::Image* blocker = WhiteBlocker.Get()) blocker->GetGameObject()->SetActive(active);
  // The circle never stays on once the blocker is gone.
  if (!active) SetLoadingCircleActive(false);
}

bool LevelChangerEntity::BlockerShown() const {
  engine::Image* blocker = WhiteBlocker.Get();
  // An active blocker with alpha 0 covers nothing and does not count, so ChangeLevel still fades
  // in over it.
  return blocker && blocker->GetGameObject()->ActiveSelf() && blocker->GetColor().a > 0.f;
}

void LevelChangerEntity::SetLoadingCircleActive(bool active) {
  if (engine::GameObject* circle = LoadingCircle.Get()) circle->SetActive(active);
}
