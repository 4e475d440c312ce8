/*
 * Turns the JSON text of a skeleton into a SkeletonData, checking it strictly on the way. The text
 * is first parsed into a tree of values; a reader then walks the sections in dependency order
 * (bones, slots, events, skins, animations, mixes), because later sections name things from
 * earlier ones and are resolved to indices or pointers on the spot. Small typed helpers do the
 * checking and report through one shared error string, where the first fault stops the read. The
 * caller gets either the complete data or null with a message that says where the fault lies.
 */
#include "engine/anim/skeleton_json.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>

#include "engine/anim/json_value.h"
#include "engine/anim/region_attachment.h"
#include "engine/anim/skeleton_data.h"

namespace engine {

namespace {

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }
// Marks members the format skips, such as "_note". An empty name is not ignored, so it goes on to
// be reported as a fault.
bool Ignored(std::string_view member) { return !member.empty() && member.front() == '_'; }

// Gives 0 to 15, or -1 for a character that is not a hexadecimal digit: 'c' and 'C' both give 12.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// Fills one SkeletonData; the first fault found is kept in `error`.
class SkeletonJsonReader {
 public:
  // Keeps references to both arguments, so the data and the picture source must outlive the
  // reader.
  SkeletonJsonReader(SkeletonData& data, const SkeletonJson::PictureSource& pictures)
      : _data(data), _pictures(pictures) {}

  // Besides being the message, this tells an absent optional section from a faulty one: helpers
  // that return null for both leave it empty only when the section was absent.
  std::string error;

  // Writes a private member of SkeletonData, which befriends engine::SkeletonJsonReader; moving
  // this class into the unnamed namespace above would make it a different class and lose that
  // access.
  void SetName(std::string name) { _data._name = std::move(name); }
  bool ReadRoot(const JsonValue& root);

 private:
  using Type = JsonValue::Type;

