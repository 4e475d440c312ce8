#pragma once
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"
#include "engine/ui/ui_event_handlers.h"

namespace engine {

class RectTransform;
class Scrollbar;

enum class ScrollMovementType {
  Unrestricted,  // the content goes wherever it is dragged
  Elastic,       // it can be pulled past its edges and springs back
  Clamped,       // it stops at its edges
};

// A scroll view: Content (a RectTransform under Viewport, usually larger)
// moved by dragging so different parts of it show through Viewport (the
// scroll view's own rectangle unless set; put a RectMask2D on it to hide
// what lies outside).
//
// Edges: content larger than the view may move until its edge meets the
// view's edge; content smaller than the view keeps within it, placed by its
// own pivot (a pivot at the top keeps a short list at the top). Clamped
// stops there; Elastic lets a drag pull past the edge with growing
// resistance and springs back over about Elasticity seconds once released;
// Unrestricted never holds it.
//
// A release with Inertia keeps the content moving at the drag's speed,
// slowing by DecelerationRate per second (the fraction of the speed left
// after one second). A press stops that movement. Movement is stepped in
// late updates with the unscaled frame time.
//
// NormalizedPosition: per axis 0..1 over the distance the content can move
// (x 0 shows its left edge, 1 its right; y 0 its bottom, 1 its top); 0
// where the content is not larger than the view. Setting it moves the
// content at once. Scroll bars set as HorizontalScrollbar or
// VerticalScrollbar follow the position (silently) and move it when they
// are moved; their Size becomes the shown share of the content.
// OnValueChanged hears the normalized position whenever the content moved,
// at the end of that frame's late update or at once when it is set.
//
// The content is taken not to be turned against the viewport. Disabled, the
// view ignores the pointer and stops moving.
class ScrollRect : public Behaviour,
                   public PointerDownHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
 public:
  static constexpr float kDefaultElasticity = 0.1f;
  static constexpr float kDefaultDecelerationRate = 0.135f;

  RectTransform* Content() const;
  void SetContent(RectTransform* content);
  // The viewport set, else the scroll view's own rectangle.
  RectTransform* Viewport() const;
  void SetViewport(RectTransform* viewport);
  bool Horizontal() const { return _horizontal; }
  void SetHorizontal(bool on) { _horizontal = on; }
  bool Vertical() const { return _vertical; }
  void SetVertical(bool on) { _vertical = on; }
  ScrollMovementType MovementType() const { return _movementType; }
  void SetMovementType(ScrollMovementType type) { _movementType = type; }
  float Elasticity() const { return _elasticity; }
  void SetElasticity(float seconds) { _elasticity = seconds < 0.f ? 0.f : seconds; }
  bool Inertia() const { return _inertia; }
  void SetInertia(bool on) { _inertia = on; }
  float DecelerationRate() const { return _decelerationRate; }
  void SetDecelerationRate(float rate) { _decelerationRate = rate < 0.f ? 0.f : rate; }
  Scrollbar* HorizontalScrollbar() const;
  void SetHorizontalScrollbar(Scrollbar* bar);
  Scrollbar* VerticalScrollbar() const;
  void SetVerticalScrollbar(Scrollbar* bar);

  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value) { SetAxisPosition(0, value); }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value) { SetAxisPosition(1, value); }

  // Viewport units per second.
  Vector2 Velocity() const { return _velocity; }
  void SetVelocity(Vector2 velocity) { _velocity = velocity; }
  void StopMovement() { _velocity = {}; }
  bool IsDragging() const { return _dragging; }

  Event<Vector2>& OnValueChanged() { return _onValueChanged; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnLateUpdate() override;

 private:
  struct Bounds {
    Vector2 min, max;
  };
  // Both in the viewport's own space; false without content or viewport.
  bool ViewBounds(Bounds& out) const;
  bool ContentBounds(Bounds& out) const;
  // How far the content, moved by `delta`, must move back to keep to the
  // edges (see above); zero on axes that do not scroll.
  Vector2 OffsetToEdges(Vector2 delta) const;
  // Moves the content by `delta` in viewport units.
  void MoveContent(Vector2 delta);
  void SetAxisPosition(int axis, float value);
  void ConnectBars();
  void DisconnectBars();
  void UpdateBars();
  // Notices and bars when the content moved since last time.
  void ReportMove();

  Handle<RectTransform> _content;
  Handle<RectTransform> _viewport;
  bool _horizontal = true;
  bool _vertical = true;
  ScrollMovementType _movementType = ScrollMovementType::Elastic;
  float _elasticity = kDefaultElasticity;
  bool _inertia = true;
  float _decelerationRate = kDefaultDecelerationRate;
  Handle<Scrollbar> _horizontalBar;
  Handle<Scrollbar> _verticalBar;
  Event<float>::Id _horizontalListener = 0;
  Event<float>::Id _verticalListener = 0;
  Handle<Scrollbar> _connectedHorizontal;
  Handle<Scrollbar> _connectedVertical;

  bool _dragging = false;
  Vector2 _pointerStart;      // viewport space
  Vector2 _contentStart;      // content's lower-left at the drag's start
  Vector2 _previousMin;       // content's lower-left at the last late update
  bool _hasPrevious = false;
  Vector2 _velocity;
  Vector2 _reported;
  bool _hasReported = false;
  Event<Vector2> _onValueChanged;
};

}  // namespace engine
