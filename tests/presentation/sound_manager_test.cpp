/*
 * Checks a sound service that plays clips on tagged audio sources, with slots for ambience,
 * interface and dialogue. OnNewLevelInitializing collects the sources into the slots, so tests
 * create and tag them first and play afterwards. Volumes live in the player's profile: a write is
 * stored there, announced, and then applied to the collected sources as main volume times slot
 * volume. Voice-over clips are loaded by text key and language from a temporary assets folder and
 * cached until a level is about to change. The tests mostly use a service instance of their own,
 * whose errors and warnings are recorded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "framework/callback.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_logger.h"
#include "framework/i_named_data_pool.h"
#include "game_state/game_state_install.h"
#include "game_state/player.h"
#include "presentation/localisation/loca.h"
#include "presentation/presentation_install.h"
#include "presentation/audio/sound_manager.h"
#include "support/headless_harness.h"
#include "support/wav_file.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

// Keeps what the service reports, by level.
class RecordingLogger : public ILogger {
 public:
  // Prefix, level, plain and debug messages are dropped, so tests that compare `errors` as a whole
  // are not disturbed by them.
  void SetPrefix(const std::string&) override {}
  void SetLogLevel(int) override {}
  void Log(const std::string&, int) override {}
  void LogError(const std::string& msg) override { errors.push_back(msg); }
  void LogWarning(const std::string& msg) override { warnings.push_back(msg); }
  void LogDebug(const std::string&) override {}

  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

// The locator as start-up builds it, on an assets folder of the test's own,
// plus a service of the test's own that reports to a RecordingLogger.
class SoundManagerTest : public ::testing::Test {
 protected:
  // The order matters: both installs come before the services are filled and prepared, and the
  // test's own service is made last because it takes its collaborators from the locator.
  SoundManagerTest() {
    CS::ResetForTests();
    InstallGameState();
    InstallPresentation();
    CS::FillServices();
    CS::PrepareServices();
    sound = std::make_unique<SoundManager>(CS::NSSvc(), CS::NamedDataPoolSvc(), CS::Loca(), &logger);
  }
  ~SoundManagerTest() override {
    // The service was given the locator's services, so it goes first, while they still exist.
    sound.reset();
    CS::ResetForTests();
  }

  static test::HeadlessHarness::Options Options(const std::filesystem::path& assets) {
    test::HeadlessHarness::Options options;
    options.assetsDir = assets;
    return options;
  }

  // `frames` frames of silence, mono at 1000 Hz.
  void WriteSilence(const std::string& relative, int frames) {
    test::WriteWav(assets.Path() / relative, frames, 1, 1000);
  }

  // A profile whose audio settings hold these volumes.
  std::shared_ptr<Audio> LoadProfile(float main, float music, float atmo, float interface, float dialog) {
    // Returns the very record placed in the pool, so a test can read back what the service wrote.
    // The five values go into Audio by position, so their order here must match its fields.
    auto player = std::make_shared<Player>();
    player->Settings = std::make_shared<GameSettings>();
    player->Settings->Audio = std::make_shared<Audio>(Audio{main, music, atmo, interface, dialog});
    CS::NamedDataPoolSvc()->Set<Player>(player, "Game.Player");
    return player->Settings->Audio;
  }

  static AudioSource* Source(std::string_view tag, const std::string& name = "source") {
    GameObject* o = GameObject::Create(name);
    o->SetTag(std::string(tag));
    return o->AddComponent<AudioSource>();
  }

  // The default of 3000 samples at 1000 Hz lasts three seconds.
  static std::shared_ptr<AudioClip> Clip(const std::string& name, int samples = 3000) {
    return AudioClip::Create(name, samples, 1, 1000);
  }

  // Calls `fn` on every dispatch of `signal` while the test runs.
  void Listen(std::string_view signal, std::function<void()> fn) {
    const auto callback = Callback::Make(this, listeners.size() + 1, std::move(fn));
    listeners.push_back(callback);
    CS::NSSvc()->RegisterCallback(signal, callback);
  }

  test::TempDir assets;
  test::HeadlessHarness harness{Options(assets.Path())};
  RecordingLogger logger;
  std::unique_ptr<SoundManager> sound;
  std::vector<Callback> listeners;
};

// ---- volumes ----

TEST_F(SoundManagerTest, TheServiceJoinsTheLocatorAndWithoutAProfileTheDefaultsApply) {
  ASSERT_NE(CS::SM(), nullptr);
  EXPECT_FLOAT_EQ(CS::SM()->Volume_Music(), 0.6f);
  for (float v : {CS::SM()->Volume_Main(), CS::SM()->Volume_Atmo(), CS::SM()->Volume_Interface(),
                  CS::SM()->Volume_Dialog()})
    EXPECT_FLOAT_EQ(v, 1.f);

  // Written without a profile: not stored, still announced and applied.
  AudioSource* atmo = Source(SoundManager::TAG_ATMO);
  sound->OnNewLevelInitializing();
  // Set behind the service's back, so that the return to 1 below proves that the write reached the
  // source.
  atmo->SetVolume(0.1f);
  int announced = 0;
  Listen(SoundManager::SIG_VOLUME_CHANGED, [&] { ++announced; });
  sound->SetVolume_Atmo(0.3f);
  EXPECT_EQ(announced, 1);
  EXPECT_FLOAT_EQ(sound->Volume_Atmo(), 1.f) << "nowhere to store it";
  EXPECT_FLOAT_EQ(atmo->Volume(), 1.f) << "the source gets the default again";
}

TEST_F(SoundManagerTest, EverySlotSourcePlaysAtMainTimesItsSlotVolume) {
  std::shared_ptr<Audio> stored = LoadProfile(0.5f, 0.9f, 0.8f, 0.6f, 0.4f);
  AudioSource* atmo = Source(SoundManager::TAG_ATMO);
  AudioSource* interface = Source(SoundManager::TAG_INTERFACE);
  AudioSource* dialog = Source(SoundManager::TAG_DIALOGS);
  AudioSource* untagged = GameObject::Create("loose")->AddComponent<AudioSource>();
  sound->OnNewLevelInitializing();
  // 0.5 times the stored 0.8, 0.6 and 0.4 gives 0.4, 0.3 and 0.2. The music volume of 0.9 plays no
  // part in these three slots.
  EXPECT_FLOAT_EQ(atmo->Volume(), 0.4f);
  EXPECT_FLOAT_EQ(interface->Volume(), 0.3f);
  EXPECT_FLOAT_EQ(dialog->Volume(), 0.2f);
  EXPECT_FLOAT_EQ(untagged->Volume(), 1.f) << "not in any slot";

  struct Case {
    const char* what;
    std::function<void()> write;
    float atmo, interface, dialog;
  };
  // The rows build on one another and must stay in this order. After the main volume has risen to
  // 1 the sources play at their plain slot volumes; the last row halves the values left by the
  // rows before, 0.5, 0.25 and 1, to 0.25, 0.125 and 0.5.
  const Case cases[] = {
      {"main", [&] { sound->SetVolume_Main(1.f); }, 0.8f, 0.6f, 0.4f},
      {"atmo", [&] { sound->SetVolume_Atmo(0.5f); }, 0.5f, 0.6f, 0.4f},
      {"interface", [&] { sound->SetVolume_Interface(0.25f); }, 0.5f, 0.25f, 0.4f},
      {"dialog", [&] { sound->SetVolume_Dialog(1.f); }, 0.5f, 0.25f, 1.f},
      {"music (no slot source)", [&] { sound->SetVolume_Music(0.2f); }, 0.5f, 0.25f, 1.f},
      {"main again", [&] { sound->SetVolume_Main(0.5f); }, 0.25f, 0.125f, 0.5f},
  };
  for (const Case& c : cases) {
    // Interfering values, so that each write must set every source again.
    atmo->SetVolume(0.f);
    interface->SetVolume(0.f);
    dialog->SetVolume(0.f);
    c.write();
    EXPECT_FLOAT_EQ(atmo->Volume(), c.atmo) << c.what;
    EXPECT_FLOAT_EQ(interface->Volume(), c.interface) << c.what;
    EXPECT_FLOAT_EQ(dialog->Volume(), c.dialog) << c.what;
  }
  // The record handed to the pool has changed itself, which shows that the service keeps no
  // separate copy of the volumes.
  EXPECT_FLOAT_EQ(stored->MainVolume, 0.5f) << "written into the live record";
  EXPECT_FLOAT_EQ(stored->AtmoVolume, 0.5f);
  EXPECT_FLOAT_EQ(stored->InterfaceVolume, 0.25f);
  EXPECT_FLOAT_EQ(stored->DialogVolume, 1.f);
  EXPECT_FLOAT_EQ(stored->MusicVolume, 0.2f);
  EXPECT_FLOAT_EQ(sound->Volume_Music(), 0.2f);
}

TEST_F(SoundManagerTest, AVolumeWriteIsStoredAndAnnouncedBeforeTheSourcesChange) {
  LoadProfile(1.f, 0.6f, 1.f, 1.f, 1.f);
  AudioSource* atmo = Source(SoundManager::TAG_ATMO);
  sound->OnNewLevelInitializing();
  std::vector<std::string> heard;
  // The data pool announces a changed value under "data." and its name. Hearing this first shows
  // that the value is stored before the service sends its own signal.
  Listen("data." + std::string(SoundManager::NDP_VOLUME_ATMO), [&] { heard.push_back("data"); });
  // Records the source's volume and the stored one at the moment of the signal, cut to three
  // characters: 1.000000 becomes "1.0". The expected text shows the new value stored while the
  // source still plays at the old one.
  Listen(SoundManager::SIG_VOLUME_CHANGED, [&] {
    heard.push_back("sm at " + std::to_string(atmo->Volume()).substr(0, 3) + ", stored " +
                    std::to_string(sound->Volume_Atmo()).substr(0, 3));
  });
  sound->SetVolume_Atmo(0.5f);
  EXPECT_EQ(heard, (std::vector<std::string>{"data", "sm at 1.0, stored 0.5"}));
  EXPECT_FLOAT_EQ(atmo->Volume(), 0.5f);
}

// ---- choosing a source ----

TEST_F(SoundManagerTest, TheFirstIdleSourceOrWithOverwriteTheOneNearestItsEndIsTaken) {
  struct Case {
    const char* what;
    // Samples left per source of a 3000-sample clip; -1 idle, -2 destroyed, -3 disabled.
    std::vector<int> left;
    bool overwrite;
    int taken;  // index, or -1 for none
  };
  // Of two sources with 400 samples left the first wins. An idle source is preferred even when
  // overwriting is allowed and another has just 10 samples to go. A source that is destroyed or
  // disabled is no candidate in either mode.
  const Case cases[] = {
      {"all busy, overwrite: fewest left", {1000, 400, 400}, true, 1},
      {"all busy, no overwrite", {1000, 400, 400}, false, -1},
      {"an idle one beats cutting off", {10, -1, -1}, true, 1},
      {"the first idle one", {-1, -1, 400}, false, 0},
      {"a destroyed source is skipped", {-2, 900, 500}, true, 2},
      {"a disabled source cannot play, so it is not idle", {-3, 500}, false, -1},
      {"a disabled source is never taken over", {-3, 700}, true, 1},
  };
  for (const Case& c : cases) {
    std::vector<AudioSource*> sources;
    for (int left : c.left) {
      AudioSource* s = Source(SoundManager::TAG_INTERFACE);
      s->SetClip(Clip("busy"));
      // Idle and disabled sources get the clip but are not started. For a busy one the position is
      // counted from the end: 400 left means position 2600.
      if (left >= 0) {
        s->Play();
        s->SetTimeSamples(3000 - left);
      }
      sources.push_back(s);
    }
    // The slots are filled first and the sources spoiled afterwards, so the service has to find
    // out at play time that a collected source is gone or disabled.
    sound->OnNewLevelInitializing();
    for (std::size_t i = 0; i < c.left.size(); ++i) {
      if (c.left[i] == -2) engine::Destroy(sources[i]->GetGameObject());
      if (c.left[i] == -3) sources[i]->SetEnabled(false);
    }
    logger.errors.clear();

    auto clip = Clip("tap");
    sound->PlayInterface(clip, c.overwrite);
    for (int i = 0; i < static_cast<int>(sources.size()); ++i) {
      if (c.left[i] == -2) continue;
      // Compares two truths: a source must hold the clip exactly when its index is the expected
      // one. With -1 expected, no source may hold it.
      EXPECT_EQ(sources[i]->Clip() == clip, i == c.taken) << c.what << ", source " << i;
    }
    if (c.taken >= 0) {
      EXPECT_TRUE(sources[c.taken]->IsPlaying()) << c.what;
      EXPECT_EQ(sources[c.taken]->TimeSamples(), 0) << c.what << ": from the start";
      EXPECT_TRUE(logger.errors.empty()) << c.what;
    } else {
      EXPECT_EQ(logger.errors, std::vector<std::string>{"SoundManager - No eligible AudioSource found for clip tap"})
          << c.what;
    }
    for (AudioSource* s : sources) engine::Destroy(s->GetGameObject());
    // Runs a frame after the destruction, so that the next case starts without the sources of this
    // one.
    harness.Step();
  }
}

TEST_F(SoundManagerTest, EachPlayVariantUsesItsOwnSlotAndOnlyAmbienceLoops) {
  AudioSource* atmo = Source(SoundManager::TAG_ATMO);
  AudioSource* interface = Source(SoundManager::TAG_INTERFACE);
  AudioSource* dialog = Source(SoundManager::TAG_DIALOGS);
  // A source that loops already must not keep looping a one-shot sound.
  for (AudioSource* s : {atmo, interface, dialog}) s->SetLoop(true);
  // Each source now starts with the opposite of the loop setting expected later, so the play call
  // itself has to set it.
  atmo->SetLoop(false);
  sound->OnNewLevelInitializing();

  struct Case {
    const char* what;
    std::function<void(const std::shared_ptr<AudioClip>&)> play;
    AudioSource* source;
    bool loop;
  };
  const Case cases[] = {
      {"PlayAtmo", [&](const auto& c) { sound->PlayAtmo(c, false); }, atmo, true},
      {"PlayInterface", [&](const auto& c) { sound->PlayInterface(c, false); }, interface, false},
      {"PlayInterfaceButDoNotBreak", [&](const auto& c) { sound->PlayInterfaceButDoNotBreak(c); }, interface, false},
      {"PlayDialog", [&](const auto& c) { sound->PlayDialog(c, false); }, dialog, false},
      {"ToggleDialog", [&](const auto& c) { sound->ToggleDialog(c, false); }, dialog, false},
  };
  for (const Case& c : cases) {
    // Stopping all three leaves every variant an idle source in its slot, so none needs to
    // overwrite and a clip in the wrong slot stands out.
    for (AudioSource* s : {atmo, interface, dialog}) s->Stop();
    auto clip = Clip(c.what);
    c.play(clip);
    for (AudioSource* s : {atmo, interface, dialog})
      EXPECT_EQ(s->IsPlaying() && s->Clip() == clip, s == c.source) << c.what;
    EXPECT_EQ(c.source->Loop(), c.loop) << c.what;
  }
  EXPECT_TRUE(logger.errors.empty());

  sound->StopAtmo();
  EXPECT_FALSE(atmo->IsPlaying());
  EXPECT_EQ(atmo->Clip(), nullptr) << "stopping takes the clip away";
  // The dialogue still plays from the last case, ToggleDialog, which started its clip because that
  // clip was not playing yet.
  EXPECT_TRUE(dialog->IsPlaying()) << "only the one slot stops";
}

TEST_F(SoundManagerTest, RepeatedAndToggledSoundsDoNotRestartButStopOrReport) {
  AudioSource* interface = Source(SoundManager::TAG_INTERFACE);
  AudioSource* voiceA = Source(SoundManager::TAG_DIALOGS, "a");
  AudioSource* voiceB = Source(SoundManager::TAG_DIALOGS, "b");
  sound->OnNewLevelInitializing();

  // Petting again while the purr still plays keeps it going.
  auto purr = Clip("purr");
  sound->PlayInterfaceButDoNotBreak(purr);
  // Moves the position away from 0, since a restart could not be seen otherwise.
  interface->SetTimeSamples(500);
  sound->PlayInterfaceButDoNotBreak(purr);
  EXPECT_EQ(interface->TimeSamples(), 500) << "not restarted";
  EXPECT_TRUE(logger.errors.empty());
  // Another sound never cuts the only source off.
  sound->PlayInterfaceButDoNotBreak(Clip("munch"));
  EXPECT_EQ(interface->Clip(), purr);
  EXPECT_EQ(logger.errors, std::vector<std::string>{"SoundManager - No eligible AudioSource found for clip munch"});

  // Toggling the voice that speaks silences every voice, others included.
  auto hello = Clip("hello");
  // Neither call may overwrite, so "hello" takes the first voice and "other" the second, idle one.
  sound->PlayDialog(hello, false);
  sound->PlayDialog(Clip("other"), false);
  ASSERT_TRUE(voiceA->IsPlaying() && voiceB->IsPlaying());
  // Overwriting is allowed here, yet the clip is already playing, so the call stops the slot
  // instead of starting the clip anew. The next call finds it silent and starts it.
  sound->ToggleDialog(hello, true);
  EXPECT_FALSE(voiceA->IsPlaying());
  EXPECT_FALSE(voiceB->IsPlaying());
  EXPECT_EQ(voiceB->Clip(), nullptr);
  sound->ToggleDialog(hello, true);
  EXPECT_TRUE(voiceA->IsPlaying() && voiceA->Clip() == hello) << "toggled on again";
}

TEST_F(SoundManagerTest, WithoutFilledSlotsOrAfterTheSceneIsGoneNothingPlaysAndItIsReported) {
  // Before the first scene with the audio-slot behaviour.
  sound->PlayInterface(Clip("a"), true);
  sound->PlayDialog(Clip("b"), true);
  sound->PlayAtmo(Clip("c"), true);
  sound->PlayInterfaceButDoNotBreak(Clip("d"));
  sound->ToggleDialog(Clip("e"), true);
  sound->StopDialog();
  // Six calls but five errors: stopping an empty slot is no error, while playing without a source
  // is one, even where overwriting is allowed.
  EXPECT_EQ(logger.errors, (std::vector<std::string>{
                               "SoundManager - No eligible AudioSource found for clip a",
                               "SoundManager - No eligible AudioSource found for clip b",
                               "SoundManager - No eligible AudioSource found for clip c",
                               "SoundManager - No eligible AudioSource found for clip d",
                               "SoundManager - No eligible AudioSource found for clip e",
                           }));

  // The old scene unloaded, the lists not yet refilled: its sources are skipped.
  AudioSource* old = Source(SoundManager::TAG_DIALOGS);
  sound->OnNewLevelInitializing();
  engine::Destroy(old->GetGameObject());
  harness.Step();
  logger.errors.clear();
  // Stopping and setting a volume must get past the destroyed source without an error; the one
  // error expected comes from the play call.
  sound->StopDialog();
  sound->SetVolume_Dialog(0.5f);
  sound->PlayDialog(Clip("f"), true);
  EXPECT_EQ(logger.errors, std::vector<std::string>{"SoundManager - No eligible AudioSource found for clip f"});

  // A refill takes the new scene's active tagged sources only.
  AudioSource* fresh = Source(SoundManager::TAG_DIALOGS);
  Source(SoundManager::TAG_DIALOGS)->GetGameObject()->SetActive(false);
  GameObject::Create("no source")->SetTag(std::string(SoundManager::TAG_DIALOGS));
  sound->OnNewLevelInitializing();
  sound->PlayDialog(Clip("g"), false);
  EXPECT_TRUE(fresh->IsPlaying());
  // "g" occupies the one usable source and overwriting is off, so this call fails unless the
  // inactive source was collected too.
  sound->PlayDialog(Clip("h"), false);
  EXPECT_EQ(logger.errors.back(), "SoundManager - No eligible AudioSource found for clip h")
      << "the inactive source was not collected";

  // A missing clip is reported and skipped.
  logger.warnings.clear();
  sound->PlayAtmo(nullptr, true);
  EXPECT_EQ(logger.warnings.size(), 1u);
}

// ---- voice-over ----

TEST_F(SoundManagerTest, VoiceOverClipsAreCachedByKeyUntilTheSceneIsAboutToChange) {
  WriteSilence("Audio/VoiceOver/de/lbl_quest_hello.wav", 100);
  WriteSilence("Audio/VoiceOver/en/lbl_quest_hello.wav", 200);
  // The folder in the path is the first part of the locale, "de" for de_DE, and the clip is asked
  // for without a file extension.
  CS::Loca()->SetLoca("de_DE");

  auto german = sound->GetLocalizedSound("lbl:quest:hello");
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(german->Samples(), 100) << "':' becomes '_' in the path";
  // Compares pointers: the second request must return the same clip object, not an equal one
  // loaded again.
  EXPECT_EQ(sound->GetLocalizedSound("lbl:quest:hello"), german);

  // A language switch inside the scene reaches cached keys only later.
  CS::Loca()->SetLoca("en_US");
  EXPECT_EQ(sound->GetLocalizedSound("lbl:quest:hello"), german);
  sound->OnLevelChanged();
  EXPECT_EQ(sound->GetLocalizedSound("lbl:quest:hello"), german) << "a finished change clears nothing";
  // This is the call that empties the cache, so the next request loads the English file,
  // recognised by its 200 samples.
  sound->OnLevelAboutToChange();
  auto english = sound->GetLocalizedSound("lbl:quest:hello");
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(english->Samples(), 200);
  EXPECT_TRUE(logger.errors.empty());

  // A missing clip is not cached: every request looks (and reports) again.
  const std::string missing =
      "SoundManager - Sound with loca key lbl:quest:gone not found in resources with path: "
      "Audio/VoiceOver/en/lbl_quest_gone";
  EXPECT_EQ(sound->GetLocalizedSound("lbl:quest:gone"), nullptr);
  EXPECT_EQ(sound->GetLocalizedSound("lbl:quest:gone"), nullptr);
  EXPECT_EQ(logger.errors, (std::vector<std::string>{missing, missing}));
  WriteSilence("Audio/VoiceOver/en/lbl_quest_gone.wav", 50);
  // No cache has been cleared since the two failed requests, so finding the clip now also shows
  // that a failure leaves nothing behind.
  EXPECT_NE(sound->GetLocalizedSound("lbl:quest:gone"), nullptr) << "found once it exists";
}

}  // namespace