  // Returns false so that callers can record and leave in one statement. Later calls do not
  // overwrite the first message, which reads like: bones[2] "arm".x: number out of range.
  bool Fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = where + ": " + what;
    return false;
  }
  bool Expect(const JsonValue& v, Type type, const std::string& where) {
    if (v.GetType() == type) return true;
    return Fail(where, "expected " + std::string(JsonValue::TypeName(type)) + ", found " +
                           std::string(JsonValue::TypeName(v.GetType())));
  }
  // An object with no members but `allowed` (and ignored "_" ones).
  bool Members(const JsonValue& v, std::initializer_list<std::string_view> allowed, const std::string& where) {
    if (!Expect(v, Type::Object, where)) return false;
    // Run before the values are read, so a misspelt optional member such as "rotaton" is reported
    // instead of quietly leaving the default in place.
    for (const JsonValue::Member& m : v.Members()) {
      if (Ignored(m.first)) continue;
      if (std::find(allowed.begin(), allowed.end(), m.first) == allowed.end())
        return Fail(where, "unknown member " + Quote(m.first));
    }
    return true;
  }
  // A null result means the fault is already recorded, so the caller only has to return.
  const JsonValue* Required(const JsonValue& obj, std::string_view name, const std::string& where) {
    const JsonValue* v = obj.Find(name);
    if (!v) Fail(where, "missing member " + Quote(name));
    return v;
  }
  // Absent members keep `out` (the default).
  bool Number(const JsonValue& obj, std::string_view name, float& out, const std::string& where,
              bool required = false) {
    const JsonValue* v = required ? Required(obj, name, where) : obj.Find(name);
    // An absent optional member counts as success; an absent required one was already reported by
    // Required.
    if (!v) return !required;
    if (!Expect(*v, Type::Number, where + "." + std::string(name))) return false;
    // Checked while the value is still a double, because converting one beyond float's range is
    // undefined: 1e39 is refused, as FLT_MAX is about 3.4e38.
    if (std::fabs(v->AsNumber()) > FLT_MAX) return Fail(where + "." + std::string(name), "number out of range");
    out = static_cast<float>(v->AsNumber());
    return true;
  }
  // Takes the value itself rather than an object and a member name, so it serves array elements as
  // well as members.
  bool Integer(const JsonValue& v, std::int32_t& out, const std::string& where) {
    if (!Expect(v, Type::Number, where)) return false;
    const double n = v.AsNumber();
    // Accepts a number by its value: 3.0 passes and 2.5 does not. The range test must come before
    // the cast, which is undefined for values an int32 cannot hold.
    if (n != std::floor(n) || n < INT32_MIN || n > INT32_MAX) return Fail(where, "expected a 32-bit integer");
    out = static_cast<std::int32_t>(n);
    return true;
  }
  bool Text(const JsonValue& obj, std::string_view name, std::string& out, const std::string& where,
            bool required = false) {
    const JsonValue* v = required ? Required(obj, name, where) : obj.Find(name);
    if (!v) return !required;
    if (!Expect(*v, Type::String, where + "." + std::string(name))) return false;
    out = v->AsString();
    return true;
  }
  // A name: a non-empty string that does not begin with '_'.
  bool Name(const JsonValue& obj, std::string_view member, std::string& out, const std::string& where) {
    if (!Text(obj, member, out, where, true)) return false;
    return CheckName(out, where + "." + std::string(member));
  }
  // Used directly for names that are object keys or nullable strings, where Name does not fit.
  // References to existing things go through Text instead, since a bad one simply fails its
  // lookup.
  bool CheckName(std::string_view name, const std::string& where) {
    if (name.empty()) return Fail(where, "a name may not be empty");
    if (Ignored(name)) return Fail(where, "a name may not begin with '_'");
    return true;
  }
  bool ColorOf(const JsonValue& obj, std::string_view name, engine::Color& out, const std::string& where,
               bool required = false) {
    std::string text;
    const JsonValue* present = obj.Find(name);
    // Text succeeds for an absent optional colour, so presence is tested separately; the result is
    // then true with `out` untouched. A missing required colour or a wrong type has left a
    // message, which makes it false.
    if (!Text(obj, name, text, where, required) || !present) return error.empty();
    const std::string at = where + "." + std::string(name);
    if (text.size() != 6 && text.size() != 8) return Fail(at, "expected \"rrggbbaa\" or \"rrggbb\"");
    // Alpha starts at 1 and stays there for the six-digit form.
    float channels[4] = {1.f, 1.f, 1.f, 1.f};
    // Two digits make one channel, so i / 2 is the channel number. "ff8000" gives 255/255 = 1,
    // 128/255 = about 0.502 and 0/255 = 0, with alpha 1. The length check above guarantees that
    // text[i + 1] exists.
    for (std::size_t i = 0; i < text.size(); i += 2) {
      const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
      if (hi < 0 || lo < 0) return Fail(at, "expected hexadecimal digits");
      channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
  }
  bool Curve(const JsonValue& key, CurveType& out, const std::string& where) {
    // Text leaves this value alone when the member is absent, so a key without "curve" is linear.
    std::string text = "linear";
    if (!Text(key, "curve", text, where)) return false;
    if (text == "linear") {
      out = CurveType::Linear;
    } else if (text == "stepped") {
      out = CurveType::Stepped;
    } else {
      return Fail(where + ".curve", "expected \"linear\" or \"stepped\", found " + Quote(text));
    }
    return true;
  }
  // Reads a key's time and checks it against the key before it. `previous` is empty for the first
  // key of a timeline, and the caller updates it after each accepted key. With `strictly`, times
  // 0.5 and 0.5 are refused; without it they may follow one another.
  bool Time(const JsonValue& key, float& out, std::optional<float> previous, bool strictly, const std::string& where) {
    if (!Number(key, "time", out, where, true)) return false;
    if (out < 0.f) return Fail(where + ".time", "must not be negative");
    if (previous && (strictly ? out <= *previous : out < *previous))
      return Fail(where + ".time", strictly ? "keys must be in strictly increasing time order"
                                            : "keys must be in time order");
    // Gathers the latest key time over all timelines of the clip being read; ReadAnimation resets
    // it and uses it as the default duration.
    _maxTime = std::max(_maxTime, out);
    return true;
  }
  // Returns null both when the member is absent and when it is faulty. Callers must look at
  // `error` to tell these apart, and must do so before another optional section is read.
  const JsonValue* Array(const JsonValue& obj, std::string_view name, const std::string& where, bool nonEmpty) {
    const JsonValue* v = obj.Find(name);
    if (!v) return nullptr;
    const std::string at = where.empty() ? std::string(name) : where + "." + std::string(name);
    if (!Expect(*v, Type::Array, at)) return nullptr;
    if (nonEmpty && v->Elements().empty()) {
      Fail(at, "needs at least one element");
      return nullptr;
    }
    return v;
  }

  bool ReadBones(const JsonValue& root);
  bool ReadSlots(const JsonValue& root);
  bool ReadEvents(const JsonValue& root);
  bool ReadSkins(const JsonValue& root);
  bool ReadAttachment(const JsonValue& v, int slotIndex, const std::string& name, Skin& skin,
                      const std::string& where);
  bool ReadAnimations(const JsonValue& root);
  bool ReadAnimation(const JsonValue& v, Animation& animation, const std::string& where);
  bool ReadMixes(const JsonValue& root);

  SkeletonData& _data;
  // May hold no function; attachments then get a default Picture.
  const SkeletonJson::PictureSource& _pictures;
  // Keyed by texture path, so attachments cut from the same texture ask the source for it once per
  // read, even when the answer was empty.
  std::map<std::string, SkeletonJson::Picture, std::less<>> _pictureCache;
  float _maxTime = 0.f;
};

bool SkeletonJsonReader::ReadRoot(const JsonValue& root) {
  if (!Members(root, {"format", "pixelsPerUnit", "defaultMix", "bones", "slots", "skins", "events", "animations",
                      "mixes"},
               "skeleton"))
    return false;
  const JsonValue* format = Required(root, "format", "skeleton");
  if (!format) return false;
  std::int32_t version = 0;
  if (!Integer(*format, version, "format")) return false;
  // Checked before any other value, so a file in another format is reported as such and not by
  // some detail that differs.
  if (version != 1) return Fail("format", "unsupported format " + std::to_string(version) + " (this runtime reads 1)");
  if (!Number(root, "pixelsPerUnit", _data._pixelsPerUnit, "skeleton")) return false;
  // Number has already narrowed the value, so one too small for a float, such as 1e-60, has become
  // 0 and is refused here too.
  if (!(_data._pixelsPerUnit > 0.f)) return Fail("pixelsPerUnit", "must be greater than 0");
  if (!Number(root, "defaultMix", _data._defaultMix, "skeleton")) return false;
  if (_data._defaultMix < 0.f) return Fail("defaultMix", "must not be negative");
  // The order matters: slots look up bones, skins look up slots, clips look up bones, slots and
  // events, and mixes look up clips. && stops at the first section that fails.
  return ReadBones(root) && ReadSlots(root) && ReadEvents(root) && ReadSkins(root) && ReadAnimations(root) &&
         ReadMixes(root);
}

bool SkeletonJsonReader::ReadBones(const JsonValue& root) {
  // Bones are the one section that must be there. Testing for it first means a null from Array
  // below can only be a recorded fault.
  if (!root.Find("bones")) return Fail("skeleton", "missing member \"bones\"");
  const JsonValue* bones = Array(root, "bones", "", true);
  if (!bones) return false;
  for (const JsonValue& v : bones->Elements()) {
    // The index is the bone's position in _bones, which holds because the bone is appended at the
    // end of this same pass.
    const int index = static_cast<int>(_data._bones.size());
    std::string where = "bones[" + std::to_string(index) + "]";
    if (!Members(v, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}, where)) return false;
    BoneData bone;
    bone.index = index;
    if (!Name(v, "name", bone.name, where)) return false;
    where += " " + Quote(bone.name);
    if (_data.FindBoneIndex(bone.name) >= 0) return Fail(where, "a bone of that name comes earlier");
    const JsonValue* parent = v.Find("parent");
    if (index == 0 && parent) return Fail(where, "the first bone is the root and has no parent");
    if (index > 0) {
      std::string parentName;
      if (!Text(v, "parent", parentName, where, true)) return false;
      // The lookup sees only bones already appended, so a parent's index is smaller than its
      // child's, and cycles or self-parenting cannot occur. With root, arm, hand in that order,
      // hand is 2 and its parent "arm" gives 1; listing hand before arm fails.
      bone.parent = _data.FindBoneIndex(parentName);
      if (bone.parent < 0) return Fail(where + ".parent", Quote(parentName) + " is not a bone listed before it");
    }
    if (!Number(v, "x", bone.x, where) || !Number(v, "y", bone.y, where) ||
        !Number(v, "rotation", bone.rotation, where) || !Number(v, "scaleX", bone.scaleX, where) ||
        !Number(v, "scaleY", bone.scaleY, where))
      return false;
    _data._bones.push_back(std::move(bone));
  }
  return true;
}

