/*
 * Exercises the portrait manager against real files: each test publishes a profile, stores
 * pictures for a slot, then reads them back by slot number or through -1 for the current profile.
 * The two routes differ: an explicit slot is read from disk, while -1 can answer with the full
 * picture kept in memory. Many checks therefore compare pointers to show that the cache answered,
 * and colours to show that a file was read. The fixture brings up the services in its constructor
 * and resets them in its destructor, so no test sees another's profile or cache.
 */
#include "creatures/avatar_tex_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture_2d.h"
#include "framework/cs.h"
#include "framework/i_named_data_pool.h"
#include "framework/logger_default_impl.h"
#include "framework/root.h"
#include "game_state/global_definitions.h"
#include "game_state/player.h"
#include "game_state/player_manager.h"
#include "scenes/register_scenes.h"
#include "support/files.h"
#include "support/headless_harness.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Texture2D;

// The game's services on a fresh data folder, no profile loaded.
class AvatarTexManagerTest : public ::testing::Test {
 protected:
  // Both resets come first so that services left by an earlier test are gone before the game is
  // installed. The pointers are fetched last, once the services have been filled and prepared.
  AvatarTexManagerTest() {
    CS::ResetForTests();
    Root::ResetForTests();
    scenes::InstallGame();
    CS::FillServices();
    CS::PrepareServices();
    // The cast is unchecked and relies on the installed logger being the default one. The sink
    // captures this fixture and appends to log.
    static_cast<LoggerDefaultImpl*>(CS::LogSvc())->AddSink([this](const std::string& m) { log.push_back(m); });
    GlobalDefinitions::InitGlobalDefinitions();
    atm = CS::ATM();
    pool = CS::NamedDataPoolSvc();
  }
  // The body runs before the members are destroyed, so the services are reset while log and the
  // harness still exist.
  ~AvatarTexManagerTest() override {
    CS::ResetForTests();
    Root::ResetForTests();
  }

  // A new profile in `slot`, as the profile screen makes one, without its
  // default pictures.
  void NewProfile(int slot) {
    // ResetManagers is what drops the portrait cached for the previous profile, so a test that
    // calls this twice starts the second profile without it.
    CS::PM()->FillNewPlayer("Mia", slot);
    CS::ResetManagers();
  }
  // Another profile loaded over the current one, the resets not yet run.
  void InstallProfileWithoutReset(int slot) {
    // Replaces the player in the pool but leaves the managers alone, so the manager may still hold
    // the previous profile's picture.
    auto player = CS::PM()->CreateNewPlayer("Lea", slot);
    pool->Set<Player>(player, "Game.Player");
  }
  // One solid colour per picture, so a single pixel is enough to tell which picture came back.
  static std::shared_ptr<Texture2D> Picture(int w, int h, Color c) {
    auto t = Texture2D::Create(w, h);
    t->SetPixels(std::vector<Color>(static_cast<std::size_t>(w) * h, c));
    t->Apply();
    return t;
  }
  fs::path File(const std::string& name) const { return h.DataDir() / name; }
  bool Logged(const std::string& part) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& m) { return m.find(part) != std::string::npos; });
  }
  // A missing picture gives -1 in each channel, which equals none of the colours used here, so the
  // comparison fails instead of dereferencing null. Pictures must be at least 2 by 2 for pixel
  // (1,1) to exist.
  static Color At(const std::shared_ptr<Texture2D>& t) { return t ? t->GetPixel(1, 1) : Color{-1, -1, -1, -1}; }

  // Declared before the other members, and built before the constructor body, so the data folder
  // is there when the services start.
  test::HeadlessHarness h;
  std::vector<std::string> log;
  AvatarTexManager* atm = nullptr;
  INamedDataPool* pool = nullptr;
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1};
};

