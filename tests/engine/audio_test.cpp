/*
 * Drives audio sources frame by frame through a headless engine and checks their state, the mixed
 * output and the loading of clips. A source advances its position by frame time; at the end of a
 * frame its state passes to the mixer, which then moves its own cursor as it renders. Tests of the
 * mixer therefore step once between changing a source and calling Mix. Most clips run at 1000 Hz
 * so that expected positions can be worked out by hand. The file tests write sounds into a
 * temporary assets folder and load them through the clip cache.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/resources.h"
#include "support/files.h"
#include "support/headless_harness.h"
#include "support/wav_file.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::Console;
using engine::ConsoleLevel;
using engine::GameObject;
namespace fs = std::filesystem;

// Interleaved values as a clip.
std::shared_ptr<AudioClip> ClipOf(const std::vector<float>& values, int channels, int frequency) {
  // AudioClip::Create takes the length per channel: eight values in two channels make a clip of
  // four samples. The number of values should be a multiple of channels, as the division drops a
  // remainder.
  auto clip = AudioClip::Create("clip", static_cast<int>(values.size()) / channels, channels, frequency);
  clip->SetData(values);
  return clip;
}

// The harness is a member declared before the clip and is built before SetUp runs, so the engine
// exists by the time the object and its source are created. The two raw pointers are only
// borrowed; the fixture never deletes them.
class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _object = GameObject::Create("speaker");
    _source = _object->AddComponent<AudioSource>();
    _source->SetClip(_second);
  }
  void Step(int frames, float frameTime) { _harness.Step(frames, frameTime); }

  test::HeadlessHarness _harness;
  // One second at 1000 Hz: a quarter-second frame is exactly 250 samples.
  std::shared_ptr<AudioClip> _second = AudioClip::Create("second", 1000, 1, 1000);
  GameObject* _object = nullptr;
  AudioSource* _source = nullptr;
};

// At 1000 Hz, 0.25 s gives 250 samples, and two frames of 0.0625 s add 62.5 each to reach 375.
// Dropping the half sample on each frame would give 374, so the fraction must survive between
// frames. With the time scale at zero, 0.125 s still adds 125; at pitch 2 the same frame adds 250,
// ending at 750.
TEST_F(AudioSourceTest, PositionFollowsUnscaledFrameTimeAndPitch) {
  _source->Play();
  EXPECT_EQ(_source->TimeSamples(), 0) << "no frame has run since the start";
  Step(1, 0.25f);
  EXPECT_EQ(_source->TimeSamples(), 250);
  Step(2, 0.0625f);
  EXPECT_EQ(_source->TimeSamples(), 375);
  engine::Time::SetTimeScale(0.f);  // a paused game still hears its music
  Step(1, 0.125f);
  EXPECT_EQ(_source->TimeSamples(), 500);
  _source->SetPitch(2.f);
  Step(1, 0.125f);
  EXPECT_EQ(_source->TimeSamples(), 750);
  EXPECT_FLOAT_EQ(_source->Time(), 0.75f);
  EXPECT_TRUE(_source->IsPlaying());
}

TEST_F(AudioSourceTest, AClipThatDoesNotLoopStopsAtItsEndAndALoopWraps) {
  struct Case {
    bool loop;
    int quarterSeconds;
    bool playing;
    int samples;
  };
  // Four quarters reach sample 1000 exactly, which already counts as the end: without a loop the
  // source stops and reads 0, and further frames leave it there. With a loop, eleven quarters make
  // 2750 samples, which wrap to 750.
  const Case cases[] = {
      {false, 3, true, 750}, {false, 4, false, 0}, {false, 7, false, 0},
      {true, 4, true, 0},    {true, 5, true, 250}, {true, 11, true, 750},
  };
  for (const Case& c : cases) {
    _source->Stop();
    _source->SetLoop(c.loop);
    _source->Play();
    Step(c.quarterSeconds, 0.25f);
    EXPECT_EQ(_source->IsPlaying(), c.playing) << "loop " << c.loop << ", " << c.quarterSeconds << " frames";
    EXPECT_EQ(_source->TimeSamples(), c.samples) << "loop " << c.loop << ", " << c.quarterSeconds << " frames";
  }
}

TEST_F(AudioSourceTest, LoopSwitchedOffAfterWrapsPlaysOnToTheEnd) {
  _source->SetLoop(true);
  _source->Play();
  // In total 1500 samples have gone by, more than the clip holds. Switching the loop off must go
  // by the wrapped position, 500, or the source would stop at once; instead it passes 750 and ends
  // on reaching 1000.
  Step(6, 0.25f);  // one and a half times round
  _source->SetLoop(false);
  EXPECT_EQ(_source->TimeSamples(), 500);
  Step(1, 0.25f);
  EXPECT_TRUE(_source->IsPlaying());
  Step(1, 0.25f);
  EXPECT_FALSE(_source->IsPlaying());
}

TEST_F(AudioSourceTest, PlayStartsAgainAndStopRewinds) {
  _source->Play();
  Step(1, 0.25f);
  _source->Play();
  EXPECT_EQ(_source->TimeSamples(), 0) << "a playing source starts from the beginning";
  Step(1, 0.25f);
  EXPECT_EQ(_source->TimeSamples(), 250);

  _source->Stop();
  Step(2, 0.25f);
  EXPECT_FALSE(_source->IsPlaying());
  EXPECT_EQ(_source->TimeSamples(), 0);

  _source->SetTimeSamples(600);  // cues the next start
  // Play on a stopped source keeps the cued position, so one frame leads to 600 + 250 = 850. On a
  // playing source, as above, it goes back to 0.
  _source->Play();
  Step(1, 0.25f);
  EXPECT_EQ(_source->TimeSamples(), 850);

  // The new clip is as long as the old one, so 850 would still be a valid position; the rewind
  // comes from the change of clip itself.
  _source->SetClip(AudioClip::Create("other", 1000, 1, 1000));
  EXPECT_FALSE(_source->IsPlaying()) << "another clip stops the source";
  EXPECT_EQ(_source->TimeSamples(), 0);

  // Volume is clamped to the range 0 to 1 rather than refused.
  _source->SetVolume(1.5f);
  EXPECT_EQ(_source->Volume(), 1.f);
  _source->SetVolume(-0.5f);
  EXPECT_EQ(_source->Volume(), 0.f);
}

TEST_F(AudioSourceTest, OnlyAnActiveSourcePlays) {
  _source->Play();
  _object->SetActive(false);
  EXPECT_FALSE(_source->IsPlaying()) << "deactivating stops it";

  Console::Clear();
  _source->Play();
  EXPECT_FALSE(_source->IsPlaying());
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Warning, "Can not play a disabled audio source"));

  // The source was stopped by the deactivation and the refused Play left it so. It is the
  // activation that starts it here, with no call to Play.
  _source->SetPlayOnAwake(true);
  _object->SetActive(true);
  EXPECT_TRUE(_source->IsPlaying());

  Console::Clear();
  _source->SetClip(nullptr);
  _source->Play();
  EXPECT_FALSE(_source->IsPlaying());
  EXPECT_TRUE(Console::Contains(ConsoleLevel::Warning, "no clip"));
}

// One-shots run on their own positions beside the main clip. After 250 samples the click is over
// while the longer one has 150 left, which the next frame uses up. The source's own clip and
// position carry on as if neither had been played.
TEST_F(AudioSourceTest, AOneShotEndsWithItsClipAndLeavesTheSourceAlone) {
  _source->Play();
  _source->PlayOneShot(AudioClip::Create("click", 250, 1, 1000), 0.5f);
  _source->PlayOneShot(AudioClip::Create("longer", 400, 1, 1000));
  EXPECT_EQ(_source->PlayingOneShots(), 2);
  Step(1, 0.25f);
  EXPECT_EQ(_source->PlayingOneShots(), 1) << "the 250-sample one-shot has ended";
  EXPECT_EQ(_source->TimeSamples(), 250);
  Step(1, 0.25f);
  EXPECT_EQ(_source->PlayingOneShots(), 0);
  EXPECT_TRUE(_source->IsPlaying());
  EXPECT_EQ(_source->Clip(), _second);
}

// ---- mixing ----

TEST_F(AudioSourceTest, TheMixerRendersSourcesFromTheirPositionAtVolume) {
  // The mixer runs at the clip's frequency, so each output frame uses up exactly one sample.
  AudioMixer mixer(_harness.Engine(), 1000);
  std::vector<float> ramp(1000);
  // Each value gives away its own index, so an output value tells which sample was read. Sample
  // 250 holds 0.125 and comes out as 0.0625 at half volume.
  for (int i = 0; i < 1000; ++i) ramp[i] = i / 2000.f;
  _source->SetClip(ClipOf(ramp, 1, 1000));
  _source->SetVolume(0.5f);
  _source->Play();
  Step(1, 0.25f);  // the frame's end hands the voice over at sample 250

  // Output is interleaved stereo: three frames need six floats.
  float out[6];
  mixer.Mix(out, 3);
  for (int f = 0; f < 3; ++f) {
    EXPECT_NEAR(out[2 * f], (250 + f) / 2000.f * 0.5f, 1e-4) << f;
    EXPECT_NEAR(out[2 * f + 1], out[2 * f], 1e-6) << "mono plays on both sides";
  }
  // The source now stands at 500, but the mixer has rendered only three frames since sample 250.
  // It must go on at 253, because jumping to the source's position each frame would be heard as a
  // break.
  Step(1, 0.25f);
  mixer.Mix(out, 1);
  EXPECT_NEAR(out[0], 253 / 2000.f * 0.5f, 1e-4) << "a known voice runs on at its own cursor";

  _source->Play();
  // A frame of zero length hands the restart to the mixer without moving the source, so the next
  // output is sample 0.
  Step(1, 0.f);
  mixer.Mix(out, 1);
  EXPECT_NEAR(out[0], 0.f, 1e-4) << "a restart is taken over";

  // The voice goes at the end of the next frame, so a step is needed before counting.
  _source->Stop();
  Step(1, 0.25f);
  EXPECT_EQ(mixer.VoiceCount(), 0);
  mixer.Mix(out, 3);
  for (float v : out) EXPECT_EQ(v, 0.f);
}

TEST_F(AudioSourceTest, TheMixerLoopsEndsAndResamples) {
  struct Case {
    int mixerFrequency;
    bool loop;
    std::vector<float> left;
  };
  // At 2000 Hz each output frame moves half a sample, so 0.15 is the midpoint of 0.1 and 0.2. Six
  // frames then cover only three samples, and the clip's end isn't reached.
  const Case cases[] = {
      {1000, false, {0.1f, 0.2f, 0.3f, 0.4f, 0.f, 0.f}},
      {1000, true, {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f}},
      {2000, false, {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.35f}},  // between samples, interpolated
  };
  // Stereo: the right side is the left one negated.
  _source->SetClip(ClipOf({0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, 0.4f, -0.4f}, 2, 1000));
  for (const Case& c : cases) {
    // A new mixer for each case starts with no voices and the frequency under test.
    AudioMixer mixer(_harness.Engine(), c.mixerFrequency);
    _source->SetLoop(c.loop);
    _source->Play();
    Step(1, 0.f);
    std::vector<float> out(2 * c.left.size());
    mixer.Mix(out.data(), static_cast<int>(c.left.size()));
    for (std::size_t f = 0; f < c.left.size(); ++f) {
      EXPECT_NEAR(out[2 * f], c.left[f], 1e-3) << c.mixerFrequency << " Hz, loop " << c.loop << ", frame " << f;
      EXPECT_NEAR(out[2 * f + 1], -c.left[f], 1e-3) << c.mixerFrequency << " Hz, loop " << c.loop << ", frame " << f;
    }
    _source->Stop();
  }
}

// ---- clips from files ----

class AudioClipFileTest : public ::testing::Test {
 protected:
  void SetUp() override { Console::Clear(); }
  void Write(const std::string& relative, const std::string& bytes) {
    test::WriteFile(_assets.Path() / relative, bytes);
  }
  engine::Resources& Assets() { return _harness.Engine().Assets(); }

  // Must stay above the harness: members are initialised in order of declaration, and the harness
  // takes its assets folder from this one.
  test::TempDir _assets;
  test::HeadlessHarness _harness{{.assetsDir = _assets.Path()}};
};

TEST_F(AudioClipFileTest, WavFilesKeepTheirLengthFrequencyAndChannels) {
  std::string pcm16;
  for (int i = 0; i < 100; ++i) test::Put16(pcm16, static_cast<std::uint16_t>(i * 100));
  std::string pcm8;
  for (int i = 0; i < 50; ++i) pcm8 += "\x80\xc0";  // left silent, right +0.5
  std::string f32;
  for (int i = 0; i < 30; ++i) {
    const float v = -0.25f;
    f32.append(reinterpret_cast<const char*>(&v), 4);
  }
  struct Case {
    std::string name;
    std::string bytes;
    int samples, channels, frequency;
    int frame, channel;
    float value;
  };
  // The expected value is given for one chosen frame and channel. In mono16, frame 7 was written
  // as 7 × 100 = 700, and 16-bit samples are scaled by 32768. In stereo8, channel 1 is read to
  // show that the sides aren't swapped.
  const Case cases[] = {
      {"mono16", test::Wav(1, 1, 8000, 16, pcm16), 100, 1, 8000, 7, 0, 700 / 32768.f},
      {"stereo8", test::Wav(1, 2, 11025, 8, pcm8), 50, 2, 11025, 3, 1, 0.5f},
      {"float", test::Wav(3, 1, 22050, 32, f32), 30, 1, 22050, 29, 0, -0.25f},
  };
  for (const Case& c : cases) {
    Write("Audio/" + c.name + ".wav", c.bytes);
    // The path carries no extension; the loader finds the file itself. The clip is named after the
    // last part of the path only.
    auto clip = engine::LoadAudioClip(Assets(), "Audio/" + c.name);
    ASSERT_TRUE(clip) << c.name;
    EXPECT_EQ(clip->Name(), c.name);
    EXPECT_EQ(clip->Samples(), c.samples) << c.name;
    EXPECT_EQ(clip->Channels(), c.channels) << c.name;
    EXPECT_EQ(clip->Frequency(), c.frequency) << c.name;
    // The tolerance is half a step of 8-bit sound, the coarsest format in the table.
    EXPECT_NEAR(clip->Sample(c.frame, c.channel), c.value, 1.f / 256) << c.name;
  }
  EXPECT_FALSE(Console::Contains(ConsoleLevel::Error, ""));
}

TEST_F(AudioClipFileTest, OggVorbisDecodesToItsFullLength) {
  // 0.1 s of a 441 Hz sine at half amplitude, mono, 22050 Hz.
  const fs::path tone = fs::path(__FILE__).parent_path() / "data" / "tone.ogg";
  Write("Audio/Music/tone.ogg", test::ReadFile(tone));
  auto clip = engine::LoadAudioClip(Assets(), "Audio/Music/tone");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Samples(), 2205);
  EXPECT_EQ(clip->Frequency(), 22050);
  EXPECT_EQ(clip->Channels(), 1);
  float peak = 0.f;
  for (int i = 0; i < clip->Samples(); ++i) peak = std::max(peak, std::abs(clip->Sample(i, 0)));
  // Vorbis is lossy, so the peak is only near the original half amplitude.
  EXPECT_NEAR(peak, 0.5f, 0.1f);
}

TEST_F(AudioClipFileTest, MissingUnreadableAndRefusedClipsGiveNone) {
  Write("Audio/short.wav", "RIF");
  Write("Audio/text.ogg", "not a sound at all");
  Write("Audio/cut.wav", test::Wav(1, 1, 8000, 16, "").substr(0, 30));
  EXPECT_FALSE(engine::LoadAudioClip(Assets(), "Audio/none"));
  EXPECT_FALSE(Console::Contains(ConsoleLevel::Error, "")) << "a missing clip is not an error";
  // Files that exist but can't be decoded are errors, unlike the absent clip above. The last path
  // climbs out through its parent folder and is reported as an error too, rather than treated as
  // merely absent.
  for (const char* path : {"Audio/short", "Audio/text", "Audio/cut", "../Audio/x"}) {
    Console::Clear();
    EXPECT_FALSE(engine::LoadAudioClip(Assets(), path)) << path;
    EXPECT_TRUE(Console::Contains(ConsoleLevel::Error, "")) << path;
  }
}

TEST_F(AudioClipFileTest, ClipsAreCachedAndUnloadUnusedKeepsWhatIsStillHeld) {
  // 200 bytes of 16-bit mono make the 100 samples checked at the end.
  const std::string wav = test::Wav(1, 1, 8000, 16, std::string(200, '\0'));
  Write("Audio/held.wav", wav);
  Write("Audio/loose.wav", wav);
  Write("Audio/other.wav", wav);

  auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  source->SetClip(engine::LoadAudioClip(Assets(), "Audio/held"));
  // The returned shared pointer dies with this statement, leaving only the cache to keep the clip
  // alive. The weak pointer watches it without holding it.
  std::weak_ptr<AudioClip> loose = engine::LoadAudioClip(Assets(), "Audio/loose");
  auto other = engine::LoadAudioClip(Assets(), "Audio/other");
  EXPECT_EQ(engine::LoadAudioClip(Assets(), "Audio/other"), other) << "decoded once";
  ASSERT_FALSE(loose.expired()) << "the cache holds it";

  // Drops just the clips that nobody outside the cache holds. Loading the other two again must
  // give the same pointers, not equal copies.
  engine::UnloadUnusedAudioClips(Assets());
  EXPECT_TRUE(loose.expired());
  EXPECT_EQ(engine::LoadAudioClip(Assets(), "Audio/held"), source->Clip()) << "held by the source";
  EXPECT_EQ(engine::LoadAudioClip(Assets(), "Audio/other"), other) << "held by the game";

  // Unlike the sweep above, unloading by path forgets the clip even while it is held. The next
  // load makes a second clip, and the first lives on with its holder.
  engine::UnloadAudioClip(Assets(), "Audio/other");
  auto again = engine::LoadAudioClip(Assets(), "Audio/other");
  EXPECT_NE(again, other) << "decoded again";
  EXPECT_EQ(other->Samples(), 100) << "the old holder keeps its clip";
}

}  // namespace
