/*
 * Turns the visible slots of skeleton animations into world-space quads for the camera about to
 * draw. Install registers the single instance, whose SubmitWithCamera filters components by state
 * and layer, updates each skeleton's pose and builds quads slot by slot. The vertex and index
 * buffers are members reused from run to run; a run is flushed when the texture changes and at the
 * end of each skeleton.
 */
#include "engine/anim/skeleton_render_hook.h"

#include <algorithm>

#include "engine/anim/region_attachment.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/affine_2d.h"
#include "engine/render/camera.h"
#include "engine/render/texture_2d.h"

namespace engine {

namespace {
SkeletonRenderHook& Instance() {
  static SkeletonRenderHook hook;
  return hook;
}

float Unit(float channel) { return std::clamp(channel, 0.f, 1.f); }
}  // namespace

void SkeletonRenderHook::Install() {
  // The static's initializer runs on the first call only, so repeated calls register the hook
  // once.
  static const bool installed = [] {
    Renderer::AddHook(&Instance());
    return true;
  }();
  (void)installed;
}

int SkeletonRenderHook::SubmittedAttachments() { return Instance()._submitted; }

void SkeletonRenderHook::SubmitWithCamera(Renderer& renderer, Camera& camera) {
  _submitted = 0;
  for (SkeletonAnimation* component : SkeletonAnimation::All()) {
    if (!component->IsActiveAndEnabled()) continue;
    const int layer = component->GetGameObject()->Layer();
    // The range test comes first because shifting by a negative or too large layer is undefined. A
    // mask of 5 (binary 101) lets layers 0 and 2 through.
    if (layer < 0 || layer > 31 || !(camera.CullingMask() >> layer & 1u)) continue;
    Skeleton* skeleton = component->MadeSkeleton();  // made when the component was created
    if (!skeleton) continue;
    // Both steps must precede the slot loop, which reads each slot's attachment and its bone's
    // world transform.
    skeleton->RefreshAttachments();
    skeleton->UpdateWorldTransform();

    // The object's placement as sprites have it, then skeleton units to world units.
    const Transform& transform = component->GetTransform();
    const Vector3 p = transform.Position();
    const Vector3 s = transform.TurnedLossyScale();
    const Affine2D place = Affine2D::FromLocal({p.x, p.y}, {s.x, s.y}, transform.RotationZ()) *
                           Affine2D::Scaling(1.f / skeleton->Data().PixelsPerUnit());
    const DrawKey key{component->SortingLayer(), component->SortingOrder(), p.z, component->Sequence()};
    const Color tint = skeleton->GetColor();

    std::shared_ptr<Texture2D> run;
    _vertices.clear();
    _indices.clear();
    // Submits nothing when there are no indices, as at the first picture. It captures run by
    // reference, so it must be called before run changes.
    auto submit = [&] {
      if (!_indices.empty()) renderer.SubmitTriangles(run, _vertices, _indices, key);
      _vertices.clear();
      _indices.clear();
    };
    SkeletonAnimation::SlotPicture picture;
    for (const Slot& slot : skeleton->Slots()) {
      const RegionAttachment* attachment = slot.Attachment();
      if (!attachment) continue;
      const Color sc = slot.GetColor(), ac = attachment->color;
      Color c{tint.r * sc.r * ac.r, tint.g * sc.g * ac.g, tint.b * sc.b * ac.b, tint.a * sc.a * ac.a};
      if (!(c.a > 0.f)) continue;
      if (!component->PrepareSlot(slot, *attachment, picture)) continue;
      const Color mc = picture.materialColor;
      // Clamped only after the last factor, so 1.5 times 0.5 gives 0.75 and not 0.5.
      c = {Unit(c.r * mc.r), Unit(c.g * mc.g), Unit(c.b * mc.b), Unit(c.a * mc.a)};
      if (!(c.a > 0.f)) continue;
      if (picture.texture != run) {
        submit();
        run = picture.texture;
      }
      const Affine2D toWorld = place * skeleton->Bones()[static_cast<std::size_t>(slot.BoneIndex())].world;
      const float w = static_cast<float>(picture.texture->Width());
      const float h = static_cast<float>(picture.texture->Height());
      const RectInt& r = picture.rect;
      // A rect at x 64, 32 wide, in a 256 wide texture gives u from 0.25 to 0.375.
      const float u0 = r.x / w, u1 = (r.x + r.width) / w, v0 = r.y / h, v1 = (r.y + r.height) / h;
      const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
      // Indices count from the run's first vertex: the second quad has base 4 and adds 4, 5, 6, 4,
      // 6, 7.
      const int base = static_cast<int>(_vertices.size());
      for (int i = 0; i < 4; ++i) _vertices.push_back({toWorld.Apply(attachment->corners[i]), uvs[i], c});
      for (int i : {0, 1, 2, 0, 2, 3}) _indices.push_back(base + i);
      ++_submitted;
    }
    submit();
  }
}

}  // namespace engine
