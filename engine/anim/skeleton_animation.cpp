/*
 * Ties a skeleton data path to a live skeleton and its animation state, and prepares slot pictures
 * for drawing. Nothing is loaded until Initialize runs, on creation, on update or when a getter
 * asks; until then the clip and skin names are only remembered. Each update advances the state and
 * then applies it to the skeleton. Changing the path drops everything built from the old one.
 * PrepareSlot applies per-slot materials, running pixel programs on the CPU and keeping the result
 * per slot until an input changes.
 */
#include "engine/anim/skeleton_animation.h"

#include <algorithm>

#include "engine/anim/animation_state.h"
#include "engine/anim/animation_state_data.h"
#include "engine/anim/region_attachment.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_render_hook.h"
#include "engine/anim/skeleton_resources.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/render/draw_key.h"
#include "engine/render/material.h"
#include "engine/render/texture_2d.h"

namespace engine {

namespace {
std::vector<SkeletonAnimation*>& Registry() {
  static std::vector<SkeletonAnimation*> all;
  return all;
}

// Compares id and revision pairs by position, so `baked` must have been filled in the iteration
// order of Textures(). An empty texture entry counts as (0, 0).
bool SameTextures(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& baked, const Material& material) {
  if (baked.size() != material.Textures().size()) return false;
  std::size_t i = 0;
  for (const auto& [name, t] : material.Textures()) {
    if (baked[i] != std::pair<std::uint64_t, std::uint64_t>(t ? t->Id() : 0, t ? t->Revision() : 0)) return false;
    ++i;
  }
  return true;
}
}  // namespace

SkeletonAnimation::SkeletonAnimation() : _sequence(NextDrawSequence()) {
  Registry().push_back(this);
  SkeletonRenderHook::Install();
}

// Erasing keeps the others in order, so All() lists the living components as they were created.
SkeletonAnimation::~SkeletonAnimation() { std::erase(Registry(), this); }

const std::vector<SkeletonAnimation*>& SkeletonAnimation::All() { return Registry(); }

void SkeletonAnimation::SetSkeletonDataAsset(std::string path) {
  if (path == _asset) return;
  // The starting clip of the old skeleton stays the wish for the new one.
  if (_state) _startingClip = AnimationName();
  _asset = std::move(path);
  _data.reset();
  _skeleton.reset();
  _state.reset();
  // The keys are addresses of the old skeleton's slots, so they mean nothing once it is gone.
  _slotMaterials.clear();
  _bakes.clear();
  // Lets OnUpdate try the new path and lets a failure there be logged again.
  _reportedMissing = false;
}

// Builds the skeleton once; later calls return at the first line. After a failed load each call
// tries again, but the error is logged only once per path.
bool SkeletonAnimation::Initialize() {
  if (_skeleton) return true;
  if (_asset.empty() || !Engine::Exists()) return false;
  _data = LoadSkeletonData(Assets(), _asset);
  if (!_data) {
    if (!_reportedMissing) Console::Error("SkeletonAnimation: no skeleton data '" + _asset + "'");
    _reportedMissing = true;
    return false;
  }
  _skeleton = std::make_unique<Skeleton>(_data);
  _state = std::make_shared<AnimationState>(std::make_shared<AnimationStateData>(_data));
  _bakes.assign(_skeleton->Slots().size(), SlotBake{});
  // An unknown skin is only a warning: the skeleton stays usable and shows the default skin's
  // attachments.
  if (!_initialSkin.empty() && !_skeleton->SetSkin(_initialSkin))
    Console::Warning("SkeletonAnimation: no skin '" + _initialSkin + "' in '" + _asset + "'");
  _skeleton->SetSlotsToSetupPose();
  if (!_startingClip.empty()) StartClip(_startingClip);
  // Cleared only after StartClip, which receives a view of this very string. From here on the name
  // comes from the state.
  _startingClip.clear();
  // Poses the skeleton at once, so it has valid bone transforms before the first update.
  _state->Apply(*_skeleton);
  _skeleton->UpdateWorldTransform();
  return true;
}

SkeletonData* SkeletonAnimation::GetSkeletonData() { return Initialize() ? _data.get() : nullptr; }
Skeleton* SkeletonAnimation::GetSkeleton() { return Initialize() ? _skeleton.get() : nullptr; }
AnimationState* SkeletonAnimation::GetAnimationState() { return Initialize() ? _state.get() : nullptr; }

// Before the skeleton exists this is the remembered starting clip; afterwards it is the current
// track's clip, or an empty string when nothing plays.
const std::string& SkeletonAnimation::AnimationName() const {
  static const std::string none;
  if (!_state) return _startingClip;
  const TrackEntry* current = _state->GetCurrent();
  return current ? current->AnimationName() : none;
}

void SkeletonAnimation::SetAnimationName(std::string_view name) {
  // Before the skeleton exists this only names the starting clip, so a scene
  // builder may set the loop flag after it.
  if (!_state) {
    _startingClip = name;
    return;
  }
  StartClip(name);
}

void SkeletonAnimation::StartClip(std::string_view name) {
  const TrackEntry* current = _state->GetCurrent();
  // Asking for the clip that already plays does not restart it, so the name can be set every
  // frame.
  if (current && current->AnimationName() == name) return;
  if (name.empty()) {
    _state->ClearTrack();
    return;
  }
  if (!_state->SetAnimation(name, _loop)) {
    Console::Warning("SkeletonAnimation: no clip '" + std::string(name) + "' in '" + _asset + "'" +
                     (current ? "; '" + current->AnimationName() + "' plays on" : std::string()));
  }
}

void SkeletonAnimation::OnCreated() { Initialize(); }

void SkeletonAnimation::OnUpdate() {
  // A path that failed is not probed again every frame; code asking for the
  // skeleton still retries.
  if (!_skeleton && _reportedMissing) return;
  if (!Initialize()) return;
  // Held here: a listener may set another skeleton data path, which drops it.
  const std::shared_ptr<AnimationState> state = _state;
  state->Update(Time::DeltaTime() * _timeScale);
  // If a listener replaced or dropped the state during the update, _skeleton may be null or belong
  // to other data, so this frame's pose is skipped.
  if (_state == state) state->Apply(*_skeleton);
}

// Fills `out` with the texture, pixel rectangle and colour to draw for the slot. False means there
// is nothing to draw: no texture, or a region that lies off the picture.
bool SkeletonAnimation::PrepareSlot(const Slot& slot, const RegionAttachment& attachment, SlotPicture& out) {
  if (!attachment.texture) return false;
  out.texture = attachment.texture;
  out.rect = attachment.DrawnRegion();
  out.materialColor = Color{};
  if (out.rect.width <= 0 || out.rect.height <= 0) return false;
  if (_slotMaterials.empty()) return true;
  auto found = _slotMaterials.find(&slot);
  if (found == _slotMaterials.end() || !found->second) return true;
  const Material& material = *found->second;
  out.materialColor = material.DrawColor();
  const Material::PixelProgram* program = Material::FindPixelProgram(material.Shader());
  const std::size_t index = static_cast<std::size_t>(slot.Index());
  // Without a pixel program the source picture is used as it is and the material contributes only
  // its colour.
  if (!program || index >= _bakes.size()) return true;

  SlotBake& bake = _bakes[index];
  const Texture2D& source = *attachment.texture;
  // The stored picture is reused only if the attachment, the source picture, the rectangle, the
  // material and the material's textures all match what it was made from. Anything new that
  // affects the pixels must be added both here and where the bake is recorded below.
  if (bake.baked && bake.attachment == &attachment && bake.texture == source.Id() &&
      bake.textureRevision == source.Revision() && bake.rect == out.rect && bake.material == material.Id() &&
      bake.materialRevision == material.PixelRevision() && SameTextures(bake.materialTextures, material)) {
    out.texture = bake.baked;
    out.rect = {0, 0, bake.rect.width, bake.rect.height};
    return true;
  }
  const RectInt rect = out.rect;
  auto baked = Texture2D::Create(rect.width, rect.height);
  baked->SetName(source.Name() + " (baked)");
  baked->SetFilterMode(source.GetFilterMode());
  // The shader sees the whole picture's coordinates, as for a sprite: a
  // mask made for an atlas lines up with every region of it.
  const float invW = 1.f / static_cast<float>(source.Width());
  const float invH = 1.f / static_cast<float>(source.Height());
  for (int y = 0; y < rect.height; ++y)
    for (int x = 0; x < rect.width; ++x) {
      const int tx = rect.x + x, ty = rect.y + y;
      // Adding 0.5 samples at the pixel's centre. For column 32 of a 64-pixel picture, u is 32.5 /
      // 64, about 0.508.
      baked->SetPixel(x, y, (*program)(material, source.GetPixel(tx, ty), {(tx + 0.5f) * invW, (ty + 0.5f) * invH}));
    }
  baked->Apply();
  bake.attachment = &attachment;
  bake.texture = source.Id();
  bake.textureRevision = source.Revision();
  bake.rect = rect;
  bake.material = material.Id();
  bake.materialRevision = material.PixelRevision();
  bake.materialTextures.clear();
  // Recorded in the same iteration order that SameTextures walks.
  for (const auto& [name, t] : material.Textures())
    bake.materialTextures.emplace_back(t ? t->Id() : 0, t ? t->Revision() : 0);
  bake.baked = std::move(baked);
  out.texture = bake.baked;
  // The baked picture holds only the region, so its rectangle starts at 0, 0 and not at the
  // region's place in the source.
  out.rect = {0, 0, rect.width, rect.height};
  return true;
}

}  // namespace engine
