/*
 * Translates style, colour and material values into colours and asset names. Avatar and creature
 * styles are looked up by number in tables of runs, where the position inside a run becomes a
 * two-digit suffix; creature styles without a number come from a second table of fixed skins.
 * MaterialName builds the material part for both, while the rider's hair, body and wings use fixed
 * names. The class also holds three appearance strings, whose setters share SetAndDispatch and
 * signal a change under names registered in the constructor.
 */
#include "creatures/appearance_color_manager.h"

#include <array>
#include <cstdint>
#include <cstdio>

#include "framework/i_i_hierarchical_signal_service.h"

namespace {

// Splits 0xRRGGBB into channels of 0 to 1 with full alpha: 0xFF0080 gives red 1, green 0 and blue
// 128/255, about 0.5.
constexpr engine::Color Rgb(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
          static_cast<float>(rgb & 0xFF) / 255.f, 1.f};
}

// C() indexes this table with the EColors value, so the order must follow that enum. Valid indexes
// are 0 to 24; dropping an entry would shift the later ones and leave a default colour at the end.
constexpr std::array<engine::Color, 25> kColors = {
    engine::Color{0.f, 0.f, 0.f, 0.f},  // None: transparent
    Rgb(0x0F063A), Rgb(0xFFFFFF), Rgb(0xF0C8AB), Rgb(0xDCA075), Rgb(0x7C4231), Rgb(0xF7E8D6), Rgb(0xB38D5D),
    Rgb(0x95603C), Rgb(0x5C382F), Rgb(0xB7532E), Rgb(0xBCBEBE), Rgb(0xDFBC78), Rgb(0x94CD89), Rgb(0xF496B2),
    Rgb(0xD01D39), Rgb(0x9D0054), Rgb(0xECDFAC), Rgb(0xFFC709), Rgb(0xFAB461), Rgb(0xE40386), Rgb(0xBF98EB),
    Rgb(0x4A1B94), Rgb(0x70CCD9), Rgb(0x83B8E4),
};
constexpr engine::Color kFallback = Rgb(0xEF21FF);

// The k-th style of a run (1-based) written with two digits.
std::string TwoDigits(int k) {
  // Room for the longest int, eleven characters with its sign, and the terminator. 3 becomes "03";
  // a number above 99 would keep all its digits.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", k);
  return buffer;
}

// A run of consecutive style values sharing one naming rule.
struct Run {
  std::int32_t first;
  std::int32_t last;
  std::string_view kind;  // the material's kind
  std::string_view name;  // followed by the two-digit number
  bool mask;
};

// The runs cover 1 to 45 without gaps or overlaps, and a style's number is counted from the start
// of its run. Moving a run's first value therefore renames all its styles.
constexpr Run kAvatarRuns[] = {
    {1, 1, "body", "avatar_body_", false},
    {2, 4, "face", "avatar_head_", false},
    {5, 7, "eyes", "avatar_eyes_", true},
    {8, 17, "dress", "avatar_dress_", true},
    {18, 27, "hair", "avatar_hair_", false},
    {28, 32, "headJewellery", "avatar_headJewellery_", true},
    {33, 37, "neckJewellery", "avatar_neckJewellery_", true},
    {38, 40, "ankleJewellery", "avatar_ankleJewellery_", false},
    {41, 45, "wings", "avatar_wings_", true},
};

// The constexpr tables below cannot hold a filled vector, so they hold pointers to functions like
// this one. The list is built on the first call and then shared, which keeps the returned
// reference valid.
const std::vector<std::string>& AnkleSlots() {
  static const std::vector<std::string> slots = {"leg_front_01_ankleJewellery", "leg_front_02_ankleJewellery",
                                                 "leg_back_01_ankleJewellery", "leg_back_02_ankleJewellery"};
  return slots;
}
const std::vector<std::string>& WingSlots() {
  static const std::vector<std::string> slots = {"wing_01", "wing_02"};
  return slots;
}
const std::vector<std::string>& BodySlots() {
  static const std::vector<std::string> slots = {"body",        "head",         "ear",         "leg_back_01",
                                                 "leg_back_02", "leg_front_01", "leg_front_02"};
  return slots;
}