bool SkeletonJsonReader::ReadSlots(const JsonValue& root) {
  const JsonValue* slots = Array(root, "slots", "", false);
  // No slots is a valid skeleton; a section of the wrong type has set `error` and fails.
  if (!slots) return error.empty();
  for (const JsonValue& v : slots->Elements()) {
    // File order gives the index, and with it the draw order.
    const int index = static_cast<int>(_data._slots.size());
    std::string where = "slots[" + std::to_string(index) + "]";
    if (!Members(v, {"name", "bone", "color", "attachment"}, where)) return false;
    SlotData slot;
    slot.index = index;
    if (!Name(v, "name", slot.name, where)) return false;
    where += " " + Quote(slot.name);
    if (_data.FindSlotIndex(slot.name) >= 0) return Fail(where, "a slot of that name comes earlier");
    std::string bone;
    if (!Text(v, "bone", bone, where, true)) return false;
    slot.bone = _data.FindBoneIndex(bone);
    if (slot.bone < 0) return Fail(where + ".bone", Quote(bone) + " is not a bone");
    if (!ColorOf(v, "color", slot.color, where)) return false;
    // A null attachment means the same as leaving the member out: the slot starts empty. The name
    // is not looked up here, since skins are read later.
    if (const JsonValue* a = v.Find("attachment"); a && !a->IsNull()) {
      if (!Expect(*a, Type::String, where + ".attachment") || !CheckName(a->AsString(), where + ".attachment"))
        return false;
      slot.attachmentName = a->AsString();
    }
    _data._slots.push_back(std::move(slot));
  }
  return true;
}

