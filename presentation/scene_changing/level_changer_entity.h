#pragma once
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Image;
}

// The scene changer on the root object; every change of scene goes through
// it. A requester writes the target's name into the string cache under
// "Global.LevelName" and dispatches "Global.ChangeLevel". The changer fades
// its full-screen blocker in (the loading circle appears from alpha 0.25),
// saves the loaded profile, passes through "InBetweenScene" (pausing there
// for an interstitial when the advertising service says one is due), loads
// the target, fades the blocker out and announces the change.
//
// "Global.LevelAboutToChange" and "Global.LevelChanged" are dispatched in the
// changer's frame update after the routine step that raised them, so the new
// scene's behaviours have started when they hear the second one.
//
// The same blocker covers a profile load: "Global.PrepareLoadProfile" shows
// it (then "Global.BlockerLoadProfileVisible"), "Global.FailLoadProfile" hides
// it, and a change requested while it is shown starts without a fade.
//
// Beyond the plain road, the changer never gets stuck:
// - a target scene that is not registered is refused before anything is
//   unloaded; a load that fails anyway is logged, the request cleared and
//   the blocker hidden;
// - "ads.InterstitialHasClosed" continues a change only while the changer
//   waits for it, so a late or stray one never starts a second load;
// - a failed autosave is logged as an error and the change goes on.
class LevelChangerEntity : public engine::Behaviour {
 public:
  static constexpr std::string_view IN_BETWEEN_SCENE = "InBetweenScene";

  // Set in the scene. The blocker's object is active only while it shows;
  // the loading circle carries a LoadingCircleEntity.
  engine::Handle<engine::Image> WhiteBlocker;
  float AnimDuration = 0.4f;
  engine::Handle<engine::GameObject> LoadingCircle;
  // The blocker fades to this colour; its alpha is not used.
  engine::Color BgColor{1.f, 1.f, 1.f, 1.f};

  // Called once by the root's start-up, after the game-wide signal names
  // exist. The callbacks stay attached for the whole run.
  void InitLevelChanger();

  // Signal callbacks.
  void OnChangeLevel();
  void OnShowBlocker();
  void OnHideBlocker();
  void OnKeepBlocker();
  void OnKeepChangingLevel();

  // The scene being changed to; empty while no change runs.
  const std::string& LevelName() const { return _LevelName; }
  // True from the interstitial request until its close continues the change.
  bool WaitingForInterstitial() const { return _WaitingForInterstitial; }

 protected:
  void OnUpdate() override;

 private:
  engine::Routine ChangeLevel();
  engine::Routine PrepareKeepChangingLevel();
  engine::Routine KeepChangingLevel();
  engine::Routine ShowBlocker();
  engine::Routine HideBlocker();

  // Decides at a step of a fade whether the loading circle switches.
  using CircleTest = bool (*)(float alpha);
  // One blocker fade over AnimDuration with SinusoidalInOut, a step at the
  // end of each frame. Fading in starts from transparent white with the
  // blocker activated; fading out ends at BgColor with alpha 0 and leaves the
  // blocker's object as it is. At each step that is not done the loading
  // circle is switched to `circleOn` when it is not so and `circleWhen`
  // holds for the blocker's alpha. With `keepGoing`, the fade gives up at
  // the first step at which it reads false (another fade took over).
  engine::Routine Fade(bool fadeIn, bool circleOn, CircleTest circleWhen, const bool* keepGoing = nullptr);
  // Loads a scene asynchronously, polling after each frame's routines or at
  // each end of frame; false when the load failed.
  engine::Routine LoadScene(std::string scene, bool pollAtEndOfFrame, bool* loaded);
  // Logs a failed load, hides the blocker and clears the request.
  engine::Routine DropChange(std::string scene);
  // The profile, when one is loaded, into its own slot.
  void AutoSave();
  void RaiseSignal(std::string_view signal);
  void ClearRequest();
  void SetBlockerActive(bool active);
  bool BlockerShown() const;
  void SetLoadingCircleActive(bool active);

  std::string _LevelName;
  // One waiting slot: raising a signal while another waits replaces it.
  std::string _Signal;
  bool _DispatchSignal = false;
  bool _WaitingForInterstitial = false;
};
