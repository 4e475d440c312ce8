#pragma once
#include <string_view>

// The managers' side of the scene's popup controller: services without a
// scene object of their own (the level-up test, the quest service) find the
// object tagged "PopupsController", queue their popups through these methods
// and then dispatch "Global.Popup.Work.Cache".
//
// Each queue method snapshots the popup parameters now in the string cache
// (and removes them), so the next popup's parameters can be written at once.
//
// The controller itself is a scene behaviour of the presentation layer; this
// interface lets the game-state services reach it without depending on that
// layer.
class IPopupQueue {
 public:
  // The tag of the scene object that carries the controller.
  static constexpr std::string_view TAG = "PopupsController";

  virtual ~IPopupQueue() = default;

  virtual void OnCacheLevelUp() = 0;
  virtual void OnCacheTaskFinished() = 0;
  virtual void OnCacheStickerFound() = 0;
  virtual void OnCacheDailyGoalPopup() = 0;

  // Some queued popup will change "Game.Player.Progress.AvailablePoints" with
  // its value pairs (it carries both adder and setter pairs, one of them
  // naming the key).
  virtual bool DoesCacheContainPointsManipulation() const = 0;
  // The same, or the popup on screen still has such pairs to apply: a
  // level-up popup that is open but not yet answered has not paid its points.
  virtual bool IsPointsManipulationPending() const = 0;
};
