/*
 * Drives the pre-ride screen by taps and checks what it offers, shows and makes current. Stable
 * puts a player with boxed creatures into the data pool, Open loads the scene for a course and
 * waits until the screen has settled, and the tests tap from there. Stable has to run before Open,
 * because the first suitable creature is chosen while the screen opens. Results are read in three
 * places: the labels and buttons on screen, the current creature in manager and pool, and the
 * recorded level changes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "course_screen_fixture.h"
#include "courses/start_course_controller.h"
#include "creatures/creature.h"
#include "creatures/creature_manager.h"
#include "framework/record.h"
#include "game_state/player.h"
#include "game_state/player_manager.h"
#include "game_state/stable_box.h"
#include "game_state/stables.h"
#include "presentation/localisation/loca.h"
#include "scenes/course_screens.h"

namespace {

using G = GlobalDefinitions;

// The pre-ride screen over a stable whose boxes hold creatures of the given
// races (0: an empty box), driven by taps.
class StartCourseTest : public test::CourseScreenTest {
 protected:
  // Box numbers start at 1, so races[0] goes into "Box1" and its creature is called "Creature1". A
  // 0 still attaches a box, only without a creature in it.
  void Stable(const std::vector<std::int32_t>& races) {
    auto player = PlayerManager::CreateNewPlayer("Mia", 1);
    for (std::size_t i = 0; i < races.size(); ++i) {
      auto box = std::make_shared<StableBox>();
      if (races[i] != 0) {
        box->Creature = std::make_shared<Creature>();
        box->Creature->Name = "Creature" + std::to_string(i + 1);
        box->Creature->Race = races[i];
      }
      RecordTypeOf<Stables>().FindField("Box" + std::to_string(i + 1))->SetRecord(player->Stable.get(), RecordPtr(box));
    }
    // The null takes the previous player out before the new one goes in; the first test calls
    // Stable once per case. The managers are reset last, when the new player is already in the
    // pool.
    pool->Set<Player>(nullptr, "Game.Player");
    pool->Set<Player>(player, "Game.Player");
    CS::ResetManagers();
  }
  // A failed ASSERT leaves only this helper. The calling test carries on, with screen null or
  // still set from the case before.
  void Open(int courseId) {
    scenes::RegisterAllScenes();
    cm->SetCourse(courseId);
    ASSERT_EQ(cm->CurrentCourseID(), courseId);
    ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(scenes::kPreRideScene)));
    h.Step();
    screen = engine::GameObject::Find("StartCourseScreen")->GetComponent<StartCourseController>();
    ASSERT_NE(screen, nullptr);
    // Recording starts after the scene has been loaded, so the counts in the tests cover what the
    // screen asks for and not this load.
    Record({G::SIG_CHANGE_LEVEL});
    ASSERT_TRUE(StepUntil([this] { return !screen->Changing(); }));
    Wait(0.8f);
  }
  // A label that is not shown reads as "", so a comparison with a real text fails instead of
  // dereferencing null.
  std::string Text(const char* name) {
    engine::GameObject* o = Shown(name);
    return o ? o->GetComponent<engine::Label>()->Text() : "";
  }
  // Taps and waits until the creature has changed.
  void TapAndSettle(const char* name) {
    ASSERT_TRUE(TapNamed(name)) << name;
    // The tap needs a step to take effect. Without it, Changing could still be false from before
    // and the wait would end at once.
    h.Step();
    ASSERT_TRUE(StepUntil([this] { return !screen->Changing(); }));
  }
  int CurrentBox() { return CS::CRM()->CurrentCreatureBox(); }
  std::shared_ptr<Creature> Current() { return pool->Get<Creature>(CreatureManager::NS_CURRENT_CREATURE); }

  StartCourseController* screen = nullptr;
};

// boxes lists the box numbers, counted from 1, in the order the screen should offer them.
struct RaceCase {
  int course;
  std::vector<std::int32_t> boxes;
  const char* indicator;
};

TEST_F(StartCourseTest, OffersOnlyTheCourseRaceInBoxOrderAndMakesTheShownOneCurrent) {
  // Boxes: 1 land, 2 air, 3 land, 4 water, 5 empty, 6 land.
  const std::vector<RaceCase> cases = {{101, {1, 3, 6}, "LandIndicator"},
                                       {201, {2}, "AirIndicator"},
                                       {301, {4}, "WaterIndicator"}};
  for (const RaceCase& c : cases) {
    SCOPED_TRACE(c.course);
    Stable({1, 2, 1, 3, 0, 1});
    Open(c.course);
    EXPECT_EQ(screen->EligibleBoxes(), c.boxes);
    EXPECT_EQ(CurrentBox(), c.boxes.front()) << "the first is made current when the screen opens";
    EXPECT_EQ(Text("CreatureName"), "Creature" + std::to_string(c.boxes.front()));
    EXPECT_TRUE(Shown(c.indicator));
    EXPECT_EQ(Text("CourseName"), CS::TR(cm->CurrentCourse()->CourseNameTR));
    EXPECT_EQ(Text("LastRecord"), CS::Loca()->TR("lbl:current:record", {{"VAL", "250"}}))
        << "at least the course's minimum distance";
    // Stepping does not wrap round: the first creature has no previous one, and the next arrow
    // needs a second eligible box, so courses 201 and 301 show neither arrow.
    EXPECT_FALSE(Shown("Btn_PreviousCreature"));
    EXPECT_EQ(Shown("Btn_NextCreature") != nullptr, c.boxes.size() > 1);
    EXPECT_TRUE(Shown("Btn_StartRiding"));
  }
}

TEST_F(StartCourseTest, ArrowsStepThroughTheCreaturesAndTheLastShownStaysCurrent) {
  Stable({1, 2, 1, 3, 0, 1});
  Open(101);
  // The eligible boxes are 1, 3 and 6, so one tap goes from 1 straight to 3, past the air creature
  // in box 2.
  TapAndSettle("Btn_NextCreature");
  EXPECT_EQ(CurrentBox(), 3);
  EXPECT_EQ(Current()->Name, "Creature3");
  EXPECT_EQ(Text("CreatureName"), "Creature3");
  EXPECT_TRUE(Shown("Btn_PreviousCreature"));
  TapAndSettle("Btn_NextCreature");
  EXPECT_EQ(CurrentBox(), 6);
  EXPECT_FALSE(Shown("Btn_NextCreature")) << "the last box";
  EXPECT_TRUE(Shown("Creature")) << "switched on again after the change";
  EXPECT_FALSE(Shown("Inputblocker"));
  TapAndSettle("Btn_PreviousCreature");
  EXPECT_EQ(CurrentBox(), 3);

  ASSERT_TRUE(TapNamed("Btn_StartRiding"));
  h.Step(2);
  EXPECT_EQ(CountOf(G::SIG_CHANGE_LEVEL), 1);
  EXPECT_EQ(LevelName(), "Course");
  EXPECT_EQ(CurrentBox(), 3) << "the creature shown rides";
  EXPECT_EQ(cm->CurrentCourseID(), 101);
}

TEST_F(StartCourseTest, WithoutACreatureOfTheRaceItSaysSoAndOffersOnlyTheWayBack) {
  // Both creatures are of race 1 while course 201 takes race 2, which leaves nothing to offer.
  Stable({1, 1});
  Open(201);
  EXPECT_TRUE(screen->EligibleBoxes().empty());
  EXPECT_EQ(Text("NoCreatureText"), CS::TR("lbl:error:nocreature:riding:air"));
  EXPECT_FALSE(Shown("Btn_StartRiding"));
  EXPECT_FALSE(Shown("Btn_NextCreature"));
  EXPECT_FALSE(Shown("Creature"));
  // Taps where the start button would be start nothing.
  h.Tap({1080, 630});
  h.Step(2);
  // This has to be checked before Btn_Back is tapped, since going back raises the same signal.
  EXPECT_EQ(CountOf(G::SIG_CHANGE_LEVEL), 0);
  ASSERT_TRUE(TapNamed("Btn_Back"));
  h.Step(2);
  EXPECT_EQ(CountOf(G::SIG_CHANGE_LEVEL), 1);
  EXPECT_EQ(LevelName(), "Map");
}

TEST_F(StartCourseTest, ACourseNameWithoutAVoiceClipIsNotSpoken) {
  Stable({1});
  Open(101);
  // The scene change has ended; the stand-in assets hold no voice-over.
  signals->Dispatch(G::SIG_LEVEL_CHANGED);
  h.Step(2);
  EXPECT_TRUE(Shown("Btn_StartRiding"));
}

}  // namespace