// A creature run: skin = skinPrefix + nn.
struct CreatureRun {
  ECreatureStyle first;
  ECreatureStyle last;
  std::string_view kind;
  std::string_view skinPrefix;
  const std::vector<std::string>& (*slots)();
};

const std::vector<std::string>& TattooSlot() {
  static const std::vector<std::string> slots = {"tattoo"};
  return slots;
}
const std::vector<std::string>& ManeSlot() {
  static const std::vector<std::string> slots = {"mane"};
  return slots;
}
const std::vector<std::string>& TailSlot() {
  static const std::vector<std::string> slots = {"tail"};
  return slots;
}
const std::vector<std::string>& HornSlot() {
  static const std::vector<std::string> slots = {"horn"};
  return slots;
}
const std::vector<std::string>& HeadJewellerySlot() {
  static const std::vector<std::string> slots = {"headJewellery"};
  return slots;
}

// Only the ends of a run are compared, so the enumerators between them must be consecutive. The
// three tattoo runs share kind and slot and differ in the skin prefix: the style one above
// TattooLuft1 gives tattoos/tattoo_air_02.
constexpr CreatureRun kCreatureRuns[] = {
    {ECreatureStyle::TattooLand1, ECreatureStyle::TattooLand3, "tattoo", "tattoos/tattoo_land_", TattooSlot},
    {ECreatureStyle::TattooLuft1, ECreatureStyle::TattooLuft3, "tattoo", "tattoos/tattoo_air_", TattooSlot},
    {ECreatureStyle::TattooWasser1, ECreatureStyle::TattooWasser3, "tattoo", "tattoos/tattoo_water_", TattooSlot},
    {ECreatureStyle::Maehne1, ECreatureStyle::Maehne10, "mane", "manes/mane_", ManeSlot},
    {ECreatureStyle::Schweif1, ECreatureStyle::Schweif10, "tail", "tails/tail_", TailSlot},
    {ECreatureStyle::Horn1, ECreatureStyle::Horn3, "horn", "horns/horn_", HornSlot},
    {ECreatureStyle::Fluegel1, ECreatureStyle::Fluegel5, "wings", "wings/wings_", WingSlots},
    {ECreatureStyle::Kopfschmuck1, ECreatureStyle::Kopfschmuck5, "headJewellery", "headJewellery/headJewellery_",
     HeadJewellerySlot},
    {ECreatureStyle::Fesselschmuck1, ECreatureStyle::Fesselschmuck3, "ankleJewellery",
     "ankleJewellery/ankleJewellery_", AnkleSlots},
};

// The styles with one fixed skin.
struct CreatureSingle {
  ECreatureStyle style;
  std::string_view kind;
  std::string_view skin;
  const std::vector<std::string>& (*slots)();
};

// Each _None entry names the same slots as its part's run, so choosing nothing addresses exactly
// the slots that the part would fill.
constexpr CreatureSingle kCreatureSingles[] = {
    {ECreatureStyle::Body1, "body", "body", BodySlots},
    // Without a folder, unlike the other empty skins: the skeleton names it so.
    {ECreatureStyle::Fesselschmuck_None, "ankleJewellery", "ankleJewellery_empty", AnkleSlots},
    {ECreatureStyle::Kopfschmuck_None, "headJewellery", "headJewellery/headJewellery_empty", HeadJewellerySlot},
    {ECreatureStyle::Fluegel_None, "wings", "wings/wings_empty", WingSlots},
    {ECreatureStyle::Horn_None, "horn", "horns/horn_empty", HornSlot},
    {ECreatureStyle::Tattoo_None, "tattoo", "tattoos/tattoo_empty", TattooSlot},
};

}  // namespace

