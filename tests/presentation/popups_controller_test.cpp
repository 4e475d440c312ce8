/*
 * Takes popups from request to answer on the shared popup scene. A test writes parameters into the
 * string and int caches and dispatches an open signal; the controller takes them out, opens the
 * popup or queues the request, and passes through Opening, Open and Closing back to Idle as frames
 * are stepped. An answer, sent as a signal or by a button tap, pays the value pairs of the
 * request. Parameters must therefore come before the open signal, and an answer is accepted only
 * once the popup is Open. The signal button is tested apart, on a harness of its own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/core/input.h"
#include "engine/ui/input_field.h"
#include "framework/named_data_pool_int_helper.h"
#include "presentation/popups/popup_config_entry.h"
#include "presentation/popups/popup_entity.h"
#include "presentation/popup_scene_fixture.h"
#include "presentation/popups/signal_button_entity.h"
#include "presentation/stickers/sticker_entity.h"

namespace {

using G = GlobalDefinitions;
using test::PopupSceneTest;

class PopupsControllerTest : public PopupSceneTest {};

// The third request reuses the InfoPopup object of the first, so the test also shows that no
// earlier title survives in its labels.
TEST_F(PopupsControllerTest, OnePopupAtATimeAndQueuedRequestsOpenInArrivalOrderWithTheirOwnTexts) {
  int closed = 0;
  Listen(G::SIG_POPUP_CLOSED, [&] { ++closed; });

  // Three requests in one frame: the first opens, the others wait with their
  // parameters taken out of the cache.
  Request(G::SIG_OPEN_POPUP_INFO, {{G::SSCM_POPUP_TITLE, "First"}, {G::SSCM_POPUP_TEXT, "one"}});
  Request(G::SIG_OPEN_POPUP_YESNO, {{G::SSCM_POPUP_TITLE, "Second"}, {G::SSCM_POPUP_TEXT, "two"}});
  Request(G::SIG_OPEN_POPUP_INFO, {{G::SSCM_POPUP_TEXT, "three"}});

  // No frame has been stepped yet: opening and queueing happen within the dispatch itself.
  EXPECT_EQ(controller->OpenPopup(), controller->InfoPopup.Get());
  EXPECT_EQ(controller->GetState(), PopupsController::Opening);
  ASSERT_EQ(controller->QueuedPopups().size(), 2u);
  EXPECT_EQ(controller->QueuedPopups()[0]._Title, "Second");
  EXPECT_EQ(controller->QueuedPopups()[1]._Title, "") << "the third request wrote no title";
  EXPECT_EQ(TextOf(OpenEntity()->Title), "First");

  std::vector<std::string> shown;
  for (int popup = 0; popup < 3; ++popup) {
    ASSERT_TRUE(StepUntilOpen());
    shown.push_back(controller->OpenPopup()->Name() + ":" + TextOf(OpenEntity()->Title) + ":" +
                    TextOf(OpenEntity()->Description));
    // The state leaves Open at once, so StepUntilOpen in the next round waits for the next popup
    // and cannot return on this one.
    signals->Dispatch(G::SIG_CLOSE_POPUP);
    EXPECT_EQ(controller->GetState(), PopupsController::Closing);
    EXPECT_EQ(closed, popup) << "closed only once the exit animation is done";
  }
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_EQ(shown, (std::vector<std::string>{"InfoPopup:First:one", "YesNoPopup:Second:two", "InfoPopup::three"}));
  EXPECT_EQ(closed, 3);
  EXPECT_FALSE(controller->InfoPopup->ActiveSelf());
}

// A refusal leaves a message in the engine console, which is cleared before each attempt so that
// the message found belongs to that dispatch.
TEST_F(PopupsControllerTest, AnswersAreRefusedWhileNothingIsOpenAndWhileThePopupIsStillOpening) {
  engine::Console::Clear();
  signals->Dispatch(G::SIG_CLOSE_POPUP);
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Error, PopupsController::MSG_NOTHING_OPEN));

  Request(G::SIG_OPEN_POPUP_YESNO, {{G::SSCM_POPUP_TEXT, "?"}});
  engine::Button* yes = controller->YesNoPopup->FindChild("Window/Yes")->GetComponent<engine::Button>();
  EXPECT_FALSE(yes->Interactable()) << "buttons wait for the entry animation";
  engine::Console::Clear();
  signals->Dispatch(G::SIG_POPUP_CONFIRM_AND_CLOSE);
  // A popup that is still opening gets the same message as one that is closing.
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Error, PopupsController::MSG_ALREADY_CLOSING));
  EXPECT_EQ(controller->GetState(), PopupsController::Opening);

  ASSERT_TRUE(StepUntilOpen());
  EXPECT_TRUE(yes->Interactable());
  TapButton("Yes");
  EXPECT_EQ(controller->GetState(), PopupsController::Closing);
  EXPECT_FALSE(yes->Interactable());
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_TRUE(yes->Interactable()) << "ready for the next opening";
}

// Either answer pays the pairs: all adder pairs in text order, then all
// setter pairs, each write signalled; broken pairs are skipped.
TEST_F(PopupsControllerTest, EitherAnswerAppliesAdderPairsBeforeSetterPairs) {
  // Split at the colons, this gives six pairs and a key left over. Gems receives 5 and then 3,
  // since spaces and a plus sign are accepted. The checks below cover entries that must change
  // nothing: a value that is no number, a key that holds text, a number beyond 32 bits, and the
  // last key, which has no amount.
  const std::string adders = std::string(G::NS_GEMS) + ":5:" + std::string(G::NS_GEMS) +
                             ": +3 :" + "Game.Player.Nothing:7:" + std::string(G::NS_STAT_GEMS) +
                             ":x:" + "Game.Player.Name:4:" + std::string(G::NS_STAT_POINTS) +
                             ":99999999999:" + std::string(G::NS_PLAYER_LEVEL);
  const std::string setters = std::string(G::NS_GEMS) + ":100:" + std::string(G::NS_PLAYER_LEVEL) + ":-2";
  int gemsSignals = 0;
  Listen("data." + std::string(G::NS_GEMS), [&] { ++gemsSignals; });
  for (std::string_view answer : {G::SIG_CLOSE_POPUP, G::SIG_POPUP_CONFIRM_AND_CLOSE}) {
    SCOPED_TRACE(std::string(answer));
    // Both start values are set anew, because the first answer leaves gems at 100 and the level at
    // -2.
    NamedDataPoolIntHelper::Set(G::NS_GEMS, 1);
    NamedDataPoolIntHelper::Set(G::NS_PLAYER_LEVEL, 1);
    gemsSignals = 0;

    Request(G::SIG_OPEN_POPUP_YESNO,
            {{G::SSCM_POPUP_ADD_VALUE_PAIRS, adders}, {G::SSCM_POPUP_SET_VALUE_PAIRS, setters}});
    ASSERT_TRUE(StepUntilOpen());
    EXPECT_EQ(PoolInt(G::NS_GEMS), 1) << "nothing is paid before the answer";
    signals->Dispatch(answer);

    EXPECT_EQ(PoolInt(G::NS_GEMS), 100) << "1 + 5 + 3, then the setter decides (setters first would give 108)";
    EXPECT_GE(gemsSignals, 1);
    EXPECT_EQ(PoolInt(G::NS_PLAYER_LEVEL), -2);
    EXPECT_EQ(PoolInt(G::NS_STAT_GEMS), 0);
    EXPECT_EQ(PoolInt(G::NS_STAT_POINTS), 0) << "a number outside 32 bits is skipped";
    EXPECT_EQ(pool->Get<std::string>("Game.Player.Name"), "Mia");
    ASSERT_TRUE(StepUntilIdle());
  }
}

// The answer runs the controller's close, the popup's pairs and the
// requesters' handlers in the order they were attached; signals sent from a
// handler wait behind the answer, and a popup requested then is queued.
TEST_F(PopupsControllerTest, AnswerHandlersRunInAttachOrderAndNestedRequestsWaitBehindTheAnswer) {
  std::vector<std::string> order;
  int early = 0;
  int late = 0;
  const Callback earlyConfirm = Callback::Make(&early, 1, [&] {
    // A callback is named for removal by the target and id it was made with, so the function can
    // stay empty. Whichever answer comes first takes its counterpart away too.
    signals->UnregisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, Callback::Make(&early, 1, {}));
    signals->UnregisterCallback(G::SIG_CLOSE_POPUP, Callback::Make(&early, 2, {}));
    order.push_back("early: state " + std::to_string(controller->GetState()) + ", gems " +
                    std::to_string(PoolInt(G::NS_GEMS)));
    // The title goes into the cache at once, but the open signal waits, so the queue is still
    // empty on the next line.
    Request(G::SIG_OPEN_POPUP_INFO, {{G::SSCM_POPUP_TITLE, "Thanks"}});
    order.push_back("early: asked for another popup, " + std::to_string(controller->QueuedPopups().size()) + " queued");
  });
  const Callback earlyCancel = Callback::Make(&early, 2, [&] { order.push_back("early: cancel"); });
  const Callback lateConfirm =
      Callback::Make(&late, 1, [&] { order.push_back("late: gems " + std::to_string(PoolInt(G::NS_GEMS))); });
  Listen("data." + std::string(G::NS_GEMS),
         [&] { order.push_back("data: " + std::to_string(controller->QueuedPopups().size()) + " queued"); });

  // Registered before the request, so it runs ahead of the popup's pairs and sees 0 gems.
  // lateConfirm is registered after the request and sees the 5 already paid.
  signals->RegisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, earlyConfirm);
  signals->RegisterCallback(G::SIG_CLOSE_POPUP, earlyCancel);
  Request(G::SIG_OPEN_POPUP_YESNO, {{G::SSCM_POPUP_ADD_VALUE_PAIRS, std::string(G::NS_GEMS) + ":5"}});
  signals->RegisterCallback(G::SIG_POPUP_CONFIRM_AND_CLOSE, lateConfirm);
  ASSERT_TRUE(StepUntilOpen());
  TapButton("Yes");

  // The data signal comes last although the gems were written before lateConfirm ran. The nested
  // request was sent ahead of it, which is why it reports one queued popup. The cancel handler is
  // absent, because a confirm does not run it.
  EXPECT_EQ(order, (std::vector<std::string>{
                       "early: state 3, gems 0",
                       "early: asked for another popup, 0 queued",
                       "late: gems 5",
                       "data: 1 queued",
                   }));
  ASSERT_TRUE(StepUntilOpen());
  EXPECT_EQ(TextOf(OpenEntity()->Title), "Thanks");
}

// A queued entry changes the points only when it carries both pair texts and
// one of them names the points key.
TEST_F(PopupsControllerTest, PointsManipulationCheckNeedsBothPairTextsAndThePointsKey) {
  const std::string points = std::string(G::NS_POINTS) + ":-10";
  const std::string gems = std::string(G::NS_GEMS) + ":3";
  struct Case {
    std::string adders, setters;
    bool expected;
  };
  // Points in one text alone are not enough, and neither are gems in both. With both texts
  // present, it does not matter which of them names the points.
  const std::vector<Case> cases = {
      {"", "", false},     {points, "", false},  {"", points, false},
      {gems, gems, false}, {points, gems, true}, {gems, points, true},
  };
  EXPECT_FALSE(controller->DoesCacheContainPointsManipulation()) << "empty queue";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adders + " / " + c.setters);
    strings->AddSet(std::string(G::SSCM_POPUP_ADD_VALUE_PAIRS), c.adders);
    strings->AddSet(std::string(G::SSCM_POPUP_SET_VALUE_PAIRS), c.setters);
    // Queues an entry from the cached parameters without an open signal. No frame is stepped, so
    // the entry is still waiting when the check reads it.
    controller->OnCacheTaskFinished();
    EXPECT_EQ(controller->DoesCacheContainPointsManipulation(), c.expected);
    // Without a new queue, the entry of the fifth case would still be there and decide the sixth.
    controller->SetEnabled(false);  // enabling again starts a new queue
    controller->SetEnabled(true);
  }
}

// Fault: a second answer, or one refused during the entry animation, paid the
// pairs again.
TEST_F(PopupsControllerTest, ValuePairsArePaidOncePerOpeningOnTheAnswerThatClosesIt) {
  const std::string reward = std::string(G::NS_GEMS) + ":5";
  Request(G::SIG_OPEN_POPUP_INFO, {{G::SSCM_POPUP_ADD_VALUE_PAIRS, reward}});
  signals->Dispatch(G::SIG_CLOSE_POPUP);  // refused: still opening
  EXPECT_EQ(PoolInt(G::NS_GEMS), 0);

  // The refused close did not use the pairs up: the first accepted answer still pays them.
  ASSERT_TRUE(StepUntilOpen());
  signals->Dispatch(G::SIG_CLOSE_POPUP);
  EXPECT_EQ(PoolInt(G::NS_GEMS), 5);
  h.Step();
  signals->Dispatch(G::SIG_POPUP_CONFIRM_AND_CLOSE);  // refused: already closing
  EXPECT_EQ(PoolInt(G::NS_GEMS), 5);

  ASSERT_TRUE(StepUntilIdle());
  Request(G::SIG_OPEN_POPUP_INFO, {{G::SSCM_POPUP_ADD_VALUE_PAIRS, reward}});
  ASSERT_TRUE(StepUntilOpen());
  signals->Dispatch(G::SIG_POPUP_CONFIRM_AND_CLOSE);
  EXPECT_EQ(PoolInt(G::NS_GEMS), 10) << "the next opening pays its own pairs";
}

// Fault: the input limits stayed in the int cache, so the first popup to open
// took them and the text-input popup opened with 0 and 256.
TEST_F(PopupsControllerTest, AQueuedTextInputRequestKeepsItsOwnInputLimits) {
  Request(G::SIG_OPEN_POPUP_INFO, {{G::SSCM_POPUP_TEXT, "open"}});
  Request(G::SIG_OPEN_POPUP_INFO, {{G::SSCM_POPUP_TEXT, "waiting"}});
  // Written after both info requests and before the text-input request, so they belong to the
  // third one. The second info popup opens while that request waits and must still show the
  // defaults.
  ints->AddSet(std::string(G::SICM_POPUP_INPUT_MIN_LENGTH), 5);
  ints->AddSet(std::string(G::SICM_POPUP_INPUT_MAX_LENGTH), 8);
  Request(G::SIG_OPEN_POPUP_ENTERTEXT, {{G::SSCM_POPUP_TITLE, "Name?"}});

  for (int answered = 0; answered < 2; ++answered) {
    ASSERT_TRUE(StepUntilOpen());
    EXPECT_EQ(OpenEntity()->InputTextMinLength(), 0) << "an info popup finds no limits of its own";
    EXPECT_EQ(OpenEntity()->InputTextMaxLength(), 256);
    signals->Dispatch(G::SIG_CLOSE_POPUP);
  }
  ASSERT_TRUE(StepUntilOpen());
  EXPECT_EQ(controller->OpenPopup(), controller->InputTextPopup.Get());
  EXPECT_EQ(OpenEntity()->InputTextMinLength(), 5);
  EXPECT_EQ(OpenEntity()->InputTextMaxLength(), 8);
}

// Fault: a request for a kind without a popup object had no handling; its
// parameters stayed in the cache and showed up in the next popup.
TEST_F(PopupsControllerTest, ARequestForAKindWithoutPopupIsReportedAndLeavesNothingBehind) {
  controller->LevelUpPopup.Reset();
  engine::Console::Clear();
  // Four parameters are left for requests that cannot be shown: this limit, a title, a pair text
  // and, further down, a count. The Buy popup is then checked for each of them.
  ints->AddSet(std::string(G::SICM_POPUP_INPUT_MAX_LENGTH), 4);
  Request(G::SIG_OPEN_POPUP_LEVELUP,
          {{G::SSCM_POPUP_TITLE, "stale title"}, {G::SSCM_POPUP_ADD_VALUE_PAIRS, std::string(G::NS_GEMS) + ":20"}});
  EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Error, "Global.Popup.Open.LevelUp"));
  EXPECT_EQ(controller->GetState(), PopupsController::Idle);

  // A manager queueing one directly fares the same.
  strings->AddSet(std::string(G::SSCM_POPUP_COUNT), "stale count");
  controller->OnCacheLevelUp();
  EXPECT_TRUE(controller->QueuedPopups().empty());

  log.clear();
  // Gives only a text, so a title, count or pair text in this popup could only be left over from
  // the earlier requests.
  Request(G::SIG_OPEN_POPUP_BUY, {{G::SSCM_POPUP_TEXT, "Buy it?"}});
  ASSERT_TRUE(StepUntilOpen());
  EXPECT_EQ(TextOf(OpenEntity()->Title), "");
  EXPECT_EQ(TextOf(OpenEntity()->Count), "");
  EXPECT_EQ(OpenEntity()->AddValues(), "");
  EXPECT_EQ(OpenEntity()->InputTextMaxLength(), 256);
  signals->Dispatch(G::SIG_POPUP_CONFIRM_AND_CLOSE);
  EXPECT_EQ(PoolInt(G::NS_GEMS), 0);
}

// ---- the popup entity ----

class PopupEntityTest : public PopupSceneTest {
 protected:
  // Opens the text-input popup with these limits and waits until it takes typing.
  engine::InputField* OpenTextInput(std::int32_t min, std::int32_t max) {
    // The limits must be in the int cache before the open signal, because the request takes them
    // out when it arrives.
    ints->AddSet(std::string(G::SICM_POPUP_INPUT_MIN_LENGTH), min);
    ints->AddSet(std::string(G::SICM_POPUP_INPUT_MAX_LENGTH), max);
    Request(G::SIG_OPEN_POPUP_ENTERTEXT, {{G::SSCM_POPUP_TITLE, "Name"}});
    // EXPECT is needed here: a fatal ASSERT returns without a value and does not compile in a
    // function that returns one. The null check below keeps the focus test from dereferencing a
    // missing field.
    EXPECT_TRUE(StepUntilOpen());
    engine::InputField* field = OpenEntity()->InputText.Get();
    EXPECT_NE(field, nullptr);
    EXPECT_TRUE(field && field->IsFocused()) << "focused once the labels are back";
    return field;
  }
  void Type(std::string_view text) {
    // Fed text reaches the field in the next frame, so the step is part of typing. The field must
    // have the focus.
    h.Engine().GetInput().FeedText(text);
    h.Step();
  }
  std::string InputKey() { return strings->Get(std::string(G::SSCM_POPUP_INPUT_TEXT)).value_or("<none>"); }
  // Needs an open popup, since OpenEntity() is null without one.
  engine::GameObject* ErrorLine() { return OpenEntity()->ErrorEntity.Get(); }
};

TEST_F(PopupEntityTest, LabelsAreHiddenDuringExactlyTheFirstFrameAfterOpening) {
  Request(G::SIG_OPEN_POPUP_BUY, {{G::SSCM_POPUP_TEXT, "Buy?"}, {G::SSCM_POPUP_COUNT, "30"}});
  PopupEntity* entity = OpenEntity();
  std::vector<bool> shown;
  for (int frame = 0; frame < 3; ++frame) {
    h.Step();
    // A frame counts as shown only when both labels are active.
    shown.push_back(entity->Description->GetGameObject()->ActiveSelf() && entity->Count->GetGameObject()->ActiveSelf());
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, true, true}));
}

TEST_F(PopupEntityTest, MissingParametersGiveEmptyLabelsAndOpenLimits) {
  // Drops the messages of the setup, so what is found below was logged by this request.
  log.clear();
  Request(G::SIG_OPEN_POPUP_INFO);
  EXPECT_EQ(TextOf(OpenEntity()->Title), "");
  EXPECT_EQ(OpenEntity()->InputTextMinLength(), 0);
  EXPECT_EQ(OpenEntity()->InputTextMaxLength(), 256);
  EXPECT_FALSE(log.empty()) << "the caches report what they did not find";
}

TEST_F(PopupEntityTest, TypingPastTheLimitCutsTheTextBetweenCharactersAndShowsTheErrorForThreeSeconds) {
  engine::InputField* field = OpenTextInput(3, 12);
  EXPECT_EQ(field->Text(), "") << "every opening starts empty";
  Type("abcdefghijk");
  EXPECT_EQ(InputKey(), "abcdefghijk");
  EXPECT_FALSE(ErrorLine()->ActiveSelf());

  Type("\xF0\x9F\x98\x80");  // one character of two UTF-16 units: 13 units
  // 11 + 2 = 13 units exceed the limit of 12, and a cut at 12 would keep half of the pair. The cut
  // moves back to 11, so the text is as before, yet the error still appears.
  EXPECT_EQ(field->Text(), "abcdefghijk") << "the emoji does not fit whole";
  EXPECT_EQ(InputKey(), "abcdefghijk");
  EXPECT_TRUE(ErrorLine()->ActiveSelf());
  EXPECT_EQ(TextOf(OpenEntity()->ErrorText), CS::TR("lbl:error:input:too:long"));
  EXPECT_NEAR(OpenEntity()->ShowErrorSeconds(), 3.f, h.kFrameTime);

  // Again 11 + 2 = 13, but these are two separate characters, so the l fits and only the m is cut.
  Type("lm");
  EXPECT_EQ(field->Text(), "abcdefghijkl");
  EXPECT_EQ(InputKey(), "abcdefghijkl");
  Type("m");
  EXPECT_EQ(InputKey(), "abcdefghijkl");
  EXPECT_TRUE(ErrorLine()->ActiveSelf());
  // 2.9 s and the few frames since the error stay below three seconds; the 0.2 s after that pass
  // the mark.
  h.Step(1, 2.9f);
  EXPECT_TRUE(ErrorLine()->ActiveSelf());
  h.Step(1, 0.2f);
  EXPECT_FALSE(ErrorLine()->ActiveSelf());
}

TEST_F(PopupEntityTest, ConfirmingChecksTheMinimumLengthBeforeAnswering) {
  int confirmed = 0;
  Listen(G::SIG_POPUP_CONFIRM_AND_CLOSE, [&] { ++confirmed; });
  OpenTextInput(3, 12);
  Type("ab");
  // Two characters are below the minimum of 3, so the button sends no confirm signal and the popup
  // stays open.
  TapButton("Ok");
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(TextOf(OpenEntity()->ErrorText), CS::TR("lbl:error:empty:input"));
  EXPECT_EQ(controller->GetState(), PopupsController::Open);

  TapObject("Window/InputText");  // the press on the button ended the edit
  // The text is now abc, exactly the minimum of three characters, which is enough.
  Type("c");
  EXPECT_FALSE(ErrorLine()->ActiveSelf()) << "an edit within the limits hides the error";
  TapButton("Ok");
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(controller->GetState(), PopupsController::Closing);
  // Remove returns the text and takes it out of the cache; closing the popup has not cleared it.
  EXPECT_EQ(strings->Remove(std::string(G::SSCM_POPUP_INPUT_TEXT)), "abc") << "left for the requester";
}

TEST_F(PopupEntityTest, AStickerIsShownAnewAtEveryOpeningAndGoneAfterClosing) {
  // A handle turns false once its object is destroyed, which a raw pointer could not tell.
  std::vector<engine::Handle<engine::GameObject>> shown;
  for (int opening = 0; opening < 2; ++opening) {
    Request(G::SIG_OPEN_POPUP_STICKER_FOUND, {{G::SSCM_POPUP_STICKER_ID, "35"}});
    ASSERT_TRUE(StepUntilOpen());
    engine::GameObject* sticker = OpenEntity()->StickerObject();
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(sticker->Name(), "Sticker035");
    // The sticker becomes a sibling of the container, not its child, and takes over its position
    // and size.
    EXPECT_EQ(sticker->Parent(), OpenEntity()->StickerContainer->Parent());
    const auto* spot = OpenEntity()->StickerContainer->GetComponent<engine::RectTransform>();
    const auto* rect = sticker->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->AnchoredPosition(), spot->AnchoredPosition());
    EXPECT_EQ(rect->Size(), spot->Size()) << "sized to the spot's preferred size";
    EXPECT_FALSE(sticker->GetComponent<engine::Button>()->Enabled()) << "not pressable in a popup";
    EXPECT_NE(sticker->GetComponent<StickerEntity>()->StickerContainer->OverrideSprite(), nullptr)
        << "shown although sticker 35 is locked";
    shown.emplace_back(sticker);
    signals->Dispatch(G::SIG_CLOSE_POPUP);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_FALSE(shown.back()) << "destroyed with the closing";
  }
  EXPECT_FALSE(shown[0].SameTarget(shown[1]));

  // An id without a template shows nothing, without a message.
  engine::Console::Clear();
  Request(G::SIG_OPEN_POPUP_STICKER_FOUND, {{G::SSCM_POPUP_STICKER_ID, "93"}});
  EXPECT_EQ(OpenEntity()->StickerObject(), nullptr);
  EXPECT_TRUE(engine::Console::Entries().empty());
}

// ---- signal buttons ----

TEST(SignalButtonEntityTest, PressesWithin075SecondsOfUnscaledTimeAfterTheLastDispatchAreIgnored) {
  test::HeadlessHarness h;
  CS::ResetForTests();
  scenes::InstallGame();
  CS::FillServices();
  CS::NSSvc()->RegisterNamespace("test.pressed");
  int dispatched = 0;
  CS::NSSvc()->RegisterCallback("test.pressed", Callback::Make(&dispatched, 1, [&] { ++dispatched; }));
  auto* button = engine::GameObject::Create("Button")->AddComponent<SignalButtonEntity>();
  button->SignalNS = "test.pressed";
  engine::Time::SetTimeScale(0.f);  // paused game time changes nothing

  struct Press {
    float advance;  // unscaled seconds stepped before the press
    bool dispatches;
  };
  // Unscaled time at the presses: 0.5, 0.75, 1.0, 1.5, 1.75, 1.76.
  const std::vector<Press> presses = {
      {0.5f, false}, {0.25f, false}, {0.25f, true}, {0.5f, false}, {0.25f, false}, {0.01f, true},
  };
  int expected = 0;
  for (const Press& press : presses) {
    h.Step(1, press.advance);
    button->OnInteract();
    expected += press.dispatches ? 1 : 0;
    EXPECT_EQ(dispatched, expected) << "at " << engine::Time::UnscaledTime();
  }
  // Drops the callback before the local counter it refers to goes out of scope.
  CS::ResetForTests();
}

}  // namespace
