#pragma once
#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Editing keys that come with typed text.
enum class TextKey { Backspace, Return };

struct Touch {
  int fingerId = -1;
  TouchPhase phase = TouchPhase::Canceled;
  // Screen pixels, origin at the bottom-left corner, y up.
  Vector2 position;
  friend bool operator==(const Touch&, const Touch&) = default;
};

// The input state for one frame: touches, mouse buttons and the pointer.
//
// Positions are screen pixels with the origin at the bottom-left corner and
// y pointing up (backends flip the window's top-down y before feeding).
//
// Backends and tests Feed* events at any time; nothing changes until the
// engine calls BeginFrame at the start of the next frame, which applies the
// queued events in order. A frame takes at most one transition per button and
// one phase per finger: when the queue reaches a second one it stops there and
// the rest waits for the following frame. So a press and a release fed before
// the same frame still show as Down in one frame and Up in the next, and a
// touch that begins and ends at once still shows Began, then Ended.
class Input {
 public:
  // Buttons 0 (primary), 1 (secondary) and 2 (middle); others read as up
  // and are ignored when fed.
  static constexpr int kMouseButtonCount = 3;

  // Touches, in the order they began. A touch that began or moved and gets no
  // event in a frame is Stationary; an Ended or Canceled touch is listed for
  // that one frame and gone in the next.
  int TouchCount() const;
  // Touch i (0 <= i < TouchCount()); out of range is reported on the console
  // and gives a Touch with fingerId -1.
  Touch GetTouch(int i) const;

  // Off: only the first finger is reported; while a finger is down another
  // finger's touch is ignored entirely (it does not appear even after the
  // first lifts). On by default.
  bool MultiTouchEnabled() const { return _multiTouchEnabled; }
  void SetMultiTouchEnabled(bool enabled) { _multiTouchEnabled = enabled; }

  // Held this frame / pressed this frame / released this frame.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector2 MousePosition() const { return _mousePosition; }

  // Queued for the next BeginFrame. Moves of a finger in a frame that already
  // has an event for it only update its position. Events for fingers that are
  // not down (other than Began) are ignored; a press of a held button or a
  // release of a released one is no change.
  void FeedTouch(int fingerId, TouchPhase phase, Vector2 position);
  void FeedMouseButton(int button, bool down);
  void FeedMousePosition(Vector2 position);

  // Text typed since the previous frame, UTF-8, in the order it came; a
  // backspace shows as '\b' and Return as '\n'. Empty in most frames.
  const std::string& InputString() const { return _inputString; }
  // Queued for the next BeginFrame: typed characters (control characters
  // are dropped), and the editing keys.
  void FeedText(std::string_view utf8);
  void FeedTextKey(TextKey key);
  // Set while a text field is being edited; the window turns the platform's
  // text input (an on-screen keyboard where there is one) on and off by it.
  bool TextInputWanted() const { return _textInputWanted; }
  void SetTextInputWanted(bool wanted) { _textInputWanted = wanted; }

  // Called by the engine at the start of each frame.
  void BeginFrame();

 private:
  enum class EventKind { Touch, Button, Position };
  struct QueuedEvent {
    EventKind kind;
    int id = 0;  // finger or button
    TouchPhase phase = TouchPhase::Began;
    bool down = false;
    Vector2 position;
  };
  // Applies one event; false when it needs a frame of its own.
  bool Apply(const QueuedEvent& event, std::array<bool, kMouseButtonCount>& buttonChanged,
             std::vector<int>& fingersChanged);
  static bool ValidButton(int button) { return button >= 0 && button < kMouseButtonCount; }

  std::deque<QueuedEvent> _pending;
  std::vector<Touch> _touches;
  std::array<bool, kMouseButtonCount> _held{};
  std::array<bool, kMouseButtonCount> _down{};
  std::array<bool, kMouseButtonCount> _up{};
  Vector2 _mousePosition;
  bool _multiTouchEnabled = true;
  std::string _pendingText;
  std::string _inputString;
  bool _textInputWanted = false;
};

}  // namespace engine