// Without a signal service the object still works: the names are not registered and SetAndDispatch
// stores values silently.
AppearanceColorManager::AppearanceColorManager(IIHierarchicalSignalService* sig) : _SIG(sig) {
  if (!_SIG) return;
  for (std::string_view ns : {SIG_APPEARANCE_PATH_CHANGED, SIG_APPEARANCE_COLOR_CHANGED, SIG_APPEARANCE_MATERIAL_CHANGED,
                              SIG_SELECTION_CHANGED, SIG_EDITOR_LEAVE, SIG_EDITOR_BACK, SIG_EDITOR_COLOR_MODE,
                              SIG_EDITOR_SELECT_COLOR, SIG_EDITOR_SELECT_MATERIAL, SIG_RACE_CHANGED})
    _SIG->RegisterNamespace(ns);
}

engine::Color AppearanceColorManager::C(EColors idx) {
  // Unsigned, so a negative value falls outside the table too.
  const auto index = static_cast<std::uint32_t>(static_cast<std::int32_t>(idx));
  // 24 is the last table entry; 25 gives the fallback, and so does -1, which turns into
  // 4294967295.
  return index < kColors.size() ? kColors[index] : kFallback;
}

std::string AppearanceColorManager::MaterialName(std::string_view folder, std::string_view prefix,
                                                 std::string_view kind, EAppearanceMaterials mt) const {
  // There is no default case below: a value outside the listed ones leaves this empty and the name
  // has no variant part.
  std::string_view variant;
  switch (mt) {
    case EAppearanceMaterials::None:
    case EAppearanceMaterials::Default:
      variant = _MaterialDefault;
      break;
    case EAppearanceMaterials::GradientHorizontal:
      variant = _MaterialHorizontal;
      break;
    case EAppearanceMaterials::GradientVertical:
      variant = _MaterialVertical;
      break;
    case EAppearanceMaterials::Rainbow:
      variant = _MaterialRainbow;
      break;
    case EAppearanceMaterials::RainbowTips:
      variant = _MaterialRainbowTips;
      break;
  }
  std::string name(folder);
  name.append(prefix).append(kind).append(variant).append(_MaterialSuffix);
  return name;
}

Triple<std::string, std::string, std::optional<std::string>> AppearanceColorManager::GetAssetNameAvatar(
    EAvatarStyle st, EAppearanceMaterials mt) const {
  const auto value = static_cast<std::int32_t>(st);
  for (const Run& run : kAvatarRuns) {
    if (value < run.first || value > run.last) continue;
    // Style 30 lies in the run 28 to 32: 30 - 28 + 1 = 3, so the name is avatar_headJewellery_03.
    const std::string name = std::string(run.name) + TwoDigits(value - run.first + 1);
    return {_AvatarAssetPathTexture + name, run.mask ? _AvatarAssetPathMask + name + "_mask" : std::string(),
            MaterialName(_AvatarAssetPathMaterial, _AvatarMaterialPrefix, run.kind, mt)};
  }
  // A style outside 1 to 45 yields empty names and no material, which a caller can tell from a
  // material with an empty name.
  return {std::string(), std::string(), std::nullopt};
}

// The order here is material, skin, slots, whereas the avatar lookup returns its material last.
// The race argument is not read; the tattoo runs are already separate per race.
Triple<std::string, std::string, std::vector<std::string>> AppearanceColorManager::GetAssetNamesCreature(
    ECreatureStyle st, EAppearanceMaterials mt, ECreatureRace) const {
  const auto value = static_cast<std::int32_t>(st);
  for (const CreatureRun& run : kCreatureRuns) {
    const auto first = static_cast<std::int32_t>(run.first);
    if (value < first || value > static_cast<std::int32_t>(run.last)) continue;
    return {MaterialName(_CreatureAssetPathMaterial, _CreatureMaterialPrefix, run.kind, mt),
            std::string(run.skinPrefix) + TwoDigits(value - first + 1), run.slots()};
  }
  for (const CreatureSingle& single : kCreatureSingles) {
    if (single.style != st) continue;
    return {MaterialName(_CreatureAssetPathMaterial, _CreatureMaterialPrefix, single.kind, mt),
            std::string(single.skin), single.slots()};
  }
  return {std::string(), std::string(), {}};
}

