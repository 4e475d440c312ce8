/*
 * Checks the manager's lookups, which turn style, material and colour numbers into asset names,
 * slots and colours, and its record of what the editor has selected. The lookup tests walk tables
 * of rows, each holding an input and the exact result, with numbers outside the enumerations among
 * them. The selection test first calls Listen, which subscribes to the signals, and then compares
 * the order in which they arrived. No player and no loaded art is needed, only the manager and its
 * signal service.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "creatures/appearance_color_manager.h"
#include "framework/callback.h"
#include "framework/hierarchical_signal_service_default_impl.h"
#include "framework/logger_default_impl.h"

namespace {

using M = EAppearanceMaterials;
using S = ECreatureStyle;
using A = EAvatarStyle;

class AppearanceColorManagerTest : public ::testing::Test {
 protected:
  // Records every "acm." signal heard, in order.
  void Listen() {
    for (std::string_view name :
         {AppearanceColorManager::SIG_APPEARANCE_PATH_CHANGED, AppearanceColorManager::SIG_APPEARANCE_COLOR_CHANGED,
          AppearanceColorManager::SIG_APPEARANCE_MATERIAL_CHANGED, AppearanceColorManager::SIG_SELECTION_CHANGED,
          AppearanceColorManager::SIG_EDITOR_SELECT_COLOR, AppearanceColorManager::SIG_EDITOR_SELECT_MATERIAL,
          AppearanceColorManager::SIG_EDITOR_BACK, AppearanceColorManager::SIG_EDITOR_LEAVE,
          AppearanceColorManager::SIG_EDITOR_COLOR_MODE, AppearanceColorManager::SIG_RACE_CHANGED}) {
      names.emplace_back(name);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      // The lambda keeps its own copy of the name, so each callback records the signal it was
      // registered for after this local is gone.
      const std::string name = names[i];
      signals.RegisterCallback(name, Callback::Make(&heard, static_cast<int>(i + 1), [this, name] { heard.push_back(name); }));
    }
  }

  // The order of these three matters: the service takes a pointer to the logger and the manager
  // takes one to the service, and members are constructed from top to bottom and destroyed in
  // reverse.
  LoggerDefaultImpl logger;
  HierarchicalSignalServiceDefaultImpl signals{&logger};
  AppearanceColorManager acm{&signals};
  std::vector<std::string> names;
  std::vector<std::string> heard;
};

TEST_F(AppearanceColorManagerTest, ColourTableWithItsFallback) {
  struct Row {
    int value;
    engine::Color color;
  };
  // A float, so that 15 / k gives about 0.059; with an integer 255 the division would give 0.
  const float k = 255.f;
  // The answer for a number without a colour of its own: 25 is the first past the table, -1 and
  // the smallest int lie below it, 1000 lies far above. 0 is not such a case, as it stands for
  // transparent black.
  const engine::Color magenta{239 / k, 33 / k, 255 / k, 1.f};
  const Row rows[] = {
      {0, {0, 0, 0, 0}},
      {1, {15 / k, 6 / k, 58 / k, 1}},
      {2, {1, 1, 1, 1}},
      {5, {124 / k, 66 / k, 49 / k, 1}},
      {12, {223 / k, 188 / k, 120 / k, 1}},
      {13, {148 / k, 205 / k, 137 / k, 1}},
      {20, {228 / k, 3 / k, 134 / k, 1}},
      {24, {131 / k, 184 / k, 228 / k, 1}},
      {25, magenta},
      {-1, magenta},
      {-2147483647 - 1, magenta},
      {1000, magenta},
  };
  // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int, and the
  // minus sign would only be applied to it afterwards.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    EXPECT_EQ(AppearanceColorManager::C(static_cast<EColors>(row.value)), row.color);
  }
}

TEST_F(AppearanceColorManagerTest, AvatarPartNames) {
  // Without art, sprite and mask are empty strings but the material path is absent, hence the
  // optional. An empty path in its place would fail the comparison.
  struct Row {
    A style;
    int material;
    std::string sprite;
    std::string mask;
    std::optional<std::string> materialPath;
  };
  // Names are put together from a kind and a two-digit number, so Kleid10 ends in dress_10 and
  // Augen1 in eyes_01. The material adds the configuration: 2 gives _horizontal, 3 _vertical, 4
  // _rainbow and 5 _rainbowTips.
  const std::string base = "Art/Avatar/gfx/base/";
  const std::string maskDir = "Art/Avatar/gfx/mask/";
  const std::string mat = "Art/Avatar/materials/avatar_";
  // Configurations 0 and 1 both give _default, while 7 and -1 drop that piece and leave hair_mat.
  // A mask is expected for eyes, dress, wings, head and neck jewellery; body, face, hair and ankle
  // jewellery have none.
  const Row rows[] = {
      {A::Koerper1, 1, base + "avatar_body_01", "", mat + "body_default_mat"},
      // The face sprites are named "head", their material "face".
      {A::Gesicht3, 2, base + "avatar_head_03", "", mat + "face_horizontal_mat"},
      {A::Augen1, 3, base + "avatar_eyes_01", maskDir + "avatar_eyes_01_mask", mat + "eyes_vertical_mat"},
      {A::Kleid10, 3, base + "avatar_dress_10", maskDir + "avatar_dress_10_mask", mat + "dress_vertical_mat"},
      {A::Haare2, 0, base + "avatar_hair_02", "", mat + "hair_default_mat"},
      {A::Haare2, 1, base + "avatar_hair_02", "", mat + "hair_default_mat"},
      {A::Haare1, 4, base + "avatar_hair_01", "", mat + "hair_rainbow_mat"},
      // A configuration outside the enumeration has no variant piece.
      {A::Haare1, 7, base + "avatar_hair_01", "", mat + "hair_mat"},
      {A::Haare1, -1, base + "avatar_hair_01", "", mat + "hair_mat"},
      {A::Kopfschmuck5, 5, base + "avatar_headJewellery_05", maskDir + "avatar_headJewellery_05_mask",
       mat + "headJewellery_rainbowTips_mat"},
      {A::Halsschmuck1, 1, base + "avatar_neckJewellery_01", maskDir + "avatar_neckJewellery_01_mask",
       mat + "neckJewellery_default_mat"},
      {A::Knoechelschmuck2, 1, base + "avatar_ankleJewellery_02", "", mat + "ankleJewellery_default_mat"},
      {A::Fluegel5, 1, base + "avatar_wings_05", maskDir + "avatar_wings_05_mask", mat + "wings_default_mat"},
      {A::None, 1, "", "", std::nullopt},
      {A::Remove, 1, "", "", std::nullopt},
      {static_cast<A>(47), 1, "", "", std::nullopt},
      {static_cast<A>(-3), 1, "", "", std::nullopt},
  };
  for (const Row& row : rows) {
    // The trace reads style/material, for example 17/3 for Kleid10 with the vertical material.
    SCOPED_TRACE(std::to_string(static_cast<int>(row.style)) + "/" + std::to_string(row.material));
    const auto names = acm.GetAssetNameAvatar(row.style, static_cast<M>(row.material));
    // The avatar lookup returns sprite, mask, material in this order. The creature lookup starts
    // with the material instead, so the same item means something different there.
    EXPECT_EQ(names.Item1, row.sprite);
    EXPECT_EQ(names.Item2, row.mask);
    EXPECT_EQ(names.Item3, row.materialPath);
  }
}

TEST_F(AppearanceColorManagerTest, CreaturePartNames) {
  // Unlike the avatar rows, the material path is a plain string here: a style without art gives ""
  // and no absent value.
  struct Row {
    S style;
    int material;
    std::string materialPath;
    std::string skin;
    std::vector<std::string> slots;
  };
  const std::string mat = "Art/Creature/materials/creature_";
  // The slot lists are compared in order. Ankle jewellery names the front legs first, while the
  // body row names the back legs first.
  const std::vector<std::string> ankles = {"leg_front_01_ankleJewellery", "leg_front_02_ankleJewellery",
                                           "leg_back_01_ankleJewellery", "leg_back_02_ankleJewellery"};
  // A style can fill several slots: wings take two, ankle jewellery four and the body seven. The
  // race of a tattoo shows in its skin, as in tattoo_air_01, but not in its material. The _None
  // styles still name a material, an empty skin and their slots, whereas None and Remove name
  // nothing. Horn_None with configuration 9 gives horn_mat, the same dropped piece as for the
  // avatar.
  const Row rows[] = {
      {S::TattooLand3, 1, mat + "tattoo_default_mat", "tattoos/tattoo_land_03", {"tattoo"}},
      {S::TattooLuft1, 2, mat + "tattoo_horizontal_mat", "tattoos/tattoo_air_01", {"tattoo"}},
      {S::TattooWasser2, 1, mat + "tattoo_default_mat", "tattoos/tattoo_water_02", {"tattoo"}},
      {S::Maehne4, 5, mat + "mane_rainbowTips_mat", "manes/mane_04", {"mane"}},
      {S::Maehne10, 1, mat + "mane_default_mat", "manes/mane_10", {"mane"}},
      {S::Schweif1, 4, mat + "tail_rainbow_mat", "tails/tail_01", {"tail"}},
      {S::Horn2, 3, mat + "horn_vertical_mat", "horns/horn_02", {"horn"}},
      {S::Fluegel5, 1, mat + "wings_default_mat", "wings/wings_05", {"wing_01", "wing_02"}},
      {S::Kopfschmuck1, 0, mat + "headJewellery_default_mat", "headJewellery/headJewellery_01", {"headJewellery"}},
      {S::Fesselschmuck3, 1, mat + "ankleJewellery_default_mat", "ankleJewellery/ankleJewellery_03", ankles},
      {S::Body1,
       1,
       mat + "body_default_mat",
       "body",
       {"body", "head", "ear", "leg_back_01", "leg_back_02", "leg_front_01", "leg_front_02"}},
      // The empty skins; the fetlock one has no folder.
      {S::Fesselschmuck_None, 1, mat + "ankleJewellery_default_mat", "ankleJewellery_empty", ankles},
      {S::Kopfschmuck_None, 1, mat + "headJewellery_default_mat", "headJewellery/headJewellery_empty",
       {"headJewellery"}},
      {S::Fluegel_None, 1, mat + "wings_default_mat", "wings/wings_empty", {"wing_01", "wing_02"}},
      {S::Horn_None, 9, mat + "horn_mat", "horns/horn_empty", {"horn"}},
      {S::Tattoo_None, 1, mat + "tattoo_default_mat", "tattoos/tattoo_empty", {"tattoo"}},
      // No art: empty names and an empty list, never an absent one.
      {S::None, 1, "", "", {}},
      {S::OBSOLETE_TattooLand4, 1, "", "", {}},
      {S::OBSOLETE_TattooLuft4, 1, "", "", {}},
      {S::OBSOLETE_TattooWasser4, 1, "", "", {}},
      {S::Remove, 1, "", "", {}},
      {static_cast<S>(56), 1, "", "", {}},
      {static_cast<S>(-1), 1, "", "", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(static_cast<int>(row.style)));
    // Both races expect the same names, so even a land tattoo asked for on a water creature keeps
    // its land skin.
    for (ECreatureRace race : {ECreatureRace::Land, ECreatureRace::Wasser}) {
      const auto names = acm.GetAssetNamesCreature(row.style, static_cast<M>(row.material), race);
      EXPECT_EQ(names.Item1, row.materialPath);
      EXPECT_EQ(names.Item2, row.skin);
      EXPECT_EQ(names.Item3, row.slots);
    }
  }
}

TEST_F(AppearanceColorManagerTest, RiderHairBodyAndWings) {
  const std::string mat = "Art/Creature/materials/";
  struct HairRow {
    A style;
    std::string skin;
  };
  // The rider has fewer hair skins than the avatar has hair styles, so several styles share one:
  // Haare8 and Haare9 both give riderHair_01. None gives riderHair_03 and not an empty name.
  const HairRow hair[] = {
      {A::Haare1, "rider/riderHair_03"}, {A::Haare3, "rider/riderHair_03"}, {A::Haare4, "rider/riderHair_02"},
      {A::Haare5, "rider/riderHair_02"}, {A::Haare6, "rider/riderHair_03"}, {A::Haare7, "rider/riderHair_02"},
      {A::Haare8, "rider/riderHair_01"}, {A::Haare9, "rider/riderHair_01"}, {A::Haare10, "rider/riderHair_03"},
      {A::None, "rider/riderHair_03"},
  };
  for (const HairRow& row : hair) {
    SCOPED_TRACE(static_cast<int>(row.style));
    const auto names = acm.GetAssetNamesRidingAvatarHair(row.style);
    EXPECT_EQ(names.Item1, mat + "rider_hair_default_mat");
    EXPECT_EQ(names.Item2, row.skin);
    EXPECT_EQ(names.Item3, std::vector<std::string>{"riderHair"});
  }

  struct WingRow {
    int material;
    std::string name;
  };
  // The rider has no vertical wing material, so 3 falls back to the default one, as 0 and -4 do.
  // This differs from the avatar lookup, where an unknown configuration loses its variant piece.
  const WingRow wings[] = {
      {0, "rider_wings_default_mat"},    {1, "rider_wings_default_mat"},     {2, "rider_wings_horizontal_mat"},
      {3, "rider_wings_default_mat"},    {4, "rider_wings_rainbow_mat"},     {5, "rider_wings_rainbowTips_mat"},
      {-4, "rider_wings_default_mat"},
  };
  for (const WingRow& row : wings) {
    SCOPED_TRACE(row.material);
    const auto names = acm.GetAssetNamesRidingAvatarWings(A::Fluegel2, static_cast<M>(row.material));
    EXPECT_EQ(names.Item1, mat + row.name);
    EXPECT_EQ(names.Item2, "rider/riderWings");
    // The slot names are not spelled alike: the hair slot is riderHair without an underscore, the
    // wing slot rider_wings with one, although its skin is riderWings.
    EXPECT_EQ(names.Item3, std::vector<std::string>{"rider_wings"});
  }

  // The body lookup takes no material argument, and the default material is expected.
  const auto body = acm.GetAssetNamesRidingAvatarBody(A::Koerper1);
  EXPECT_EQ(body.Item1, mat + "rider_body_default_mat");
  EXPECT_EQ(body.Item2, "rider/riderBody");
  EXPECT_EQ(body.Item3, (std::vector<std::string>{"rider_back_arm", "rider_front_arm", "rider_head", "rider_legs",
                                                  "rider_upperBody"}));
}

TEST_F(AppearanceColorManagerTest, AllSlotsCoverEveryPartAndRiderSlot) {
  const std::vector<std::string> all = AppearanceColorManager::GetAllCreatureSlotNames();
  // The parts' slots add up to this number: 7 for the body, 4 for ankle jewellery, 2 for wings and
  // one each for tattoo, mane, tail, horn and head jewellery make 18, and the rider adds 5 for the
  // body, 1 for hair and 1 for wings. A wrong size stops the test here, before all[7] or back()
  // can reach outside a short list.
  ASSERT_EQ(all.size(), 25u);
  EXPECT_EQ(all.front(), "body");
  EXPECT_EQ(all[7], "leg_front_01_ankleJewellery");
  EXPECT_EQ(all.back(), "rider_wings");
  // Every slot a part or the rider can take is in the list.
  auto contains = [&all](const std::string& slot) { return std::find(all.begin(), all.end(), slot) != all.end(); };
  // 0 to 55 are the creature styles the enumeration has, so a style added at the end needs a
  // higher bound. Styles without art return no slots and pass through the inner loop unchecked.
  for (int style = 0; style <= 55; ++style)
    for (const std::string& slot :
         acm.GetAssetNamesCreature(static_cast<S>(style), M::Default, ECreatureRace::Land).Item3)
      EXPECT_TRUE(contains(slot)) << slot;
  for (const auto& rider : {acm.GetAssetNamesRidingAvatarHair(A::Haare1), acm.GetAssetNamesRidingAvatarBody(A::None),
                            acm.GetAssetNamesRidingAvatarWings(A::None, M::Default)})
    for (const std::string& slot : rider.Item3) EXPECT_TRUE(contains(slot)) << slot;
}

TEST_F(AppearanceColorManagerTest, SelectionSignalsOnlyOnChange) {
  // Listening has to begin before the first setter, or its signal would be missing from heard.
  Listen();
  acm.SetAppearancePath("Game.Player.Appearance.Haare");
  acm.SetAppearancePath("Game.Player.Appearance.Haare");
  acm.SetAppearanceColor("Color1");
  acm.SetAppearanceColor("Color1");
  acm.SetAppearanceMaterial("MaterialConfig");
  acm.SetAppearancePath("");
  acm.SetAppearanceColor("Color2");
  // Seven calls give five signals, because setting the path or Color1 a second time changes
  // nothing. Clearing the path to "" does count as a change. The setters do not raise the
  // selection signal, which is subscribed too and would show up in this list.
  EXPECT_EQ(heard, (std::vector<std::string>{"acm.appearance.path.changed", "acm.appearance.color.changed",
                                             "acm.appearance.material.changed", "acm.appearance.path.changed",
                                             "acm.appearance.color.changed"}));
  // The three selections are independent: clearing the path leaves the material in place, and so
  // does changing the colour.
  EXPECT_EQ(acm.AppearancePath(), "");
  EXPECT_EQ(acm.AppearanceColor(), "Color2");
  EXPECT_EQ(acm.AppearanceMaterial(), "MaterialConfig");

  // The editors' own signals exist from construction: each reaches its listener.
  heard.clear();
  for (const std::string& name : names) signals.Dispatch(name);
  // Each callback adds its own name, so equal lists mean that each dispatch reached its listener
  // once and no other.
  EXPECT_EQ(heard, names);
}

}  // namespace