bool SkeletonJsonReader::ReadEvents(const JsonValue& root) {
  const JsonValue* events = Array(root, "events", "", false);
  if (!events) return error.empty();
  for (const JsonValue& v : events->Elements()) {
    std::string where = "events[" + std::to_string(_data._events.size()) + "]";
    if (!Members(v, {"name", "int", "float", "string"}, where)) return false;
    // Allocated separately so that its address stays the same while _events grows; event keys in
    // the clips hold plain pointers to it.
    auto event = std::make_unique<EventData>();
    if (!Name(v, "name", event->name, where)) return false;
    where += " " + Quote(event->name);
    if (_data.FindEvent(event->name)) return Fail(where, "an event of that name comes earlier");
    // Number and Text handle absence themselves, but Integer takes a value, so presence is tested
    // here. Payload members left out keep the EventData defaults.
    if (const JsonValue* i = v.Find("int"); i && !Integer(*i, event->intValue, where + ".int")) return false;
    if (!Number(v, "float", event->floatValue, where) || !Text(v, "string", event->stringValue, where)) return false;
    _data._events.push_back(std::move(event));
  }
  return true;
}

bool SkeletonJsonReader::ReadSkins(const JsonValue& root) {
  const JsonValue* skins = Array(root, "skins", "", false);
  if (!skins) return error.empty();
  for (const JsonValue& v : skins->Elements()) {
    std::string where = "skins[" + std::to_string(_data._skins.size()) + "]";
    if (!Members(v, {"name", "attachments"}, where)) return false;
    std::string name;
    if (!Name(v, "name", name, where)) return false;
    where += " " + Quote(name);
    if (_data.FindSkin(name)) return Fail(where, "a skin of that name comes earlier");
    auto skin = std::make_shared<Skin>(name);
    // A skin without attachments is allowed and stays empty.
    if (const JsonValue* attachments = v.Find("attachments")) {
      if (!Expect(*attachments, Type::Object, where + ".attachments")) return false;
      for (const auto& [slotName, entries] : attachments->Members()) {
        if (Ignored(slotName)) continue;
        const std::string slotWhere = where + " slot " + Quote(slotName);
        // Attachments are stored by slot index, not slot name, so the slot list must be complete
        // by now.
        const int slotIndex = _data.FindSlotIndex(slotName);
        if (slotIndex < 0) return Fail(slotWhere, "not a slot");
        if (!Expect(entries, Type::Object, slotWhere)) return false;
        for (const auto& [attachmentName, attachment] : entries.Members()) {
          if (Ignored(attachmentName)) continue;
          const std::string at = slotWhere + " attachment " + Quote(attachmentName);
          // Names beginning with '_' were skipped above, so CheckName can only fail on an empty
          // one here.
          if (!CheckName(attachmentName, at) || !ReadAttachment(attachment, slotIndex, attachmentName, *skin, at))
            return false;
        }
      }
    }
    // Must come before the move below, which empties `skin`. Both members then share the same Skin
    // object.
    if (name == "default") _data._defaultSkin = skin;
    _data._skins.push_back(std::move(skin));
  }
  return true;
}