Triple<std::string, std::string, std::vector<std::string>> AppearanceColorManager::GetAssetNamesRidingAvatarHair(
    EAvatarStyle st) const {
  std::string skin;
  // Hair is reduced to three rider skins; a style not listed here, even one that is no hair style,
  // gets riderHair_03.
  switch (st) {
    case EAvatarStyle::Haare4:
    case EAvatarStyle::Haare5:
    case EAvatarStyle::Haare7:
      skin = "rider/riderHair_02";
      break;
    case EAvatarStyle::Haare8:
    case EAvatarStyle::Haare9:
      skin = "rider/riderHair_01";
      break;
    default:
      skin = "rider/riderHair_03";
      break;
  }
  return {_CreatureAssetPathMaterial + "rider_hair_default_mat", skin, {"riderHair"}};
}

// The style is not read: the result is the same body skin for each avatar, spread over five slots.
Triple<std::string, std::string, std::vector<std::string>> AppearanceColorManager::GetAssetNamesRidingAvatarBody(
    EAvatarStyle) const {
  return {_CreatureAssetPathMaterial + "rider_body_default_mat",
          "rider/riderBody",
          {"rider_back_arm", "rider_front_arm", "rider_head", "rider_legs", "rider_upperBody"}};
}

Triple<std::string, std::string, std::vector<std::string>> AppearanceColorManager::GetAssetNamesRidingAvatarWings(
    EAvatarStyle, EAppearanceMaterials wt) const {
  std::string_view material;
  switch (wt) {
    case EAppearanceMaterials::GradientHorizontal:
      material = "rider_wings_horizontal_mat";
      break;
    case EAppearanceMaterials::Rainbow:
      material = "rider_wings_rainbow_mat";
      break;
    case EAppearanceMaterials::RainbowTips:
      material = "rider_wings_rainbowTips_mat";
      break;
    // GradientVertical has no case of its own and shares the default material with None and
    // Default.
    default:
      material = "rider_wings_default_mat";
      break;
  }
  return {_CreatureAssetPathMaterial + std::string(material), "rider/riderWings", {"rider_wings"}};
}

// These are the 25 slots that the creature and rider lookups above return, so a slot added to one
// of them must be added here as well to keep the list complete.
std::vector<std::string> AppearanceColorManager::GetAllCreatureSlotNames() {
  return {"body",
          "head",
          "ear",
          "leg_back_01",
          "leg_back_02",
          "leg_front_01",
          "leg_front_02",
          "leg_front_01_ankleJewellery",
          "leg_front_02_ankleJewellery",
          "leg_back_01_ankleJewellery",
          "leg_back_02_ankleJewellery",
          "wing_01",
          "wing_02",
          "horn",
          "headJewellery",
          "mane",
          "tail",
          "tattoo",
          "rider_back_arm",
          "rider_front_arm",
          "rider_head",
          "rider_legs",
          "rider_upperBody",
          "riderHair",
          "rider_wings"};
}

// The field is stored before the dispatch, so listeners that read it get the new value. An equal
// value returns early, so a listener that sets the same value again does not start another round
// of signals.
void AppearanceColorManager::SetAndDispatch(std::string& field, const std::string& value, std::string_view signal) {
  if (field == value) return;
  field = value;
  if (_SIG) _SIG->Dispatch(signal);
}

void AppearanceColorManager::SetAppearancePath(const std::string& value) {
  SetAndDispatch(_AppearancePath, value, SIG_APPEARANCE_PATH_CHANGED);
}
void AppearanceColorManager::SetAppearanceColor(const std::string& value) {
  SetAndDispatch(_AppearanceColor, value, SIG_APPEARANCE_COLOR_CHANGED);
}
void AppearanceColorManager::SetAppearanceMaterial(const std::string& value) {
  SetAndDispatch(_AppearanceMaterial, value, SIG_APPEARANCE_MATERIAL_CHANGED);
}
