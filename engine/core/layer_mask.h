#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Names of the 32 object layers (GameObject::Layer) and masks built from
// them. Layer 0 is "Default", 2 "Ignore Raycast" and 5 "UI"; the game names
// the others it uses (SetLayerName) when it is installed. Names are kept for
// the whole process, like scene registrations.
class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr std::uint32_t kEverything = 0xffffffffu;

  // The layer called `name`, -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // The name of `layer`; empty for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // Names `layer` (0 to 31); an out-of-range layer is refused on the console.
  static void SetLayerName(int layer, std::string name);
  // The mask with the bit of every named layer set; unknown names add nothing.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
  // The bit of one layer; 0 for an out-of-range layer.
  static constexpr std::uint32_t Bit(int layer) {
    return layer >= 0 && layer < kLayerCount ? (1u << static_cast<unsigned>(layer)) : 0u;
  }
};

}  // namespace engine