// Builds one attachment and stores it in `skin` under its slot index and name, as the last step,
// so a faulty one is never added.
bool SkeletonJsonReader::ReadAttachment(const JsonValue& v, int slotIndex, const std::string& name, Skin& skin,
                                        const std::string& where) {
  if (!Members(v, {"type", "texture", "region", "width", "height", "pivot", "x", "y", "rotation", "scaleX", "scaleY",
                   "color"},
               where))
    return false;
  auto a = std::make_shared<RegionAttachment>();
  a->name = name;
  std::string type = "region";
  if (!Text(v, "type", type, where)) return false;
  // "region" is both the default and the one type accepted.
  if (type != "region") return Fail(where + ".type", "unknown attachment type " + Quote(type));
  if (!Text(v, "texture", a->texturePath, where, true)) return false;
  if (a->texturePath.empty()) return Fail(where + ".texture", "must not be empty");
  // Only a file that lists a region clears wholeTexture; without one the attachment's own defaults
  // stand.
  if (const JsonValue* region = v.Find("region")) {
    const std::string at = where + ".region";
    if (!Expect(*region, Type::Array, at)) return false;
    if (region->Elements().size() != 4) return Fail(at, "expected [x, y, width, height]");
    std::int32_t r[4];
    for (int i = 0; i < 4; ++i)
      if (!Integer(region->Elements()[static_cast<std::size_t>(i)], r[i], at)) return false;
    // x and y may be 0, but an empty rectangle is refused: [0, 0, 16, 16] passes and [0, 0, 0, 16]
    // does not.
    if (r[0] < 0 || r[1] < 0) return Fail(at, "x and y must not be negative");
    if (r[2] <= 0 || r[3] <= 0) return Fail(at, "width and height must be greater than 0");
    a->region = {r[0], r[1], r[2], r[3]};
    a->wholeTexture = false;
  }
  // These have no default, even when a region gives a size in pixels, so they must be in the file.
  if (!Number(v, "width", a->width, where, true) || !Number(v, "height", a->height, where, true)) return false;
  if (!(a->width > 0.f) || !(a->height > 0.f)) return Fail(where, "width and height must be greater than 0");
  if (const JsonValue* pivot = v.Find("pivot")) {
    const std::string at = where + ".pivot";
    if (!Expect(*pivot, Type::Array, at)) return false;
    if (pivot->Elements().size() != 2 || !pivot->Elements()[0].IsNumber() || !pivot->Elements()[1].IsNumber())
      return Fail(at, "expected [px, py]");
    // The pivot is not limited to 0..1, so it may lie outside the attachment.
    a->pivot = {static_cast<float>(pivot->Elements()[0].AsNumber()),
                static_cast<float>(pivot->Elements()[1].AsNumber())};
  }
  if (!Number(v, "x", a->x, where) || !Number(v, "y", a->y, where) || !Number(v, "rotation", a->rotation, where) ||
      !Number(v, "scaleX", a->scaleX, where) || !Number(v, "scaleY", a->scaleY, where) ||
      !ColorOf(v, "color", a->color, where))
    return false;

  // Done after all the members have passed their checks, so a faulty attachment does not cause its
  // picture to be fetched.
  auto cached = _pictureCache.find(a->texturePath);
  if (cached == _pictureCache.end()) {
    SkeletonJson::Picture picture = _pictures ? _pictures(a->texturePath) : SkeletonJson::Picture{};
    cached = _pictureCache.emplace(a->texturePath, std::move(picture)).first;
  }
  a->texture = cached->second.texture;
  a->placeholder = cached->second.placeholder;
  // Called once size, pivot, offset, rotation and scale are all filled in; a change to one of them
  // after this point would need another call.
  a->UpdateCorners();
  skin.SetAttachment(slotIndex, name, std::move(a));
  return true;
}