TEST_F(AvatarTexManagerTest, ANewProfileHasNoPortraitUntilItsDefaultsAreCopiedThenShowsThemFromTheCache) {
  NewProfile(2);
  EXPECT_EQ(atm->GetAvatarTexture(-1), nullptr);
  EXPECT_EQ(atm->GetAvatarThumb(2), nullptr);

  auto full = Picture(AvatarTexManager::FULL_WIDTH, AvatarTexManager::FULL_HEIGHT, red);
  auto thumb = Picture(AvatarTexManager::THUMB_SIZE, AvatarTexManager::THUMB_SIZE, blue);
  atm->CopyDefaultImagesForSlot(2, full, thumb);

  EXPECT_TRUE(fs::is_regular_file(File("2_full.png")));
  EXPECT_TRUE(fs::is_regular_file(File("2_thumb.png")));
  // The cached picture itself, not a read of the file.
  fs::remove(File("2_full.png"));
  EXPECT_EQ(atm->GetAvatarTexture(-1), full);
  // The thumbnail comes from its file, so it is compared by size and colour instead of by pointer.
  std::shared_ptr<Texture2D> readThumb = atm->GetAvatarThumb(2);
  ASSERT_NE(readThumb, nullptr);
  EXPECT_EQ(readThumb->Width(), 256);
  EXPECT_EQ(readThumb->Height(), 256);
  EXPECT_EQ(At(readThumb), blue);
  EXPECT_EQ(readThumb->GetFilterMode(), engine::FilterMode::Bilinear);
  EXPECT_EQ(readThumb->GetWrapMode(), engine::WrapMode::Clamp);
  // A slot of its own is read afresh: the file is gone.
  EXPECT_EQ(atm->GetAvatarTexture(2), nullptr);
}

TEST_F(AvatarTexManagerTest, CopyingDefaultsOverExistingPicturesReplacesBothFilesAndTheCache) {
  NewProfile(1);
  atm->CopyDefaultImagesForSlot(1, Picture(4, 4, red), Picture(4, 4, red));
  auto full = Picture(4, 4, green);
  atm->CopyDefaultImagesForSlot(1, full, Picture(4, 4, blue));

  // Slot 1 is read from disk here, which proves that both files were replaced; the pointer check
  // with -1 then proves the same for the cache.
  EXPECT_EQ(At(atm->GetAvatarTexture(1)), green);
  EXPECT_EQ(At(atm->GetAvatarThumb(1)), blue);
  EXPECT_EQ(atm->GetAvatarTexture(-1), full);
  // No temporary file is left behind.
  EXPECT_FALSE(fs::exists(File("1_full.png.tmp")));
  EXPECT_FALSE(fs::exists(File("1_thumb.png.tmp")));
}

TEST_F(AvatarTexManagerTest, DeletingASlotRemovesExactlyItsTwoFilesAndKeepsTheCacheUntilTheNextReset) {
  NewProfile(1);
  auto full = Picture(4, 4, red);
  atm->CopyDefaultImagesForSlot(1, full, Picture(4, 4, red));
  // Each name is a near miss: 11_full.png ends with 1_full.png, and 1_full.png.bak starts with it.
  // Deleting by prefix, suffix or substring would lose one of them.
  for (const char* other : {"11_full.png", "21_thumb.png", "1_full.png.bak", "1_fullx.png", "lumora_save_1.sav"})
    test::WriteFile(File(other), "keep");

  atm->DeleteImagesForSlot(1);

  EXPECT_FALSE(fs::exists(File("1_full.png")));
  EXPECT_FALSE(fs::exists(File("1_thumb.png")));
  for (const char* other : {"11_full.png", "21_thumb.png", "1_full.png.bak", "1_fullx.png", "lumora_save_1.sav"})
    EXPECT_EQ(test::ReadFile(File(other)), "keep") << other;
  EXPECT_EQ(atm->GetAvatarTexture(-1), full);
  atm->DeleteImagesForSlot(1);  // nothing left to delete: nothing happens
  CS::ResetManagers();
  // With the file deleted and the cache dropped by the reset, neither source has a picture left.
  EXPECT_EQ(atm->GetAvatarTexture(-1), nullptr);
}

TEST_F(AvatarTexManagerTest, AfterAProfileSwitchTheCurrentPortraitIsTheNewProfilesNeverTheCachedOne) {
  NewProfile(1);
  atm->CopyDefaultImagesForSlot(1, Picture(4, 4, red), Picture(4, 4, red));
  NewProfile(2);
  atm->CopyDefaultImagesForSlot(2, Picture(4, 4, blue), Picture(4, 4, blue));
  ASSERT_EQ(At(atm->GetAvatarTexture(-1)), blue);

  // Slot 1 is loaded again; whether or not the resets ran, its own picture shows.
  InstallProfileWithoutReset(1);
  // The cache still holds slot 2's blue picture at this point, so red shows that the cached slot
  // is checked against the loaded profile.
  EXPECT_EQ(At(atm->GetAvatarTexture(-1)), red);
  InstallProfileWithoutReset(2);
  CS::ResetManagers();
  EXPECT_EQ(At(atm->GetAvatarTexture(-1)), blue);

  // A new profile's defaults written for another slot do not become this
  // profile's portrait.
  atm->CopyDefaultImagesForSlot(5, Picture(4, 4, green), Picture(4, 4, green));
  EXPECT_EQ(At(atm->GetAvatarTexture(-1)), blue);
  EXPECT_EQ(At(atm->GetAvatarTexture(5)), green);
}

