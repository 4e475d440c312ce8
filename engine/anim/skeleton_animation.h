#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"

namespace engine {

class AnimationState;
class Material;
class Skeleton;
class SkeletonData;
class Slot;
class Texture2D;
struct RegionAttachment;

// A skeleton on a scene object: skeleton data by resource path, a skeleton
// posed from an animation state on one track, drawn by every camera whose
// culling mask has the object's layer, sorted among sprites like a sprite
// (sorting layer, order in layer, farther z, creation).
//
// Set up before the object becomes active: the data path, the starting clip
// (SetAnimationName) with its loop flag, the time scale and the skin. The
// skeleton is made when the behaviour is created, or at once when code asks
// for it (GetSkeletonData, GetSkeleton, GetAnimationState) before that.
//
// Each frame update advances the state by the frame time times TimeScale,
// delivers its notices and poses the skeleton. Drawing shows each slot's
// attachment in slot order, coloured by skeleton colour x slot colour x
// attachment colour, with the slot's override material when it has one
// (CustomSlotMaterials): its draw colour ("_Color" and the shader's
// draw-time properties) multiplies as well, and a material with a pixel
// shader ("MaskTint") is run over the attachment's pixels into a picture
// kept per slot and made again only when the attachment, one of their
// textures or a property the pixel program reads changed.
class SkeletonAnimation : public Behaviour {
 public:
  SkeletonAnimation();
  ~SkeletonAnimation() override;

  // Resource path of the skeleton data (docs/skeleton_format.md). Setting
  // another path drops the skeleton, its state and its slot materials; the
  // new one is made on next use.
  const std::string& SkeletonDataAsset() const { return _asset; }
  void SetSkeletonDataAsset(std::string path);
  // The data's skin shown when the skeleton is made; empty for none.
  const std::string& InitialSkinName() const { return _initialSkin; }
  void SetInitialSkinName(std::string name) { _initialSkin = std::move(name); }

  // The clip on the main track; empty when the track is empty. Before the
  // skeleton exists, the starting clip.
  const std::string& AnimationName() const;
  // Starts the clip with the current Loop setting, mixing from the playing
  // one. The name of the clip already playing changes nothing (it is not
  // restarted); an empty name empties the track; a name the data lacks keeps
  // the playing clip, with a console warning. Before the skeleton exists it
  // names the starting clip.
  void SetAnimationName(std::string_view name);
  // Loop flag for clips started from now on.
  bool Loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }
  // Multiplies the frame time the state advances by; 0 freezes the skeleton.
  float TimeScale() const { return _timeScale; }
  void SetTimeScale(float scale) { _timeScale = scale < 0.f ? 0.f : scale; }

  int SortingLayer() const { return _sortingLayer; }
  void SetSortingLayer(int layer) { _sortingLayer = layer; }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  // The skeleton data, loaded if needed; none when the path is empty or the
  // resource cannot be loaded (reported once per path).
  SkeletonData* GetSkeletonData();
  // None while there is no skeleton data.
  Skeleton* GetSkeleton();
  AnimationState* GetAnimationState();
  // Override material per slot of this skeleton (slots from GetSkeleton).
  // Slots not in the map draw their attachment as it is.
  std::map<const Slot*, std::shared_ptr<Material>>& CustomSlotMaterials() { return _slotMaterials; }

  // ---- For drawing (SkeletonRenderHook) ----
  // What a slot's attachment draws with: the picture and its rectangle
  // (texture pixels, lower-left origin) after its override material's pixel
  // shader, if any, and the material colour that multiplies it. False when
  // there is nothing to draw.
  struct SlotPicture {
    std::shared_ptr<Texture2D> texture;
    RectInt rect;
    engine::Color materialColor;
  };
  bool PrepareSlot(const Slot& slot, const RegionAttachment& attachment, SlotPicture& out);
  // The skeleton if it was made; never loads.
  Skeleton* MadeSkeleton() const { return _skeleton.get(); }
  // Every live component, in creation order.
  static const std::vector<SkeletonAnimation*>& All();
  std::uint64_t Sequence() const { return _sequence; }

 protected:
  void OnCreated() override;
  void OnUpdate() override;

 private:
  // The inputs a slot's baked picture was made from.
  struct SlotBake {
    const RegionAttachment* attachment = nullptr;
    std::uint64_t texture = 0, textureRevision = 0;
    RectInt rect;
    std::uint64_t material = 0, materialRevision = 0;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> materialTextures;
    std::shared_ptr<Texture2D> baked;
  };
  bool Initialize();
  void StartClip(std::string_view name);

  std::string _asset;
  std::string _initialSkin;
  std::string _startingClip;
  bool _loop = false;
  float _timeScale = 1.f;
  int _sortingLayer = 0;
  int _sortingOrder = 0;
  bool _reportedMissing = false;

  std::shared_ptr<SkeletonData> _data;
  std::unique_ptr<Skeleton> _skeleton;
  std::shared_ptr<AnimationState> _state;
  std::map<const Slot*, std::shared_ptr<Material>> _slotMaterials;
  std::vector<SlotBake> _bakes;  // by slot index
  std::uint64_t _sequence;
};

}  // namespace engine