bool SkeletonJsonReader::ReadAnimations(const JsonValue& root) {
  // Clips are an object keyed by name, unlike the other sections, so Array is not used and absence
  // is handled here.
  const JsonValue* animations = root.Find("animations");
  if (!animations) return true;
  if (!Expect(*animations, Type::Object, "animations")) return false;
  for (const auto& [name, v] : animations->Members()) {
    if (Ignored(name)) continue;
    const std::string where = "animations " + Quote(name);
    if (!CheckName(name, where)) return false;
    // The separate allocation keeps the clip's address fixed as _animations grows, which the
    // mixes' pointers depend on.
    auto animation = std::make_unique<Animation>();
    animation->_name = name;
    if (!ReadAnimation(v, *animation, where)) return false;
    _data._animations.push_back(std::move(animation));
  }
  return true;
}

// Fills one clip from its bone, slot and event timelines, then settles its duration. All three
// sections are optional, and a clip without keys has duration 0 unless the file gives one.
bool SkeletonJsonReader::ReadAnimation(const JsonValue& v, Animation& animation, const std::string& where) {
  if (!Members(v, {"duration", "bones", "slots", "events"}, where)) return false;
  // Shared by the whole reader, so without this reset a short clip would inherit the length of a
  // longer one read before it.
  _maxTime = 0.f;

  if (const JsonValue* bones = v.Find("bones")) {
    if (!Expect(*bones, Type::Object, where + ".bones")) return false;
    for (const auto& [boneName, timelines] : bones->Members()) {
      if (Ignored(boneName)) continue;
      const std::string boneWhere = where + " bone " + Quote(boneName);
      Animation::BoneTimelines t;
      t.boneIndex = _data.FindBoneIndex(boneName);
      if (t.boneIndex < 0) return Fail(boneWhere, "not a bone");
      if (!Members(timelines, {"rotate", "translate", "scale"}, boneWhere)) return false;
      // A listed timeline needs at least one key; a bone without rotation leaves the member out.
      if (const JsonValue* keys = Array(timelines, "rotate", boneWhere, true)) {
        std::optional<float> previous;
        for (const JsonValue& k : keys->Elements()) {
          const std::string at = boneWhere + ".rotate[" + std::to_string(t.rotate.size()) + "]";
          Animation::RotateKey key{0.f, 0.f, CurveType::Linear};
          if (!Members(k, {"time", "angle", "curve"}, at) || !Time(k, key.time, previous, true, at) ||
              !Number(k, "angle", key.angle, at) || !Curve(k, key.curve, at))
            return false;
          previous = key.time;
          t.rotate.push_back(key);
        }
      }
      // Array also returns null for a faulty "rotate", which would otherwise pass as absent.
      if (!error.empty()) return false;
      // Both kinds have the same key layout and differ only in their destination and in the value
      // of an unlisted axis.
      for (const char* kind : {"translate", "scale"}) {
        const bool scale = std::string_view(kind) == "scale";
        std::vector<Animation::Vector2Key>& out = scale ? t.scale : t.translate;
        const JsonValue* keys = Array(timelines, kind, boneWhere, true);
        if (!error.empty()) return false;
        if (!keys) continue;
        std::optional<float> previous;
        for (const JsonValue& k : keys->Elements()) {
          const std::string at = boneWhere + "." + kind + "[" + std::to_string(out.size()) + "]";
          // An unlisted axis takes the value that changes nothing: {"time": 0, "x": 2} becomes (2,
          // 1) as a scale and (2, 0) as a translation.
          const float unset = scale ? 1.f : 0.f;
          Animation::Vector2Key key{0.f, {unset, unset}, CurveType::Linear};
          if (!Members(k, {"time", "x", "y", "curve"}, at) || !Time(k, key.time, previous, true, at) ||
              !Number(k, "x", key.value.x, at) || !Number(k, "y", key.value.y, at) || !Curve(k, key.curve, at))
            return false;
          previous = key.time;
          out.push_back(key);
        }
      }
      animation._bones.push_back(std::move(t));
    }
  }

  if (const JsonValue* slots = v.Find("slots")) {
    if (!Expect(*slots, Type::Object, where + ".slots")) return false;
    for (const auto& [slotName, timelines] : slots->Members()) {
      if (Ignored(slotName)) continue;
      const std::string slotWhere = where + " slot " + Quote(slotName);
      Animation::SlotTimelines t;
      t.slotIndex = _data.FindSlotIndex(slotName);
      if (t.slotIndex < 0) return Fail(slotWhere, "not a slot");
      if (!Members(timelines, {"attachment", "color"}, slotWhere)) return false;
      if (const JsonValue* keys = Array(timelines, "attachment", slotWhere, true)) {
        std::optional<float> previous;
        for (const JsonValue& k : keys->Elements()) {
          const std::string at = slotWhere + ".attachment[" + std::to_string(t.attachment.size()) + "]";
          Animation::AttachmentKey key{0.f, std::nullopt};
          if (!Members(k, {"time", "name"}, at) || !Time(k, key.time, previous, true, at)) return false;
          // The name must be written even to hide the slot's attachment: null gives an empty
          // key.name, while leaving it out is a fault, so a forgotten name cannot blank the slot.
          const JsonValue* name = Required(k, "name", at);
          if (!name) return false;
          if (!name->IsNull()) {
            if (!Expect(*name, Type::String, at + ".name") || !CheckName(name->AsString(), at + ".name"))
              return false;
            key.name = name->AsString();
          }
          previous = key.time;
          t.attachment.push_back(std::move(key));
        }
      }
      // Stops on a faulty "attachment" array before "color" is tried; the same test after the
      // colours covers that array.
      if (!error.empty()) return false;
      if (const JsonValue* keys = Array(timelines, "color", slotWhere, true)) {
        std::optional<float> previous;
        for (const JsonValue& k : keys->Elements()) {
          const std::string at = slotWhere + ".color[" + std::to_string(t.color.size()) + "]";
          Animation::ColorKey key{0.f, {}, CurveType::Linear};
          // Colour is required in every key, as there is no neutral value to fall back on here,
          // unlike the axes of a bone key.
          if (!Members(k, {"time", "color", "curve"}, at) || !Time(k, key.time, previous, true, at) ||
              !ColorOf(k, "color", key.color, at, true) || !Curve(k, key.curve, at))
            return false;
          previous = key.time;
          t.color.push_back(key);
        }
      }
      if (!error.empty()) return false;
      animation._slots.push_back(std::move(t));
    }
  }

  // Unlike the other timelines, an empty event list is accepted.
  if (const JsonValue* events = Array(v, "events", where, false)) {
    std::optional<float> previous;
    for (const JsonValue& k : events->Elements()) {
      const std::string at = where + ".events[" + std::to_string(animation._events.size()) + "]";
      EventKey key;
      std::string name;
      // Passes false for `strictly`, so several events may fire at the same time; they keep their
      // file order.
      if (!Members(k, {"time", "name", "int", "float", "string"}, at) || !Time(k, key.time, previous, false, at) ||
          !Text(k, "name", name, at, true))
        return false;
      key.data = _data.FindEvent(name);
      if (!key.data) return Fail(at + ".name", Quote(name) + " is not an event");
      // Starts from the definition's payload, and the key then overrides what it lists. If the
      // event defines int 3 and float 0.5, a key with only "int": 7 carries 7 and 0.5.
      key.intValue = key.data->intValue;
      key.floatValue = key.data->floatValue;
      key.stringValue = key.data->stringValue;
      if (const JsonValue* i = k.Find("int"); i && !Integer(*i, key.intValue, at + ".int")) return false;
      if (!Number(k, "float", key.floatValue, at) || !Text(k, "string", key.stringValue, at)) return false;
      previous = key.time;
      animation._events.push_back(std::move(key));
    }
  }
  if (!error.empty()) return false;

  // The latest key time is the default, and "duration" replaces it when present. Keys at 0, 0.5
  // and 1.25 give 1.25; with "duration": 2 the clip lasts 2. A value shorter than the last key is
  // accepted too.
  animation._duration = _maxTime;
  if (!Number(v, "duration", animation._duration, where)) return false;
  if (animation._duration < 0.f) return Fail(where + ".duration", "must not be negative");
  return true;
}

