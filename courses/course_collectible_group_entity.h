#pragma once
#include <cstddef>
#include <optional>
#include <vector>

#include "courses/course_collectible_data_list.h"
#include "engine/core/object.h"

class CourseEntity;

// The pickups of a track section, arranged as variants: when the section is
// created the group decides once whether it shows anything (`Chance`) and
// which one variant, drawn by the variants' weights. The course collectible
// is shown only until one has been taken in the ride: later groups leave it
// out of the variant they show, and on "riding.collect.collectible" every
// group hides the collectibles it still shows.
class CourseCollectibleGroupEntity : public engine::Behaviour {
 public:
  // The variants. Their weights are normalised in place at creation.
  std::vector<CourseCollectibleDataList> Collectibles;
  // Probability that the group shows anything.
  float Chance = 1.f;

  // The variant shown; none when the group shows nothing.
  std::optional<std::size_t> ShownVariant() const { return _Shown; }

  // Whether `o` is, or holds among its children, a pickup tagged
  // "Collectible" (inactive children included).
  static bool HoldsCollectible(const engine::GameObject& o);

 protected:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void OnCollectCollectible();
  void HideAll();
  void Show(const CourseCollectibleDataList& variant);
  static void Hide(const CourseCollectibleDataList& variant);

  engine::Handle<CourseEntity> _Manager;
  std::optional<std::size_t> _Shown;
};
