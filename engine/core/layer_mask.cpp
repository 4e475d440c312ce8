/*
 * Keeps one process-wide table of 32 layer names and answers lookups in both directions by
 * scanning or indexing it; masks are built by turning each name into a layer number and that into
 * a bit.
 */
#include "engine/core/layer_mask.h"

#include <array>

#include "engine/core/console.h"

namespace engine {
namespace {
// Built on first use, so it is ready even when called during static initialization elsewhere.
std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = [] {
    std::array<std::string, LayerMask::kLayerCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
  // layer 3 at the start.
  if (name.empty()) return -1;
  const auto& names = Names();
  // When two layers share a name, the lowest number wins.
  for (int i = 0; i < kLayerCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    Console::Error("LayerMask: layer " + std::to_string(layer) + " is out of range; no name set");
    return;
  }
  Names()[layer] = std::move(name);
}

std::uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  // An unknown name gives -1, whose bit is 0. "Default" and "UI" give 1 | 32 = 33.
  for (std::string_view n : names) mask |= Bit(NameToLayer(n));
  return mask;
}

}  // namespace engine
