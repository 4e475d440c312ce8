/*
 * Checks how creature portraits are named, written, cached, read back and deleted, using the
 * game's services and real files in a fresh data folder. A test usually installs a profile, lets a
 * camera fill a small target with one colour, saves it for a box and then looks at the file or the
 * loaded texture. The profile has to come first, since its slot number is part of the file name.
 * One test swaps in a file service that refuses to write, and the last goes through the editor's
 * leave signal instead of calling the manager.
 */
#include "creatures/creature_texture_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "creatures/appearance_color_manager.h"
#include "creatures/creature_manager.h"
#include "creatures/creature_screenshot_entity.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture_2d.h"
#include "framework/cs.h"
#include "framework/i_i_hierarchical_signal_service.h"
#include "framework/i_named_data_pool.h"
#include "framework/i_text_file_service.h"
#include "framework/logger_default_impl.h"
#include "framework/root.h"
#include "game_state/global_definitions.h"
#include "game_state/player_manager.h"
#include "scenes/register_scenes.h"
#include "support/headless_harness.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;

// A text file service whose writes all fail, over one file it already holds.
class FailingFiles : public ITextFileService {
 public:
  // Returned by Load for any name and touched by none of the failing calls.
  std::string content = "old portrait";
  bool Exists(const std::string&) override { return true; }
  std::string Load(const std::string&) override { return content; }
  bool Save(const std::string&, const std::string&) override { return false; }
  bool Delete(const std::string&) override { return false; }
  bool Replace(const std::string&, const std::string&) override { return false; }
  bool Rename(const std::string&, const std::string&) override { return false; }
  std::vector<std::string> List() override { return {}; }
};

// The game's services on a fresh data folder with a software renderer, so a
// camera can draw into a portrait target.
class CreatureTextureManagerTest : public ::testing::Test {
 protected:
  CreatureTextureManagerTest() {
    CS::ResetForTests();
    Root::ResetForTests();
    scenes::InstallGame();
    CS::FillServices();
    CS::PrepareServices();
    // The cast relies on the installed logger being the default implementation, which is the type
    // that offers sinks.
    static_cast<LoggerDefaultImpl*>(CS::LogSvc())->AddSink([this](const std::string& m) { log.push_back(m); });
    GlobalDefinitions::InitGlobalDefinitions();
    // Both pointers are borrowed from the service table and stay usable only until it is reset in
    // the destructor.
    ctm = CS::CTM();
    pool = CS::NamedDataPoolSvc();
  }
  ~CreatureTextureManagerTest() override {
    // The destructor body runs before the members go, so the services, whose logger writes into
    // log, are reset while log and the harness still exist.
    CS::ResetForTests();
    Root::ResetForTests();
  }

  void NewProfile(int slot) {
    CS::PM()->FillNewPlayer("Mia", slot);
    // Brings the managers in line with the new player, which includes dropping portraits cached
    // for the previous one.
    CS::ResetManagers();
  }
  // A portrait camera that clears its 8 x 6 target to `background` and draws
  // nothing else; one frame later the target holds that colour.
  std::shared_ptr<engine::RenderTexture> Target(Color background) {
    auto target = engine::RenderTexture::Create(8, 6);
    auto* camera = engine::GameObject::Create("PortraitCamera")->AddComponent<engine::Camera>();
    camera->SetBackgroundColor(background);
    camera->SetTargetTexture(target);
    // The camera draws only during a frame, so without this step the target would not yet hold the
    // background colour.
    h.Step();
    return target;
  }
  fs::path File(const std::string& name) const { return h.DataDir() / name; }
  bool Logged(const std::string& part) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& m) { return m.find(part) != std::string::npos; });
  }
  static int Alpha255(const std::shared_ptr<engine::Texture2D>& t) {
    // A missing texture gives -1, a value no pixel can have, so it fails the comparison instead of
    // crashing.
    return t ? static_cast<int>(std::lround(t->GetPixel(2, 2).a * 255.f)) : -1;
  }

  test::HeadlessHarness h{test::HeadlessHarness::Options{.renderer = true, .renderWidth = 64, .renderHeight = 36}};
  std::vector<std::string> log;
  CreatureTextureManager* ctm = nullptr;
  INamedDataPool* pool = nullptr;
};

