/*
 * Turns queued device events into one steady input state per frame. The Feed functions only append
 * to a queue or a text buffer, and BeginFrame clears what belonged to the last frame and then
 * passes queued events to Apply from the front. Apply refuses an event that needs a later frame,
 * which stops the loop and leaves it and all events behind it queued.
 */
#include "engine/core/input.h"

#include <algorithm>
#include <string>

#include "engine/core/console.h"

namespace engine {

int Input::TouchCount() const {
  int count = static_cast<int>(_touches.size());
  // Switching multi-touch off takes effect here at once, though the extra touches stay in the list
  // until the next BeginFrame.
  return _multiTouchEnabled ? count : std::min(count, 1);
}

Touch Input::GetTouch(int i) const {
  if (i < 0 || i >= TouchCount()) {
    Console::Error("Input: touch index " + std::to_string(i) + " out of range (" +
                   std::to_string(TouchCount()) + " touches)");
    return {};
  }
  return _touches[static_cast<std::size_t>(i)];
}

bool Input::GetMouseButton(int button) const { return ValidButton(button) && _held[button]; }
bool Input::GetMouseButtonDown(int button) const { return ValidButton(button) && _down[button]; }
bool Input::GetMouseButtonUp(int button) const { return ValidButton(button) && _up[button]; }

void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 position) {
  _pending.push_back({EventKind::Touch, fingerId, phase, false, position});
}

void Input::FeedMouseButton(int button, bool down) {
  // Filtering here lets Apply index the button arrays without a check of its own.
  if (!ValidButton(button)) return;
  _pending.push_back({EventKind::Button, button, TouchPhase::Began, down, {}});
}

void Input::FeedMousePosition(Vector2 position) {
  _pending.push_back({EventKind::Position, 0, TouchPhase::Began, false, position});
}

void Input::FeedText(std::string_view utf8) {
  // The cast matters: bytes of multi-byte UTF-8 characters are 0x80 and above, and as a signed
  // char they would compare below 0x20 and be dropped.
  for (const char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) _pendingText += c;
}

void Input::FeedTextKey(TextKey key) { _pendingText += key == TextKey::Backspace ? '\b' : '\n'; }

// The clean-up must come before the queue is applied, since phases and edges set by Apply have to
// last until the next call.
void Input::BeginFrame() {
  _inputString.clear();
  _inputString.swap(_pendingText);
  _down.fill(false);
  _up.fill(false);

  std::erase_if(_touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  // The touches cut off here vanish without an Ended phase, and later moves or ends for those
  // fingers find no touch and are dropped.
  if (!_multiTouchEnabled && _touches.size() > 1) _touches.resize(1);
  for (Touch& touch : _touches) touch.phase = TouchPhase::Stationary;

  std::array<bool, kMouseButtonCount> buttonChanged{};
  std::vector<int> fingersChanged;
  // With press, release and a pointer move queued, the press is applied, the release refused, and
  // the move waits behind it, so order holds.
  while (!_pending.empty() && Apply(_pending.front(), buttonChanged, fingersChanged))
    _pending.pop_front();
}

bool Input::Apply(const QueuedEvent& event, std::array<bool, kMouseButtonCount>& buttonChanged,
                  std::vector<int>& fingersChanged) {
  switch (event.kind) {
    case EventKind::Position:
      _mousePosition = event.position;
      return true;

    case EventKind::Button: {
      const int b = event.id;
      // Tested before buttonChanged, so a repeated press is consumed instead of holding up the
      // queue.
      if (_held[b] == event.down) return true;
      if (buttonChanged[b]) return false;
      buttonChanged[b] = true;
      _held[b] = event.down;
      (event.down ? _down : _up)[b] = true;
      return true;
    }

    case EventKind::Touch: {
      auto touch = std::find_if(_touches.begin(), _touches.end(),
                                [&](const Touch& t) { return t.fingerId == event.id; });
      const bool changed = std::find(fingersChanged.begin(), fingersChanged.end(), event.id) !=
                           fingersChanged.end();
      const bool isMove = event.phase == TouchPhase::Moved || event.phase == TouchPhase::Stationary;
      if (isMove) {
        if (touch == _touches.end()) return true;
        if (changed) {
          // Already has this frame's phase; an ended touch stays where it ended.
          if (touch->phase != TouchPhase::Ended && touch->phase != TouchPhase::Canceled)
            touch->position = event.position;
          return true;
        }
        // A fed Stationary moves the touch but keeps its phase; it still counts as this frame's
        // event.
        if (event.phase == TouchPhase::Moved) touch->phase = TouchPhase::Moved;
        touch->position = event.position;
        fingersChanged.push_back(event.id);
        return true;
      }
      // An end fed after a move therefore shows one frame later than the move.
      if (changed) return false;
      if (event.phase == TouchPhase::Began) {
        if (touch != _touches.end()) {
          // A finger that began again without ending: start it over.
          touch->phase = TouchPhase::Began;
          touch->position = event.position;
        } else if (_multiTouchEnabled || _touches.empty()) {
          _touches.push_back({event.id, TouchPhase::Began, event.position});
        } else {
          return true;  // a second finger while multi-touch is off
        }
      } else {  // Ended or Canceled
        if (touch == _touches.end()) return true;
        touch->phase = event.phase;
        touch->position = event.position;
      }
      fingersChanged.push_back(event.id);
      return true;
    }
  }
  return true;
}

}  // namespace engine
