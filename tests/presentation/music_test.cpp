/*
 * Runs the audio behaviours against real WAV files in a temporary assets folder. Music is
 * requested by putting a track id into the string cache and dispatching a start signal; the music
 * player takes the id out, loads the clip and plays it on its source. Ambience and voice-over
 * instead go through sources marked by tags, which must be assigned to their slots before
 * something plays on them. Volumes are read from the data pool and multiplied together. The tests
 * watch the sources directly and use weak pointers to see whether replaced clips are released.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/console.h"
#include "engine/core/object.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/simple_string_cache_manager.h"
#include "game_state/audio.h"
#include "game_state/game_state_install.h"
#include "game_state/game_settings.h"
#include "game_state/global_definitions.h"
#include "game_state/player.h"
#include "presentation/audio/atmo_entity.h"
#include "presentation/audio/audio_source_volume_changer.h"
#include "presentation/localisation/label_localizer.h"
#include "presentation/audio/localisable_audio_clip.h"
#include "presentation/audio/music_entity.h"
#include "presentation/audio/play_music_entity.h"
#include "presentation/presentation_install.h"
#include "presentation/audio/sound_manager.h"
#include "presentation/audio/update_audio_slots_entity.h"
#include "support/headless_harness.h"
#include "support/wav_file.h"

namespace {

using engine::AudioSource;
using engine::GameObject;
using GD = GlobalDefinitions;

// The locator as start-up builds it, on an assets folder of the test's own
// holding two music tracks, one ambience and two voice-over clips (German).
class AudioBehavioursTest : public ::testing::Test {
 protected:
  // The files are written before the services are installed, filled and prepared, so start-up
  // already finds the German table and the clips. Clearing the console last keeps start-up
  // messages out of the tests that inspect it.
  AudioBehavioursTest() {
    WriteSilence("Audio/Music/Theme.wav", 5000);
    WriteSilence("Audio/Music/Ride.wav", 5000);
    WriteSilence("Audio/Atmo/Forest.wav", 5000);
    WriteSilence("Audio/VoiceOver/de/vo_hello.wav", 3000);
    WriteSilence("Audio/VoiceOver/de/vo_bye.wav", 3000);
    WriteAsset("Localisation/de_DE.json", "{}");
    CS::ResetForTests();
    InstallGameState();
    InstallPresentation();
    CS::FillServices();
    CS::PrepareServices();
    GD::InitGlobalDefinitions();
    engine::Console::Clear();
    harness.Step();
  }
  ~AudioBehavioursTest() override { CS::ResetForTests(); }

  // Static because it is called while the harness member is being initialised, before the
  // constructor body runs.
  static test::HeadlessHarness::Options Options(const std::filesystem::path& assets) {
    test::HeadlessHarness::Options options;
    options.assetsDir = assets;
    return options;
  }

  void WriteAsset(const std::string& relative, const std::string& bytes) {
    test::WriteFile(assets.Path() / relative, bytes);
  }
  // `frames` frames of silence, mono at 1000 Hz.
  void WriteSilence(const std::string& relative, int frames) {
    // At 1000 Hz the frame count equals milliseconds, so a track of 5000 frames lasts 5 seconds
    // and a voice-over of 3000 frames lasts 3.
    test::WriteWav(assets.Path() / relative, frames, 1, 1000);
  }

  // Puts a new profile into the pool with the given main and music volumes and 1.0 for the other
  // three. The profile is returned so that a test can go on changing it, as the tutorial cases do.
  std::shared_ptr<Player> LoadProfile(float main, float music) {
    auto player = std::make_shared<Player>();
    player->Settings = std::make_shared<GameSettings>();
    player->Settings->Audio = std::make_shared<Audio>(Audio{main, music, 1.f, 1.f, 1.f});
    CS::NamedDataPoolSvc()->Set<Player>(player, "Game.Player");
    return player;
  }

  // The root's music player as the root scene builds it: disabled until
  // start-up enables it.
  PlayMusicEntity* MusicPlayer() {
    // Also sets the fixture's source, which is null until then, so a test calls this before it
    // looks at the source. Switching the component off and on again runs its enabling step with
    // the source already in place.
    GameObject* root = GameObject::Create("Root");
    source = root->AddComponent<AudioSource>();
    auto* player = root->AddComponent<PlayMusicEntity>();
    player->SetEnabled(false);
    player->SetEnabled(true);
    return player;
  }

  // A scene whose MusicEntity names `track`.
  GameObject* Scene(const std::string& track) {
    // The object is inactive until MusicID is set, because the request for the track goes out on
    // enabling.
    GameObject* scene = GameObject::Create("Scene " + track);
    scene->SetActive(false);
    scene->AddComponent<MusicEntity>()->MusicID = track;
    scene->SetActive(true);
    return scene;
  }

  // The id has to be in the cache before the signal goes out, since the player takes it during the
  // dispatch. The result can therefore be checked right after this call, without a frame in
  // between.
  void Request(const std::string& track) {
    CS::SSCM()->AddSet(std::string(GD::SSCM_MUSIC_TRACK), track);
    CS::NSSvc()->Dispatch(GD::SIG_START_MUSIC);
  }

  // Declared before the harness, whose initialiser reads the folder's path, and so also destroyed
  // after it.
  test::TempDir assets;
  test::HeadlessHarness harness{Options(assets.Path())};
  AudioSource* source = nullptr;
};

// ---- music ----

TEST_F(AudioBehavioursTest, ASceneAsksForItsTrackWhenEnabledAndTheSameTrackPlaysOnAcrossScenes) {
  PlayMusicEntity* player = MusicPlayer();
  GameObject* first = Scene("Theme");
  EXPECT_EQ(player->CurrentMusicName(), "Theme");
  ASSERT_TRUE(source->IsPlaying());
  EXPECT_TRUE(source->Loop());
  EXPECT_EQ(source->Clip()->Name(), "Theme");

  harness.Step(30);
  // No frame runs between this reading and the comparison below, so an equal position means that
  // the clip was not restarted.
  const int position = source->TimeSamples();
  ASSERT_GT(position, 0);
  engine::Destroy(first);
  GameObject* second = Scene("Theme");
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->TimeSamples(), position) << "the same track runs on without a restart";

  // A weak pointer does not keep the clip alive, so it expires as soon as the player and the
  // source have let go.
  std::weak_ptr<engine::AudioClip> theme = player->CurrentMusic();
  harness.Step(5);
  engine::Destroy(second);
  Scene("Ride");
  EXPECT_EQ(player->CurrentMusicName(), "Ride");
  EXPECT_EQ(source->Clip()->Name(), "Ride");
  EXPECT_EQ(source->TimeSamples(), 0) << "another track starts from its beginning";
  EXPECT_TRUE(theme.expired()) << "the old track is released from memory";
}

TEST_F(AudioBehavioursTest, MusicRequestsInSequence) {
  struct Case {
    const char* what;
    std::vector<std::string> requests;
    const char* playing;  // CurrentMusicName; "" for silence
  };
  const Case cases[] = {
      {"a track", {"Theme"}, "Theme"},
      {"silence stops it", {"Theme", ""}, ""},
      {"silence while silent changes nothing", {""}, ""},
      {"a missing track stays silent", {"Missing"}, ""},
      {"a missing track still stops the old one", {"Theme", "Missing"}, ""},
      {"another track replaces it", {"Theme", "Ride"}, "Ride"},
      {"back to the first", {"Theme", "Ride", "Theme"}, "Theme"},
  };
  PlayMusicEntity* player = MusicPlayer();
  for (const Case& c : cases) {
    // All cases share one player, so each begins with a request for silence. The console is
    // cleared afterwards so that the check at the end sees messages of this case alone.
    Request("");
    engine::Console::Clear();
    std::weak_ptr<engine::AudioClip> before;
    for (const std::string& id : c.requests) {
      // Overwritten in each pass, so after the loop it refers to the clip that the last request
      // replaced. For "Theme", "Ride", "Theme" that is Ride.
      before = player->CurrentMusic();
      Request(id);
    }
    EXPECT_EQ(player->CurrentMusicName(), c.playing) << c.what;
    EXPECT_EQ(source->IsPlaying(), *c.playing != '\0') << c.what;
    if (*c.playing) {
      EXPECT_EQ(source->Clip()->Name(), c.playing) << c.what;
    } else {
      EXPECT_EQ(source->Clip(), nullptr) << c.what << ": nothing held on the source";
    }
    // With a single request nothing was playing beforehand, so there is no release to check.
    if (c.requests.size() > 1) {
      EXPECT_TRUE(before.expired()) << c.what << ": the replaced track is released";
    }
    EXPECT_TRUE(engine::Console::Entries().empty()) << c.what << ": no message";
  }

  // The id is taken out of the cache: a second start signal finds none and
  // asks for silence (the cache logs the missing key).
  Request("Theme");
  CS::NSSvc()->Dispatch(GD::SIG_START_MUSIC);
  EXPECT_EQ(player->CurrentMusicName(), "");
  EXPECT_FALSE(source->IsPlaying());

  // A missing track is tried again by the next request for it.
  Request("Later");
  WriteSilence("Audio/Music/Later.wav", 100);
  Request("Later");
  EXPECT_EQ(player->CurrentMusicName(), "Later");
}

TEST_F(AudioBehavioursTest, MusicVolumeFollowsTheSettingsAndIsAppliedAgainAfterASceneChange) {
  PlayMusicEntity* player = MusicPlayer();
  Request("Theme");
  EXPECT_FLOAT_EQ(source->Volume(), 0.6f) << "no profile: main 1.0 x music 0.6";

  LoadProfile(0.5f, 0.8f);
  EXPECT_FLOAT_EQ(source->Volume(), 0.6f) << "loading a profile announces nothing";
  // The profile's main volume of 0.5 comes into effect together with the new music volume: 0.5 x
  // 0.5 = 0.25.
  CS::SM()->SetVolume_Music(0.5f);
  EXPECT_FLOAT_EQ(source->Volume(), 0.25f) << "\"sm.volume.changed\" applies it at once";

  // Written past the sound service: heard only at the next scene change.
  CS::NamedDataPoolSvc()->Set<float>(1.f, SoundManager::NDP_VOLUME_MAIN);
  EXPECT_FLOAT_EQ(source->Volume(), 0.25f);
  // The main volume of 1.0 written to the pool is picked up now: 1.0 x 0.5 = 0.5.
  CS::NSSvc()->Dispatch(GD::SIG_LEVEL_CHANGED);
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f);

  // Disabled, the player hears nothing.
  player->SetEnabled(false);
  // Neither the track request nor the volume change reaches the disabled player, so name and
  // volume stay as they were.
  Request("Ride");
  CS::SM()->SetVolume_Music(0.1f);
  EXPECT_EQ(player->CurrentMusicName(), "Theme");
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
}

// ---- slots and ambience ----

TEST_F(AudioBehavioursTest, TheSceneSlotsAreFilledWhenCreatedSoTheSceneAmbiencePlaysUntilDisabled) {
  // The whole scene is assembled while inactive, with the slots object as the first child.
  // Activating it then has to fill the ambience slot from the tagged source before AtmoEntity asks
  // for it.
  GameObject* scene = GameObject::Create("Scene");
  scene->SetActive(false);
  GameObject* slots = GameObject::Create("Audio", scene);
  slots->AddComponent<UpdateAudioSlotsEntity>();
  GameObject* atmoObject = GameObject::Create("Atmo source", slots);
  atmoObject->SetTag(std::string(SoundManager::TAG_ATMO));
  AudioSource* atmoSource = atmoObject->AddComponent<AudioSource>();
  auto* atmo = GameObject::Create("Ambience", scene)->AddComponent<AtmoEntity>();
  atmo->AtmoID = "Forest";
  scene->SetActive(true);

  ASSERT_TRUE(atmoSource->IsPlaying()) << "the slot was filled before the ambience asked for it";
  EXPECT_TRUE(atmoSource->Loop());
  EXPECT_EQ(atmoSource->Clip()->Name(), "Forest");
  std::weak_ptr<engine::AudioClip> forest = atmoSource->Clip();

  // Disabling does more than stop the sound: the source gives up its clip as well, so the weak
  // pointer taken above can expire.
  atmo->SetEnabled(false);
  EXPECT_FALSE(atmoSource->IsPlaying());
  EXPECT_EQ(atmoSource->Clip(), nullptr);
  EXPECT_FALSE(atmo->AtmoLoaded());
  EXPECT_TRUE(forest.expired()) << "unused assets are released";

  // A missing ambience is reported as an error, unlike a missing music track, which stays silent
  // without a message.
  atmo->AtmoID = "Swamp";
  atmo->SetEnabled(true);
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Error, "Atmo $Swamp not found!"));
  EXPECT_FALSE(atmo->AtmoLoaded());
  EXPECT_FALSE(atmoSource->IsPlaying());
}

// ---- voice-over ----

class VoiceOverTest : public AudioBehavioursTest {
 protected:
  // The base constructor has installed the services by now. The tagged source must exist before
  // OnNewLevelInitializing is called, as that is when the sound service picks it up for dialogue.
  VoiceOverTest() {
    GameObject* dialog = GameObject::Create("Dialog source");
    dialog->SetTag(std::string(SoundManager::TAG_DIALOGS));
    voice = dialog->AddComponent<AudioSource>();
    CS::SM()->OnNewLevelInitializing();
  }
  // The key is set while the object is inactive, so it is in place before the component is
  // enabled.
  LocalisableAudioClip* Speaker(const std::string& key) {
    GameObject* object = GameObject::Create("Speaker");
    object->SetActive(false);
    auto* speaker = object->AddComponent<LocalisableAudioClip>();
    speaker->TRKey = key;
    object->SetActive(true);
    return speaker;
  }
  // The clip is read just while the source is playing; silence gives an empty string, which the
  // tests compare against.
  std::string Speaking() const { return voice->IsPlaying() ? voice->Clip()->Name() : std::string(); }

  AudioSource* voice = nullptr;
};

TEST_F(VoiceOverTest, TheSameKeyIsLoadedOnceAndStartsAgainFromTheBeginning) {
  LocalisableAudioClip* speaker = Speaker("vo:hello");
  speaker->PlayLocalizedSound();
  EXPECT_EQ(Speaking(), "vo_hello");
  // Holding the clip here allows the comparison after the second call, where the same pointer
  // shows that nothing was loaded anew.
  const auto clip = speaker->HeldClip();
  harness.Step(20);
  ASSERT_GT(voice->TimeSamples(), 0);

  speaker->PlayLocalizedSound();
  EXPECT_EQ(speaker->HeldClip(), clip);
  EXPECT_EQ(voice->TimeSamples(), 0) << "stopped and started again";
  EXPECT_TRUE(voice->IsPlaying());

  speaker->PlayLocalizedSound("vo:bye");
  EXPECT_EQ(Speaking(), "vo_bye");
  EXPECT_EQ(speaker->HeldKey(), "vo:bye");
  speaker->PlayLocalizedSound("");
  EXPECT_EQ(Speaking(), "vo_hello") << "an empty argument means the behaviour's own key";
}

TEST_F(VoiceOverTest, ToggleSpeaksThenStops) {
  LocalisableAudioClip* speaker = Speaker("vo:hello");
  speaker->ToggleLocalizedSound();
  EXPECT_EQ(Speaking(), "vo_hello");
  speaker->ToggleLocalizedSound();
  EXPECT_EQ(Speaking(), "");
  // The argument replaces the speaker's own key for this call. As the call before it ended in
  // silence, this one speaks.
  speaker->ToggleLocalizedSound("vo:bye");
  EXPECT_EQ(Speaking(), "vo_bye");
}

TEST_F(VoiceOverTest, WhenItSpeaksByItself) {
  struct Case {
    const char* what;
    bool byOnEnable, afterLevelChange, notBeforeTutorial, fromLabelLocalizer;
    int tutorialDone;  // -1: no profile
    const char* onEnable;
    const char* afterChange;
  };
  // In both cases with the tutorial not done, the two triggers are switched on, so the block is
  // checked on enabling and after the scene change. In the first case the expected text stays the
  // same after the change because the signal does not cut off a running voice.
  const Case cases[] = {
      {"on enable", true, false, false, false, -1, "vo_hello", "vo_hello"},
      {"after a scene change", false, true, false, false, -1, "", "vo_hello"},
      {"key from the label's localiser", true, false, false, true, -1, "vo_bye", "vo_bye"},
      {"tutorial not done", true, true, true, false, 0, "", ""},
      {"tutorial not done, no profile", true, true, true, false, -1, "", ""},
      {"tutorial done", true, false, true, false, 1, "vo_hello", "vo_hello"},
  };
  for (const Case& c : cases) {
    // Stops what the previous case left playing, so that an expected silence is really tested.
    CS::SM()->StopDialog();
    if (c.tutorialDone >= 0) LoadProfile(1.f, 1.f)->TutorialDone = c.tutorialDone;
    GameObject* object = GameObject::Create("Speaker");
    object->SetActive(false);
    // The localiser's key differs from the speaker's own TRKey, so the clip that is heard tells
    // which of the two was used.
    if (c.fromLabelLocalizer) object->AddComponent<LabelLocalizer>()->LocaKey = "vo:bye";
    auto* speaker = object->AddComponent<LocalisableAudioClip>();
    speaker->TRKey = "vo:hello";
    speaker->ByOnEnable = c.byOnEnable;
    speaker->AfterLevelChange = c.afterLevelChange;
    speaker->NotBeforeTutorialHasBeenDone = c.notBeforeTutorial;
    speaker->GetTRKeyFromLabelLocalizer = c.fromLabelLocalizer;
    object->SetActive(true);
    EXPECT_EQ(Speaking(), c.onEnable) << c.what;
    CS::NSSvc()->Dispatch(GD::SIG_LEVEL_CHANGED);
    EXPECT_EQ(Speaking(), c.afterChange) << c.what;
    engine::Destroy(object);
    harness.Step();
  }
}

// ---- free-standing sources ----

TEST_F(AudioBehavioursTest, AFreeStandingSourceFollowsTheProfileVolumesOfItsSlot) {
  struct Case {
    EAudioSlot slot;
    float factor;
    float volume;  // main 1.0, music 0.6, others 1.0
    float afterMainHalved;
  };
  // Music: 1.0 x 0.6 x 0.5 = 0.3, and half of that once the main volume drops to 0.5. General: 1.0
  // x 1.0 x 0.8 = 0.8, then 0.5 x 0.5 x 0.8 = 0.2.
  const Case cases[] = {
      {EAudioSlot::Music, 0.5f, 0.3f, 0.15f},
      {EAudioSlot::Atmo, 1.f, 1.f, 0.5f},
      {EAudioSlot::General, 0.8f, 0.8f, 0.2f},  // the main volume counts twice
  };
  for (const Case& c : cases) {
    // A new profile in every round brings the main volume back to 1.0 after the previous round
    // halved it.
    LoadProfile(1.f, 0.6f);
    GameObject* object = GameObject::Create("Jingle");
    object->SetActive(false);
    AudioSource* jingle = object->AddComponent<AudioSource>();
    auto* changer = object->AddComponent<AudioSourceVolumeChanger>();
    changer->AudioSlot = c.slot;
    changer->VolumeFactor = c.factor;
    object->SetActive(true);
    EXPECT_FLOAT_EQ(jingle->Volume(), c.volume);
    EXPECT_FLOAT_EQ(changer->Volume, c.volume);
    // Written straight to the pool with no signal sent, so the source can follow only by watching
    // the pool value.
    CS::NamedDataPoolSvc()->Set<float>(0.5f, SoundManager::NDP_VOLUME_MAIN);
    EXPECT_FLOAT_EQ(jingle->Volume(), c.afterMainHalved) << "followed through the pool";
    engine::Destroy(object);
  }
}

TEST_F(AudioBehavioursTest, WithoutAProfileAFreeStandingSourceKeepsItsSceneVolume) {
  GameObject* object = GameObject::Create("Jingle");
  object->SetActive(false);
  AudioSource* jingle = object->AddComponent<AudioSource>();
  jingle->SetVolume(0.9f);
  object->AddComponent<AudioSourceVolumeChanger>()->AudioSlot = EAudioSlot::Music;
  object->SetActive(true);
  EXPECT_FLOAT_EQ(jingle->Volume(), 0.9f);
  LoadProfile(0.5f, 0.5f);
  CS::NamedDataPoolSvc()->Set<float>(0.2f, SoundManager::NDP_VOLUME_MUSIC);
  EXPECT_FLOAT_EQ(jingle->Volume(), 0.9f) << "follows nothing until enabled again";
  // Enabling again finds the profile: main 0.5 x music 0.2 = 0.1, the music volume being the value
  // written to the pool after loading.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_FLOAT_EQ(jingle->Volume(), 0.1f);
}

}  // namespace