TEST_F(CreatureTextureManagerTest, FileNamesCarrySlotAndBoxAndNeedAProfile) {
  // The arguments are box and then slot, but the name puts the slot first. A slot of -1 means that
  // of the current profile, and without a profile the name is empty.
  EXPECT_EQ(ctm->GetCreatureTextureFilename(3, 0), "0_3_creature.png");
  EXPECT_EQ(ctm->GetCreatureTextureFilename(10, 2), "2_10_creature.png");
  EXPECT_EQ(ctm->GetCreatureTextureFilename(3, -1), "") << "no profile: no slot, not slot 0";
  NewProfile(4);
  EXPECT_EQ(ctm->GetCreatureTextureFilename(3, -1), "4_3_creature.png");
}

TEST_F(CreatureTextureManagerTest, ACaptureDoublesAlphaAndReadsBackUntilReplacedAndReset) {
  NewProfile(0);
  struct Case {
    int alphaRead;
    int alphaStored;
  } cases[] = {{64, 128}, {200, 255}, {255, 255}};
  // Alpha is doubled and capped on saving: 64 becomes 128, while 200 would be 400 and is stored as
  // 255. All three captures go to the same file, so each pass also shows that loading reads the
  // newest file rather than the cache.
  for (const Case& c : cases) {
    auto target = Target({1.f, 0.5f, 0.f, c.alphaRead / 255.f});
    ASSERT_TRUE(ctm->SaveCreatureTexture(target, 3));
    ASSERT_TRUE(fs::is_regular_file(File("0_3_creature.png")));
    const auto read = ctm->LoadCreatureTexture(3, -1);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Width(), 8);
    EXPECT_EQ(read->Height(), 6);
    // Alpha is compared as a whole number from 0 to 255, so the doubling can be checked exactly.
    // The red channel next to it must come through unchanged.
    EXPECT_EQ(Alpha255(read), c.alphaStored) << "read with alpha " << c.alphaRead;
    EXPECT_NEAR(read->GetPixel(2, 2).r, 1.f, 0.01f);
    EXPECT_EQ(read->GetWrapMode(), engine::WrapMode::Clamp);
  }

  // The cache keeps the portrait it read; a new capture reaches the other
  // screens after the next profile change, as the file of that profile.
  const auto cached = ctm->GetCreatureTexture(3);
  ASSERT_TRUE(ctm->SaveCreatureTexture(Target({0, 0, 1, 1}), 3));
  // The same pointer as before, although the file now holds a blue picture. Only the reset makes
  // the next call read it.
  EXPECT_EQ(ctm->GetCreatureTexture(3), cached);
  ctm->Reset();
  const auto fresh = ctm->GetCreatureTexture(3);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NEAR(fresh->GetPixel(2, 2).b, 1.f, 0.01f);
  EXPECT_NE(fresh, cached);
}

TEST_F(CreatureTextureManagerTest, MissingAndCorruptFilesReadAsNone) {
  NewProfile(1);
  EXPECT_EQ(ctm->GetCreatureTexture(5), nullptr);
  // Boxes run from 1 to 10, so 0, 11 and -3 try both ends of the range.
  EXPECT_EQ(ctm->GetCreatureTexture(0), nullptr);
  EXPECT_EQ(ctm->GetCreatureTexture(11), nullptr) << "outside the cache: none, no crash";
  EXPECT_EQ(ctm->GetCreatureTexture(-3), nullptr);

  // The text starts like a PNG but has no picture behind it. Box 5 was already asked for above,
  // and the log entry expected here shows that the earlier null was not cached: the file is looked
  // at again.
  std::ofstream(File("1_5_creature.png"), std::ios::binary) << "\x89PNG\r\n not really";
  EXPECT_EQ(ctm->GetCreatureTexture(5), nullptr);
  EXPECT_TRUE(Logged("1_5_creature.png is not a readable picture"));
  std::ofstream(File("1_6_creature.png"), std::ios::binary).flush();
  EXPECT_EQ(ctm->LoadCreatureTexture(6, -1), nullptr) << "an empty file";
}

