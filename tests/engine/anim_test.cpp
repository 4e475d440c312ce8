/*
 * Checks skeleton data, clip playback, skins and the JSON readers without drawing anything. A JSON
 * text is read into shared skeleton data, from which a small rig builds a skeleton and an
 * animation state; a step advances the state and then applies it to the skeleton. Tests compare
 * the resulting bone values, attachment paths and the ordered log of events and completions with
 * values worked out by hand. Most timing cases start from a fresh rig, because track time and pose
 * carry over from step to step. The last two tests feed faulty text straight to the readers and
 * look at the error they return.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animation_state.h"
#include "engine/anim/animation_state_data.h"
#include "engine/anim/json_value.h"
#include "engine/anim/region_attachment.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_data.h"
#include "engine/anim/skeleton_json.h"
#include "engine/anim/skin.h"

namespace {

using engine::AnimationState;
using engine::AnimationStateData;
using engine::Bone;
using engine::JsonValue;
using engine::Skeleton;
using engine::SkeletonData;
using engine::SkeletonEvent;
using engine::SkeletonJson;
using engine::Skin;
using engine::TrackEntry;

// Three bones, three slots, skins that overlap on slot "arm", events and
// clips for each behaviour under test. Pictures are left out: attachments
// are told apart by their texture path.
constexpr const char* kRig = R"({
  "format": 1,
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 5, "rotation": 10 },
    { "name": "tail", "parent": "root", "scaleX": 2 }
  ],
  "slots": [
    { "name": "arm", "bone": "arm", "attachment": "pic" },
    { "name": "tail", "bone": "tail", "attachment": "pic", "color": "ff000080" },
    { "name": "eye", "bone": "root", "attachment": "eye" }
  ],
  "skins": [
    { "name": "default", "attachments": {
        "tail": { "pic": { "texture": "Art/default_tail", "width": 4, "height": 4 } } } },
    { "name": "base", "attachments": {
        "arm": { "pic": { "texture": "Art/base_arm", "width": 4, "height": 4 } },
        "tail": { "pic": { "texture": "Art/base_tail", "width": 4, "height": 4 } },
        "eye": { "eye": { "texture": "Art/base_eye", "width": 4, "height": 4 },
                 "shut": { "texture": "Art/base_shut", "width": 4, "height": 4 } } } },
    { "name": "part", "attachments": {
        "arm": { "pic": { "texture": "Art/part_arm", "width": 4, "height": 4 } },
        "eye": { "eye": { "texture": "Art/part_eye", "width": 4, "height": 4 },
                 "shut": { "texture": "Art/part_shut", "width": 4, "height": 4 } } } }
  ],
  "events": [ { "name": "start" }, { "name": "quarter", "int": 7, "string": "q" }, { "name": "end" } ],
  "animations": {
    "swing": { "duration": 2, "bones": { "arm": { "rotate": [
        { "time": 0, "angle": 0 }, { "time": 1, "angle": 90, "curve": "stepped" }, { "time": 2, "angle": 30 } ] } } },
    "ticks": { "events": [ { "time": 0, "name": "start" }, { "time": 0.25, "name": "quarter" },
                           { "time": 1, "name": "end" } ] },
    "once": { "duration": 1, "events": [ { "time": 0.5, "name": "quarter", "int": 9 } ] },
    "left": { "duration": 1, "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 } ],
                                                 "translate": [ { "time": 0, "x": 10 } ] } } },
    "right": { "duration": 1, "bones": { "arm": { "rotate": [ { "time": 0, "angle": 90 } ] } } },
    "blink": { "duration": 1, "slots": { "eye": { "attachment": [
        { "time": 0, "name": "eye" }, { "time": 0.5, "name": "shut" } ] } } }
  },
  "mixes": [ { "from": "left", "to": "right", "duration": 0.4 } ]
})";

// A failed read is recorded with the reader's message but does not stop the test, and null is
// returned. JSON passed here therefore has to be valid, since the rig builds on the result.
std::shared_ptr<SkeletonData> Read(const std::string& json) {
  std::string error;
  std::shared_ptr<SkeletonData> data = SkeletonJson::Read(json, "test", {}, error);
  EXPECT_TRUE(data) << error;
  return data;
}

// A skeleton with its state, as a component holds them.
struct Rig {
  // Takes the shared rig unless a test needs bones or clips of its own.
  explicit Rig(const std::string& json = kRig)
      : data(Read(json)), skeleton(data), state(std::make_shared<AnimationStateData>(data)) {}
  // Needs a rig with a bone called "arm", as the lookup result is not checked.
  Bone& Arm() { return *skeleton.FindBone("arm"); }
  // Steps the state and poses the skeleton, as a frame does.
  void Step(float seconds) {
    // Time has to move before the pose is written, otherwise the skeleton would show the previous
    // step. World transforms are not updated here; a test that reads them does so itself.
    state.Update(seconds);
    state.Apply(skeleton);
  }
  // Identifies the attachment by its texture path and gives "none" for an empty slot. The slot
  // itself has to exist.
  std::string Shown(const std::string& slot) {
    const engine::RegionAttachment* a = skeleton.FindSlot(slot)->Attachment();
    return a ? a->texturePath : "none";
  }
  // Declared first because members are built in this order and both the skeleton and the state are
  // constructed from the data.
  std::shared_ptr<SkeletonData> data;
  Skeleton skeleton;
  AnimationState state;
};

// Every notice the state delivers, in order, as "name@time" for events and
// "complete:clip" for completions.
struct Recorder {
  // Both listeners keep a pointer to this object and are not disconnected, so a Recorder must stay
  // where it is and live until the last step of its state.
  explicit Recorder(AnimationState& state) {
    state.EventFired().Connect([this](TrackEntry&, const SkeletonEvent& e) {
      char time[32];
      std::snprintf(time, sizeof time, "%g", e.TrackTime());
      log.push_back(e.Name() + "@" + time);
    });
    state.Complete().Connect([this](TrackEntry& entry) { log.push_back("complete:" + entry.AnimationName()); });
  }
  std::vector<std::string> log;
};

TEST(SkeletonClip, BoneRotationFollowsLinearAndSteppedKeysOverSetup) {
  // "swing": 0 at 0, linear to 90 at 1, stepped (holds 90) until 30 at 2;
  // the arm's setup rotation 10 is added.
  struct Case {
    bool loop;
    float time;
    float rotation;
  };
  // Examples: at 0.25 the angle is 10 + 90 * 0.25 = 32.5. Looping at 2.5 wraps to 0.5 and gives 10
  // + 45 = 55, and 3.25 wraps to 1.25, inside the held part, for 100.
  const Case cases[] = {
      {false, 0.f, 10.f},   {false, 0.25f, 32.5f}, {false, 0.5f, 55.f}, {false, 1.f, 100.f},
      {false, 1.5f, 100.f}, {false, 1.99f, 100.f}, {false, 2.f, 40.f},  {false, 3.5f, 40.f},  // one-shot holds its end
      {true, 2.5f, 55.f},   {true, 3.25f, 100.f},  {true, 4.f, 10.f},                         // looping wraps
  };
  for (const Case& c : cases) {
    // A new rig for each case makes it one single step from time 0, so rounding and state from
    // earlier cases cannot add up.
    Rig rig;
    rig.state.SetAnimation("swing", c.loop);
    rig.Step(c.time);
    EXPECT_NEAR(rig.Arm().rotation, c.rotation, 1e-3f) << (c.loop ? "looping" : "one-shot") << " at " << c.time;
  }
}

TEST(SkeletonClip, AnglesInterpolateAsWrittenAndUnkeyedBonesKeepSetup) {
  // The root turns from 350 to 10, so halfway is the plain average 180. The clip gives no duration
  // and bone "b" has no keys, which covers the two defaults checked at the end.
  Rig rig(R"({ "format": 1, "bones": [ { "name": "root" }, { "name": "b", "parent": "root", "y": 3 } ],
    "animations": { "turn": { "bones": { "root": { "rotate": [ { "time": 0, "angle": 350 },
                                                                { "time": 1, "angle": 10 } ] } } } } })");
  rig.state.SetAnimation("turn", false);
  rig.Step(0.5f);
  EXPECT_NEAR(rig.skeleton.FindBone("root")->rotation, 180.f, 1e-3f);  // not the short way through 0
  EXPECT_FLOAT_EQ(rig.skeleton.FindBone("b")->y, 3.f);
  EXPECT_FLOAT_EQ(rig.data->FindAnimation("turn")->Duration(), 1.f);  // the last key's time
}

TEST(SkeletonState, LoopCompletesEachPassOneShotOnce) {
  Rig rig;
  Recorder notices(rig.state);
  // The clip lasts 2 s. After 1.5 s nothing is due, and the next step reaches 2.5 s, which
  // completes one pass and leaves the animation time at 0.5.
  TrackEntry* loop = rig.state.SetAnimation("swing", true);
  rig.Step(1.5f);
  EXPECT_TRUE(notices.log.empty());
  rig.Step(1.f);  // crosses 2.0
  EXPECT_EQ(notices.log, std::vector<std::string>{"complete:swing"});
  EXPECT_NEAR(loop->AnimationTime(), 0.5f, 1e-5f);
  // A finished pass is reported as a completion, but a looping entry does not count as complete.
  EXPECT_FALSE(loop->IsComplete());

  notices.log.clear();
  // Setting the same clip on the state starts a new entry from 0. The steps take it to 1.9, 2.1
  // and 7.1 s, so the end is crossed in the second one and the long third step must not report it
  // again.
  TrackEntry* once = rig.state.SetAnimation("swing", false);
  rig.Step(1.9f);
  rig.Step(0.2f);
  rig.Step(5.f);
  EXPECT_EQ(notices.log, std::vector<std::string>{"complete:swing"});
  EXPECT_TRUE(once->IsComplete());
  EXPECT_EQ(rig.state.CurrentAnimationName(), "swing");  // a finished one-shot stays on the track
}

TEST(SkeletonState, OnlyTheCurrentEntrysCompletionIsDelivered) {
  Rig rig;
  Recorder notices(rig.state);
  // A one-shot replaced before its end, while it still mixes out, never
  // reports its end.
  rig.state.Data().SetMix("swing", "once", 0.5f);
  rig.state.SetAnimation("swing", false);
  // Stops 0.1 s short of the end, so the completion is still ahead when the clip is replaced.
  rig.Step(1.9f);
  rig.state.SetAnimation("once", false);
  // 0.3 s is shorter than the 0.5 s mix, so "swing" is still fading out when it passes its end. It
  // also stops before the key of "once" at 0.5, which keeps the expected log empty.
  rig.Step(0.3f);  // "swing" passes 2.0 under the mix
  EXPECT_EQ(notices.log, std::vector<std::string>{});

  // A listener that replaces the clip on an event of the same step drops the
  // old clip's completion queued behind it.
  notices.log.clear();
  rig.state.SetAnimation("ticks", false);
  // Connected after the recorder, so "end" is already logged when this listener swaps the clip.
  const auto id = rig.state.EventFired().Connect([&](TrackEntry& entry, const SkeletonEvent& e) {
    if (e.Name() == "end") rig.state.SetAnimation("blink", true);
  });
  // A single step passes all three keys and the clip's end. The log holds the three events but no
  // "complete:ticks", because "ticks" is no longer current after "end".
  rig.Step(1.f);
  EXPECT_EQ(notices.log, (std::vector<std::string>{"start@0", "quarter@0.25", "end@1"}));
  EXPECT_EQ(rig.state.CurrentAnimationName(), "blink");
  rig.state.EventFired().Disconnect(id);
}

TEST(SkeletonState, MixCrossFadesOverTheMixDuration) {
  // "left" holds the arm at rotation 0 (+10 setup) and x +10; "right" holds
  // rotation 90 and keys no translation, so x fades back to setup (5).
  struct Case {
    float mixTime;
    float rotation;
    float x;
  };
  // The mix lasts 0.4 s, so 0.1 s is a quarter of the way: rotation goes from 10 towards 100 and
  // stands at 32.5, and x goes from 15 back towards 5 and stands at 12.5. At 0.4 and later the old
  // clip has no share left.
  const Case cases[] = {{0.f, 10.f, 15.f}, {0.1f, 32.5f, 12.5f}, {0.2f, 55.f, 10.f}, {0.4f, 100.f, 5.f},
                        {1.f, 100.f, 5.f}};
  for (const Case& c : cases) {
    Rig rig;
    rig.state.SetAnimation("left", true);
    rig.Step(0.3f);
    TrackEntry* entry = rig.state.SetAnimation("right", true);
    ASSERT_FLOAT_EQ(entry->MixDuration(), 0.4f);
    // The case at 0 applies the pose without an update, which shows that the old clip still has
    // full weight at the moment of the change.
    if (c.mixTime > 0.f)
      rig.Step(c.mixTime);
    else
      rig.state.Apply(rig.skeleton);
    EXPECT_NEAR(rig.Arm().rotation, c.rotation, 1e-3f) << "after " << c.mixTime << " s of the mix";
    EXPECT_NEAR(rig.Arm().x, c.x, 1e-3f) << "after " << c.mixTime << " s of the mix";
  }

  // Pairs without a mix of their own use the default: 0 snaps at once.
  Rig rig;
  // The rig defines a mix from "left" to "right" alone. The opposite direction is a pair of its
  // own and falls back to the default.
  rig.state.SetAnimation("right", true);
  rig.Step(0.1f);
  EXPECT_FLOAT_EQ(rig.state.SetAnimation("left", true)->MixDuration(), 0.f);
  rig.state.Apply(rig.skeleton);
  EXPECT_NEAR(rig.Arm().rotation, 10.f, 1e-3f);
  // A mix that names an unknown clip is turned down with false.
  EXPECT_FALSE(rig.state.Data().SetMix("left", "missing", 0.2f));
}

TEST(SkeletonState, EventsFireOncePerPassEvenWhenAStepSkipsThem) {
  struct Case {
    const char* name;
    bool loop;
    std::vector<float> steps;
    std::vector<std::string> notices;
  };
  // The steps of 0.125, 0.25 and 0.5 are exact in binary, so they land precisely on the keys and
  // test the borders. In the long step 2.3 s holds two full passes and the start of a third, and
  // the notices must still come in time order. In the one-shot case the last 3 s run past the end
  // and add nothing.
  const Case cases[] = {
      {"small steps", true, {0.125f, 0.125f, 0.25f, 0.5f, 0.25f},
       {"start@0", "quarter@0.25", "end@1", "complete:ticks", "start@1", "quarter@1.25"}},
      {"one long step over two passes", true, {2.3f},
       {"start@0", "quarter@0.25", "end@1", "complete:ticks", "start@1", "quarter@1.25", "end@2", "complete:ticks",
        "start@2", "quarter@2.25"}},
      {"a step ending on a key fires it once", true, {0.25f, 0.5f}, {"start@0", "quarter@0.25"}},
      {"one-shot", false, {0.3f, 0.9f, 3.f}, {"start@0", "quarter@0.25", "end@1", "complete:ticks"}},
  };
  for (const Case& c : cases) {
    Rig rig;
    Recorder notices(rig.state);
    rig.state.SetAnimation("ticks", c.loop);
    for (float step : c.steps) rig.Step(step);
    EXPECT_EQ(notices.log, c.notices) << c.name;
  }

  // The key's payload overrides the definition's; the definition is the data's own.
  Rig rig;
  // The definition of "quarter" carries 7 and the key in "once" carries 9, so 9 shows which of
  // them wins.
  int payload = 0;
  const engine::EventData* seen = nullptr;
  rig.state.EventFired().Connect([&](TrackEntry&, const SkeletonEvent& e) {
    payload = e.Int();
    // Keeps the address, not a copy, so the check below proves that the event refers to the same
    // definition object the data hands out.
    seen = &e.Data();
  });
  rig.state.SetAnimation("once", false);
  rig.Step(0.7f);
  EXPECT_EQ(payload, 9);
  EXPECT_EQ(seen, rig.data->FindEvent("quarter"));
}

TEST(SkeletonState, ListenersMayDisconnectThemselvesAndOthersWhileNotified) {
  Rig rig;
  std::vector<std::string> calls;
  // Declared ahead of the listeners because these capture the ids by reference and read them when
  // called, after Connect has filled them in.
  engine::Event<TrackEntry&>::Id self = 0, other = 0;
  self = rig.state.Complete().Connect([&](TrackEntry&) {
    calls.push_back("self");
    rig.state.Complete().Disconnect(self);
  });
  rig.state.Complete().Connect([&](TrackEntry&) {
    calls.push_back("remover");
    // "other" is removed while the same notice is still being delivered and before its turn, so it
    // must not be called at all. In the second pass the id is already gone, and disconnecting it
    // again changes nothing.
    rig.state.Complete().Disconnect(other);
  });
  other = rig.state.Complete().Connect([&](TrackEntry&) { calls.push_back("other"); });
  rig.state.SetAnimation("ticks", true);
  // Each step of 1 s completes one pass of "ticks". The first gives "self" and "remover", the
  // second "remover" alone.
  rig.Step(1.f);
  rig.Step(1.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "remover", "remover"}));
}

TEST(SkeletonState, TimeScaleZeroFreezesTimeAndNotices) {
  Rig rig;
  Recorder notices(rig.state);
  TrackEntry* entry = rig.state.SetAnimation("swing", true);
  rig.Step(0.5f);
  rig.state.SetTimeScale(0.f);
  notices.log.clear();
  // Ten seconds of steps would complete "swing" five times at normal speed. The pose is still
  // applied each time, so the arm has to stay at 10 + 45 = 55.
  for (int i = 0; i < 100; ++i) rig.Step(0.1f);
  EXPECT_FLOAT_EQ(entry->AnimationTime(), 0.5f);
  EXPECT_NEAR(rig.Arm().rotation, 55.f, 1e-3f);
  EXPECT_TRUE(notices.log.empty());
  rig.state.SetTimeScale(2.f);
  // 0.25 s at double speed adds 0.5 s, which takes the clip from 0.5 to 1.
  rig.Step(0.25f);
  EXPECT_FLOAT_EQ(entry->AnimationTime(), 1.f);
}

TEST(SkeletonSkins, AddingSkinsOverwritesPerSlotAndAttachmentName) {
  Rig rig;
  const std::shared_ptr<Skin> base = rig.data->FindSkin("base");
  const std::shared_ptr<Skin> part = rig.data->FindSkin("part");
  // A skin's attachments are keyed by slot index and attachment name, so names have to be turned
  // into indices before asking a skin directly.
  const int arm = rig.data->FindSlotIndex("arm"), tail = rig.data->FindSlotIndex("tail");

  Skin combined("combined");
  // Each add copies the entries over those already present under the same slot and name. Entries
  // the added skin lacks stay, as "tail" does here.
  combined.AddSkin(*base);
  combined.AddSkin(*part);
  EXPECT_EQ(combined.GetAttachment(arm, "pic")->texturePath, "Art/part_arm");   // the later add wins
  EXPECT_EQ(combined.GetAttachment(tail, "pic")->texturePath, "Art/base_tail");  // kept: "part" has none
  EXPECT_EQ(base->GetAttachment(arm, "pic")->texturePath, "Art/base_arm");       // sources unchanged

  // The same two skins in the other order give the other "arm", so the order of adding is what
  // decides and not the order in the file.
  Skin reversed("reversed");
  reversed.AddSkin(*part);
  reversed.AddSkin(*base);
  EXPECT_EQ(reversed.GetAttachment(arm, "pic")->texturePath, "Art/base_arm");

  // No skin: only "default"; an entry missing from the skin falls back to it.
  EXPECT_EQ(rig.Shown("arm"), "none");
  EXPECT_EQ(rig.Shown("tail"), "Art/default_tail");
  auto onlyPart = std::make_shared<Skin>("only part");
  onlyPart->AddSkin(*part);
  rig.skeleton.SetSkin(onlyPart);
  EXPECT_EQ(rig.Shown("arm"), "Art/part_arm");
  EXPECT_EQ(rig.Shown("tail"), "Art/default_tail");
}

TEST(SkeletonSkins, SetSkinSetupPoseAndApplyShowTheNewAttachmentsAtOnce) {
  Rig rig;
  rig.skeleton.SetSkin("base");
  rig.state.SetAnimation("blink", true);
  // "blink" switches to "shut" at 0.5 s, so at 0.6 s the clip and the setup pose name different
  // attachments. That lets the checks below tell which of them set the slot.
  rig.Step(0.6f);  // the clip shows "shut"
  ASSERT_EQ(rig.Shown("eye"), "Art/base_shut");

  // As the creature renderer does it: a new combined skin, then set skin,
  // setup pose and apply, with no update in between.
  auto combined = std::make_shared<Skin>("Fluffy");
  combined->AddSkin(*rig.data->FindSkin("base"));
  combined->AddSkin(*rig.data->FindSkin("part"));
  rig.skeleton.SetSkin(combined);
  // Puts the slot back to its setup name "eye", now found in the new skin, which shows "part"
  // because it was added last.
  rig.skeleton.SetSlotsToSetupPose();
  EXPECT_EQ(rig.Shown("eye"), "Art/part_eye");
  // Writes the clip's attachment again at the unchanged time of 0.6 s. Without this call the eye
  // would stay open until the next frame's apply.
  rig.state.Apply(rig.skeleton);
  EXPECT_EQ(rig.Shown("eye"), "Art/part_shut");
  EXPECT_EQ(rig.Shown("arm"), "Art/part_arm");

  // A skin changed after it was set shows from the next apply.
  combined->AddSkin(*rig.data->FindSkin("base"));
  rig.state.Apply(rig.skeleton);
  EXPECT_EQ(rig.Shown("eye"), "Art/base_shut");
}

TEST(SkeletonSlots, SetupPoseRestoresColourAndAttachmentAfterCode) {
  Rig rig;
  rig.skeleton.SetSkin("base");
  engine::Slot& tail = *rig.skeleton.FindSlot("tail");
  // The setup colour is "ff000080", and its last byte 0x80 is 128 of 255.
  EXPECT_FLOAT_EQ(tail.GetColor().a, 128.f / 255.f);
  tail.SetColor({0, 0, 0, 0});
  // An empty optional clears the slot, so nothing is shown although the skin still has an entry
  // for it.
  rig.skeleton.SetAttachment(tail, std::nullopt);
  EXPECT_EQ(tail.Attachment(), nullptr);
  rig.skeleton.SetSlotsToSetupPose();
  EXPECT_EQ(rig.Shown("tail"), "Art/base_tail");
  EXPECT_FLOAT_EQ(tail.GetColor().r, 1.f);
  EXPECT_EQ(rig.skeleton.FindSlot("missing"), nullptr);

  // A skin changed by code while shown: the slot keeps what it shows alive
  // until it looks again.
  auto made = std::make_shared<engine::RegionAttachment>();
  made->texturePath = "Art/made";
  auto own = std::make_shared<Skin>("own");
  // Entered under "pic", the name in the slot's setup pose, so that setting this skin makes the
  // slot show it.
  own->SetAttachment(tail.Index(), "pic", made);
  rig.skeleton.SetSkin(own);
  // Gives up the test's own reference, and the next line drops the one held by the skin. If the
  // slot kept no reference of its own, the attachment would be gone before it is read.
  made.reset();
  own->SetAttachment(tail.Index(), "pic", nullptr);
  EXPECT_EQ(rig.Shown("tail"), "Art/made");
  // Looks the name up again. The skin no longer has the entry, so the search falls back to
  // "default".
  rig.skeleton.RefreshAttachments();
  EXPECT_EQ(rig.Shown("tail"), "Art/default_tail");
}

TEST(SkeletonWorld, BonesComposeParentTransforms) {
  Rig rig(R"({ "format": 1, "bones": [
    { "name": "root", "x": 10 },
    { "name": "upper", "parent": "root", "rotation": 90, "scaleX": 2 },
    { "name": "lower", "parent": "upper", "x": 3 } ] })");
  // Setting up the rig or stepping it does not call this, and the world transform read next is
  // composed here, parents before children.
  rig.skeleton.UpdateWorldTransform();
  const engine::Vector2 tip = rig.skeleton.FindBone("lower")->world.Apply({1, 0});
  // lower's (1, 0) -> upper's (4, 0) -> scaled (8, 0) -> turned (0, 8) -> (10, 8)
  EXPECT_NEAR(tip.x, 10.f, 1e-4f);
  // The value also fixes the order inside a bone: scale comes before rotation. Turning first would
  // leave the x scale without effect on this point and give 4 instead of 8.
  EXPECT_NEAR(tip.y, 8.f, 1e-4f);
}

TEST(SkeletonJsonFormat, RefusesFaultyFilesNamingTheFault) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each text has one fault, so the message can be tied to it. Positions are part of the expected
  // text where they help to find the fault: list elements by index and name, skins and clips by
  // name down to the key. In the third bone case "b" exists but comes after its child, which is
  // refused as well.
  const Case cases[] = {
      {R"({ "bones": [ { "name": "root" } ] })", "missing member \"format\""},
      {R"({ "format": 2, "bones": [ { "name": "root" } ] })", "unsupported format 2"},
      {R"({ "format": 1, "bones": [] })", "bones: needs at least one element"},
      {R"({ "format": 1, "bones": [ { "name": "root" }, { "name": "a", "parent": "b" }, { "name": "b", "parent": "root" } ] })",
       "bones[1] \"a\".parent: \"b\" is not a bone listed before it"},
      {R"({ "format": 1, "bones": [ { "name": "root", "rotaton": 3 } ] })", "unknown member \"rotaton\""},
      {R"({ "format": 1, "bones": [ { "name": "root" }, { "name": "root", "parent": "root" } ] })",
       "a bone of that name comes earlier"},
      {R"({ "format": 1, "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root", "color": "ff00zz" } ] })",
       "slots[0] \"s\".color: expected hexadecimal digits"},
      {R"({ "format": 1, "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root" } ],
           "skins": [ { "name": "k", "attachments": { "s": { "a": { "texture": "t", "width": 2 } } } } ] })",
       "skins[0] \"k\" slot \"s\" attachment \"a\": missing member \"height\""},
      {R"({ "format": 1, "bones": [ { "name": "root" } ],
           "skins": [ { "name": "k", "attachments": { "nope": {} } } ] })",
       "skins[0] \"k\" slot \"nope\": not a slot"},
      {R"({ "format": 1, "bones": [ { "name": "root" } ], "animations": { "a": { "bones": { "root": { "rotate": [
           { "time": 1, "angle": 0 }, { "time": 1, "angle": 5 } ] } } } } })",
       "animations \"a\" bone \"root\".rotate[1].time: keys must be in strictly increasing time order"},
      {R"({ "format": 1, "bones": [ { "name": "root" } ], "animations": { "a": { "bones": { "root": { "rotate": [
           { "time": 0, "curve": "bezier" } ] } } } } })",
       "expected \"linear\" or \"stepped\", found \"bezier\""},
      {R"({ "format": 1, "bones": [ { "name": "root" } ], "animations": { "a": { "events": [ { "time": 0, "name": "x" } ] } } })",
       "animations \"a\".events[0].name: \"x\" is not an event"},
      {R"({ "format": 1, "bones": [ { "name": "root" } ], "animations": { "a": {} },
           "mixes": [ { "from": "a", "to": "b", "duration": 1 } ] })",
       "mixes[0].to: \"b\" is not a clip"},
      {R"({ "format": 1, "bones": [ { "name": "root" } ], "_note": "ignored", })", "expected a member name"},
  };
  // The message only has to be contained in the error, so text the reader puts around it may
  // change freely.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(SkeletonJson::Read(c.json, "bad", {}, error), nullptr) << c.json;
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
  }
  // Counterpart of the last case above: a member starting with an underscore is accepted, so there
  // it was the trailing comma that failed.
  std::string error;
  EXPECT_TRUE(SkeletonJson::Read(R"({ "format": 1, "_note": "tools may add this", "bones": [ { "name": "root" } ] })",
                                 "ok", {}, error))
      << error;
}

TEST(JsonValueReader, ReadsStrictJsonAndRefusesTheRest) {
  std::string error;
  std::optional<JsonValue> v = JsonValue::Parse(R"({ "a": [1, -2.5e1, true, null], "s": "\u00e9\ud83d\ude00\n" })", error);
  ASSERT_TRUE(v) << error;
  EXPECT_EQ(v->Find("a")->Elements()[1].AsNumber(), -25.0);
  EXPECT_EQ(v->Find("s")->AsString(), "\xc3\xa9\xf0\x9f\x98\x80\n");
  EXPECT_EQ(v->Members().front().first, "a");
  EXPECT_TRUE(JsonValue::Parse("\xEF\xBB\xBF[1]", error)) << "a byte order mark is skipped";

  // Among them are a repeated member, number forms that JSON does not allow, a trailing comma, a
  // comment, half a surrogate pair, an unescaped tab inside a string and a second value after the
  // first. 1e999 is well formed but too large for a double, and it is refused instead of becoming
  // infinity.
  const char* refused[] = {"{\"a\": 1, \"a\": 2}", "[01]", "[.5]", "[+1]", "[1,]", "// c\n{}", "{\"a\": NaN}",
                           "[\"\\ud800\"]", "[\"tab\there\"]", "[1e999]", "{} {}", ""};
  for (const char* text : refused) EXPECT_FALSE(JsonValue::Parse(text, error)) << text;
  // One level beyond the limit, with each bracket closed, so the depth is the only fault.
  EXPECT_FALSE(JsonValue::Parse(std::string(JsonValue::kMaxDepth + 1, '[') + std::string(JsonValue::kMaxDepth + 1, ']'),
                                error));
  EXPECT_NE(error.find("nested too deeply"), std::string::npos);
  EXPECT_FALSE(JsonValue::Parse("{\n  \"a\": tru }", error));
  EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

}  // namespace