bool SkeletonJsonReader::ReadMixes(const JsonValue& root) {
  const JsonValue* mixes = Array(root, "mixes", "", false);
  if (!mixes) return error.empty();
  for (const JsonValue& v : mixes->Elements()) {
    const std::string where = "mixes[" + std::to_string(_data._mixes.size()) + "]";
    if (!Members(v, {"from", "to", "duration"}, where)) return false;
    std::string from, to;
    SkeletonData::Mix mix{nullptr, nullptr, 0.f};
    if (!Text(v, "from", from, where, true) || !Text(v, "to", to, where, true) ||
        !Number(v, "duration", mix.duration, where, true))
      return false;
    // Points at clips owned by this same data, so a mix is valid only as long as the SkeletonData
    // lives.
    mix.from = _data.FindAnimation(from);
    mix.to = _data.FindAnimation(to);
    if (!mix.from) return Fail(where + ".from", Quote(from) + " is not a clip");
    if (!mix.to) return Fail(where + ".to", Quote(to) + " is not a clip");
    if (mix.duration < 0.f) return Fail(where + ".duration", "must not be negative");
    // The pair is directed: walk -> run and run -> walk are separate entries and may have
    // different durations, but repeating one of them is a fault.
    for (const SkeletonData::Mix& m : _data._mixes)
      if (m.from == mix.from && m.to == mix.to) return Fail(where, "the pair " + from + " -> " + to + " comes earlier");
    _data._mixes.push_back(mix);
  }
  return true;
}

// Runs the parser and then the reader. On failure the partly filled data is dropped with its
// pointer, so callers never see half a skeleton.
std::shared_ptr<SkeletonData> SkeletonJson::Read(std::string_view text, std::string name,
                                                 const PictureSource& pictures, std::string& error) {
  std::optional<JsonValue> root = JsonValue::Parse(text, error);
  if (!root) return nullptr;
  auto data = std::make_shared<SkeletonData>();
  SkeletonJsonReader reader(*data, pictures);
  reader.SetName(std::move(name));
  if (!reader.ReadRoot(*root)) {
    // The fallback ensures that a failed read does not come back with an empty message.
    error = reader.error.empty() ? "unreadable" : reader.error;
    return nullptr;
  }
  // Clears text the caller may have left in the string, so an empty error goes with a returned
  // skeleton.
  error.clear();
  return data;
}

}  // namespace engine