TEST_F(CreatureTextureManagerTest, AFailedWriteIsLoggedAndKeepsTheOldPortrait) {
  FailingFiles files;
  // Shares the pool with the installed manager, so it takes its slot from the same profile, but
  // writes through the refusing service.
  CreatureTextureManager own(pool, &files);
  NewProfile(2);
  EXPECT_FALSE(own.SaveCreatureTexture(Target({1, 1, 1, 1}), 4));
  EXPECT_TRUE(Logged("could not write 2_4_creature.png; the previous picture is kept"));
  EXPECT_EQ(files.content, "old portrait");

  // No target, or no profile: nothing is written, and it says so.
  log.clear();
  // This goes to the installed manager with its working file service, so the refusal comes from
  // the missing target alone.
  EXPECT_FALSE(ctm->SaveCreatureTexture(nullptr, 4));
  EXPECT_TRUE(Logged("nothing to write to 2_4_creature.png"));
}

TEST_F(CreatureTextureManagerTest, AWriteReplacesALinkNotTheFileItPointsTo) {
  NewProfile(0);
  // Placed beside the data folder and named after it, so that tests running with different data
  // folders do not share the file.
  const fs::path outside = h.DataDir() / ".." / (h.DataDir().filename().string() + "_outside.txt");
  std::ofstream(outside) << "not a portrait";
  fs::create_symlink(outside, File("0_2_creature.png"));
  EXPECT_EQ(ctm->LoadCreatureTexture(2, -1), nullptr) << "a link is not followed on reading";
  ASSERT_TRUE(ctm->SaveCreatureTexture(Target({0, 1, 0, 1}), 2));
  std::ifstream in(outside);
  // Reads the whole file. Its text must be unchanged, because the save has to replace the link
  // itself and not write through it.
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "not a portrait");
  EXPECT_FALSE(fs::is_symlink(File("0_2_creature.png")));
  EXPECT_NE(ctm->LoadCreatureTexture(2, -1), nullptr);
  // Removed by hand because it lies outside the harness's data folder.
  fs::remove(outside);
}

TEST_F(CreatureTextureManagerTest, CompletenessAndDeletionCoverTheBoxesWithCreatures) {
  NewProfile(3);
  EXPECT_TRUE(ctm->AreImagesForCreaturesGenerated()) << "a new profile's stable: owned empty boxes need no file";
  CreatureManager* crm = CS::CRM();
  // A creature without a portrait makes the set incomplete, and saving one for box 1 completes it
  // again while the empty boxes still need none.
  ASSERT_TRUE(crm->AddCreature(CreatureManager::CreatureKey(1), "Stella"));
  EXPECT_FALSE(ctm->AreImagesForCreaturesGenerated());
  ASSERT_TRUE(ctm->SaveCreatureTexture(Target({1, 1, 1, 1}), 1));
  EXPECT_TRUE(ctm->AreImagesForCreaturesGenerated());

  // Same box but slot 4, so the deletion for slot 3 must go by the slot part of the name and not
  // by the box.
  std::ofstream(File("4_1_creature.png")) << "another profile's";
  ctm->DeleteImagesForSlot(3);
  EXPECT_FALSE(fs::exists(File("3_1_creature.png")));
  EXPECT_TRUE(fs::exists(File("4_1_creature.png"))) << "only that slot's files go";
}

TEST_F(CreatureTextureManagerTest, LeavingTheEditorCapturesTheCurrentBoxOnly) {
  NewProfile(0);
  CreatureManager* crm = CS::CRM();
  ASSERT_TRUE(crm->AddCreature(CreatureManager::CreatureKey(1), "Stella"));
  auto* capture = engine::GameObject::Create("Capture")->AddComponent<CreatureScreenshotEntity>();
  // The target is already filled with red, so the entity has a finished picture to save when the
  // signal arrives.
  capture->FullRT = Target({1, 0, 0, 1});

  // No current creature: box 0 has nobody to show, so nothing is written.
  CS::NSSvc()->Dispatch(AppearanceColorManager::SIG_EDITOR_LEAVE);
  EXPECT_FALSE(fs::exists(File("0_0_creature.png")));

  crm->SetCurrentCreature(CreatureManager::CreatureKey(1));
  CS::NSSvc()->Dispatch(AppearanceColorManager::SIG_EDITOR_LEAVE);
  EXPECT_TRUE(fs::is_regular_file(File("0_1_creature.png")));

  // The file from the previous step is removed first, otherwise its presence could not show
  // whether the disabled entity had written again.
  fs::remove(File("0_1_creature.png"));
  capture->GetGameObject()->SetActive(false);
  CS::NSSvc()->Dispatch(AppearanceColorManager::SIG_EDITOR_LEAVE);
  EXPECT_FALSE(fs::exists(File("0_1_creature.png"))) << "listens only while enabled";
}

}  // namespace
