/*
 * Taps the slots of an album page in a headless harness and checks how the popup, the slot
 * pictures and the dialog audio source react. The fixture builds the canvas, both slots, the popup
 * and the voice object before each test, on an asset folder where only sticker 2 has a picture and
 * a voice-over. Input goes in as taps at screen positions, so where the slots and the popup lie
 * decides what a tap reaches. Sticker 35 covers the locked case and, once unlocked, the case of
 * missing assets.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/canvas.h"
#include "engine/core/console.h"
#include "engine/ui/image.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "game_state/sticker_manager.h"
#include "presentation/popup_scene_fixture.h"
#include "presentation/audio/sound_manager.h"
#include "presentation/stickers/sticker_entity.h"
#include "presentation/stickers/sticker_popup_entity.h"
#include "presentation/animation/ui_default_animation.h"
#include "support/wav_file.h"

namespace {

namespace fs = std::filesystem;

// The game's texts, the picture of sticker 2 and the German voice-over of
// its name: everything else is missing.
const fs::path& AlbumAssets() {
  // Both statics are set up once, on the first call, so the tests of one process share a single
  // folder that lives until the process ends. The directory has to come before the flag, whose
  // initialiser copies files into it.
  static test::TempDir dir;
  static const bool made = [] {
    fs::copy(fs::path(LUMORA_ASSETS_DIR) / "Localisation", dir.Path() / "Localisation", fs::copy_options::recursive);
    fs::create_directories(dir.Path() / "Art/Stickers");
    // The popup test recognises this picture by its width of 8, so a change of size here needs the
    // same change there.
    engine::Texture2D(8, 8).SavePNG(dir.Path() / "Art/Stickers/2.png");
    // 0.1 s of silence.
    test::WriteWav(dir.Path() / "Audio/VoiceOver/de/sticker_title_2.wav", 800, 1, 8000);
    return true;
  }();
  (void)made;
  return dir.Path();
}

test::HeadlessHarness::Options AlbumOptions() {
  test::HeadlessHarness::Options options;
  options.assetsDir = AlbumAssets();
  return options;
}

// An album page: slot 2 (unlocked from the start), slot 35 (locked), the
// album popup and a dialog audio source.
class StickerAlbumTest : public test::PopupSceneTest {
 protected:
  // The options are built before the body runs, so the asset folder is already filled when the
  // slots and the popup are instantiated.
  StickerAlbumTest() : PopupSceneTest(AlbumOptions()) {
    auto* canvasObject = engine::GameObject::Create("Album");
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    // The slots first: the popup covers the page.
    unlocked = Slot(2, {-200, 0}, canvasObject);
    locked = Slot(35, {200, 0}, canvasObject);
    popup = engine::SceneManager::Instantiate(scenes::kStickerAlbumPopupTemplate, canvasObject)
                ->GetComponent<StickerPopupEntity>();
    auto* voice = engine::GameObject::Create("Voice");
    voice->SetTag(std::string(SoundManager::TAG_DIALOGS));
    dialogSource = voice->AddComponent<engine::AudioSource>();
    // Comes last, when the tagged dialog source exists; the tests expect the voice-over to play on
    // that source.
    CS::SM()->OnNewLevelInitializing();
  }

  static StickerEntity* Slot(std::int32_t id, engine::Vector2 at, engine::GameObject* page) {
    engine::GameObject* slot = engine::SceneManager::Instantiate(Sticker::TemplatePath(id), page);
    slot->GetComponent<engine::RectTransform>()->SetAnchoredPosition(at);
    return slot->GetComponent<StickerEntity>();
  }
  void TapAt(const engine::GameObject* object) {
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre: (100, 50) and (300,
    // 150) give a tap at (200, 100).
    const auto corners = object->GetComponent<engine::RectTransform>()->ScreenCorners();
    h.Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  }
  bool PopupShown() const { return popup->Content->ActiveSelf() && popup->BlockerAnim->GetGameObject()->ActiveSelf(); }

  StickerPopupEntity* popup = nullptr;
  StickerEntity* unlocked = nullptr;
  StickerEntity* locked = nullptr;
  engine::AudioSource* dialogSource = nullptr;
};

TEST_F(StickerAlbumTest, ALockedSlotKeepsItsLockedLookAndOpensNothing) {
  EXPECT_EQ(locked->StickerContainer->OverrideSprite(), nullptr);
  EXPECT_NE(unlocked->StickerContainer->OverrideSprite(), nullptr);
  TapAt(locked->GetGameObject());
  EXPECT_FALSE(PopupShown());
  EXPECT_FALSE(dialogSource->IsPlaying());
}

TEST_F(StickerAlbumTest, AnUnlockedSlotOpensThePopupWithItsTextsAndPictureAndSpeaksItsName) {
  TapAt(unlocked->GetGameObject());
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(popup->NameLabel->Text(), CS::TR("sticker:title:2"));
  EXPECT_EQ(popup->DescriptionLabel->Text(), CS::TR("sticker:description:2"));
  ASSERT_NE(popup->Img->OverrideSprite(), nullptr);
  EXPECT_EQ(popup->Img->OverrideSprite()->Texture()->Width(), 8) << "the sticker's own picture";
  ASSERT_TRUE(dialogSource->IsPlaying());
  EXPECT_EQ(dialogSource->Clip()->Name(), "sticker_title_2");
  log.clear();
  EXPECT_EQ(strings->Get(std::string(StickerManager::SSCM_STICKERNAME)), "") << "taken by the popup";

  // One frame of a full second runs between the opening tap and the closing one. After the closing
  // tap the popup must be hidden without a further explicit step, and its picture override must be
  // gone.
  h.Step(1, 1.f);
  TapAt(popup->Content->FindChild("Close"));
  EXPECT_FALSE(PopupShown());
  EXPECT_EQ(popup->Img->OverrideSprite(), nullptr);
}

TEST_F(StickerAlbumTest, AStickerWithoutPictureOpensWithTheConfiguredLookAndAnError) {
  CS::STM()->Unlock(35);
  // Switching the slot off and on enables it again with sticker 35 now unlocked; its new look is
  // checked only after that.
  locked->GetGameObject()->SetActive(false);
  locked->GetGameObject()->SetActive(true);
  EXPECT_NE(locked->StickerContainer->OverrideSprite(), nullptr) << "shown once unlocked (placeholder art)";
  // Emptied just before the tap, so that the error found below can only stem from opening the
  // popup.
  engine::Console::Clear();
  TapAt(locked->GetGameObject());
  ASSERT_TRUE(PopupShown());
  EXPECT_EQ(popup->NameLabel->Text(), CS::TR("sticker:title:35"));
  EXPECT_EQ(popup->Img->OverrideSprite(), nullptr);
  EXPECT_TRUE(
      engine::Console::Contains(engine::ConsoleLevel::Error, "Did not find sticker image for sticker with id 35"));
  EXPECT_FALSE(dialogSource->IsPlaying()) << "no voice-over for it";
}

}  // namespace