TEST_F(AvatarTexManagerTest, AFileThatIsNotAPictureOrIsALinkReadsAsNone) {
  NewProfile(3);
  const fs::path outside = h.DataDir() / "sub" / "elsewhere.png";
  // The comma expression creates the folder first and then yields the path, so SavePNG has
  // somewhere to write.
  ASSERT_TRUE(Picture(4, 4, red)->SavePNG((fs::create_directories(outside.parent_path()), outside)));
  // A cut-off picture, and a link to a good one.
  test::WriteFile(File("3_full.png"), "\x89PNG\r\n\x1a\n but cut off");
  // The target is a valid picture, so a null thumbnail can only come from the refusal to read
  // through a link.
  fs::create_symlink(outside, File("3_thumb.png"));

  EXPECT_EQ(atm->GetAvatarTexture(3), nullptr);
  EXPECT_EQ(atm->GetAvatarTexture(-1), nullptr);
  EXPECT_TRUE(Logged("3_full.png is not a readable picture"));
  EXPECT_EQ(atm->GetAvatarThumb(3), nullptr);
}

TEST_F(AvatarTexManagerTest, AFailedWriteIsLoggedAndKeepsTheOldFileAndTheCachedPortrait) {
  NewProfile(2);
  auto old = Picture(4, 4, red);
  atm->CopyDefaultImagesForSlot(2, old, Picture(4, 4, red));
  const std::string before = test::ReadFile(File("2_full.png"));
  // A folder where the temporary file would go cannot be replaced by a file.
  fs::create_directories(File("2_full.png.tmp") / "x");

  EXPECT_FALSE(atm->SaveTextureTo(Picture(4, 4, blue), "full", -1));

  EXPECT_TRUE(Logged("could not write 2_full.png; the previous picture is kept"));
  EXPECT_EQ(test::ReadFile(File("2_full.png")), before);
  // Still the old pointer: the blue picture must not enter the cache when its file was not
  // written.
  EXPECT_EQ(atm->GetAvatarTexture(-1), old);
}

TEST_F(AvatarTexManagerTest, AWriteNeverFollowsALinkPlantedUnderThePortraitsName) {
  NewProfile(2);
  const fs::path outside = h.DataDir() / "sub" / "victim.txt";
  test::WriteFile(outside, "precious");
  fs::create_symlink(outside, File("2_full.png"));
  // The links cover both names a write touches: the final name for the full picture and the
  // temporary name for the thumbnail.
  fs::create_symlink(outside, File("2_thumb.png.tmp"));

  EXPECT_TRUE(atm->SaveTextureTo(Picture(4, 4, blue), "full", 2));
  EXPECT_TRUE(atm->SaveTextureTo(Picture(4, 4, blue), "thumb", 2));

  EXPECT_EQ(test::ReadFile(outside), "precious");
  EXPECT_FALSE(fs::is_symlink(File("2_full.png")));
  EXPECT_EQ(At(atm->GetAvatarTexture(2)), blue);
  EXPECT_EQ(At(atm->GetAvatarThumb(2)), blue);
}

TEST_F(AvatarTexManagerTest, WithoutALoadedProfileNothingIsReadOrWrittenForTheCurrentSlot) {
  // Slot 0 is what an unset slot number would default to, so this file would be read or
  // overwritten if a missing profile were taken for slot 0.
  test::WriteFile(File("0_full.png"), "someone else's");
  EXPECT_EQ(atm->GetAvatarTexture(-1), nullptr);
  EXPECT_FALSE(atm->SaveTextureTo(Picture(4, 4, blue), "full", -1));
  EXPECT_EQ(test::ReadFile(File("0_full.png")), "someone else's");
  // Without a profile, -1 has no slot to resolve to and gives an empty name, whereas an explicit
  // slot needs no profile.
  EXPECT_EQ(atm->GetAvatarTextureFilename("full", -1), "");
  EXPECT_EQ(atm->GetAvatarTextureFilename("thumb", 3), "3_thumb.png");
}

}  // namespace
