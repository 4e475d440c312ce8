/*
 * Tests small helpers: a list shuffle, a replacement in dotted paths, switches for buttons and
 * scene colliders, and a search for resources in sub-folders. The switching helpers turn off what
 * was on and return handles to just those objects, so that a caller can later undo exactly that.
 * The fixtures build a scene or a temporary asset folder under a headless engine, which makes the
 * order of their construction matter. The switching templates run both on small test components
 * and on the engine's own types, which are their defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/console.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/ui/button.h"
#include "framework/buttons_helper.h"
#include "framework/list_shuffle_extension.h"
#include "framework/path_helper.h"
#include "framework/resources_helper.h"
#include "framework/scene_collider_helper.h"
#include "support/headless_harness.h"

namespace {

// ---- Shuffle ----

TEST(ListShuffleTest, ShortListsDrawNothingAndStayUnchanged) {
  // Two generators with one seed stay in step only while they have drawn equally often. If Shuffle
  // drew a number for an empty or one-item list, the next values would differ.
  for (std::vector<int> list : {std::vector<int>{}, std::vector<int>{42}}) {
    engine::Random generator(3), reference(3);
    const auto before = list;
    ListShuffleExtension::Shuffle(list, generator);
    EXPECT_EQ(list, before);
    EXPECT_EQ(generator.Range(0, 1 << 30), reference.Range(0, 1 << 30)) << "a draw was made";
  }
}

// Every order of three items comes out about equally often: catches a draw
// range off by one (which yields only some orders, or favours some).
TEST(ListShuffleTest, AllOrdersAreEquallyLikely) {
  // The fixed seed makes the counts repeat from run to run. 60000 runs over 6 orders give about
  // 10000 each, and the tolerance is a tenth of that, 1000.
  engine::Random generator(2024);
  std::map<std::vector<char>, int> seen;
  constexpr int kRuns = 60000;
  for (int i = 0; i < kRuns; ++i) {
    std::vector<char> list{'a', 'b', 'c'};
    ListShuffleExtension::Shuffle(list, generator);
    ++seen[list];
  }
  // An order that never came up has no entry in the map, so the loop below would not notice it;
  // this check does.
  ASSERT_EQ(seen.size(), 6u);
  for (const auto& [order, count] : seen) EXPECT_NEAR(count, kRuns / 6, kRuns / 60) << std::string(order.begin(), order.end());
}

TEST(ListShuffleTest, SharedGeneratorRepeatsAfterSeeding) {
  std::vector<int> first(20), second(20);
  for (int i = 0; i < 20; ++i) first[i] = second[i] = i;
  // Seeding restarts the generator behind the one-argument Shuffle, so both lists get the same
  // draws. The sorted copy then shows that no item was lost or doubled, which two equal lists
  // alone would not.
  ListShuffleExtension::Seed(11);
  ListShuffleExtension::Shuffle(first);
  ListShuffleExtension::Seed(11);
  ListShuffleExtension::Shuffle(second);
  EXPECT_EQ(first, second);
  std::vector<int> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(sorted[i], i);
}

// ---- Dotted paths ----

TEST(PathHelperTest, ReplaceLastPathComponent) {
  struct Case {
    const char *path, *component, *expected;
  };
  // The text behind the last dot is replaced, even when it is empty: "a." becomes "a.d". Without a
  // dot the component is appended, so "abc" becomes "abc.d". An empty path or an empty component
  // gives an empty result.
  const Case cases[] = {
      {"a.b.c", "d", "a.b.d"}, {"abc", "d", "abc.d"}, {"", "d", ""},       {"a.b", "", ""},
      {"a.", "d", "a.d"},      {".a", "d", ".d"},     {"a..b", "c", "a..c"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PathHelper::ReplaceLastPathComponent(c.path, c.component), c.expected) << c.path << " / " << c.component;
}

// ---- Buttons and scene colliders ----

class TestButton : public engine::Behaviour {
 public:
  // This flag is separate from the enabled state of a Behaviour. The button helpers are templates
  // that use these methods by name, so a type needs no common button base.
  bool Interactable() const { return _interactable; }
  void SetInteractable(bool value) { _interactable = value; }

 private:
  bool _interactable = true;
};

class TestCollider : public engine::Behaviour {};

// An empty handle gives a placeholder instead of being dereferenced, so a gap in the list shows up
// in the comparison.
std::vector<std::string> Names(const std::vector<engine::Handle<TestButton>>& buttons) {
  std::vector<std::string> names;
  for (const auto& b : buttons) names.push_back(b ? b->GetGameObject()->Name() : "<none>");
  return names;
}

// Panel
//   Ok           (button)
//   Locked       (button, not interactable)
//   Hidden       (inactive)
//     Back       (button)
//   Label
class ButtonsHelperTest : public ::testing::Test {
 protected:
  ButtonsHelperTest() {
    AddButton("Ok", panel);
    AddButton("Locked", panel)->SetInteractable(false);
    // Back is itself active and interactable but lies under a parent that is switched off, so only
    // a search that includes inactive objects finds it.
    engine::GameObject* hidden = engine::GameObject::Create("Hidden", panel);
    AddButton("Back", hidden);
    hidden->SetActive(false);
    engine::GameObject::Create("Label", panel);
  }
  TestButton* AddButton(const std::string& name, engine::GameObject* parent) {
    return engine::GameObject::Create(name, parent)->AddComponent<TestButton>();
  }
  // The path must lead to a button, as neither lookup is checked for null. It may pass through
  // inactive objects, as Hidden/Back does.
  bool InteractableOf(const std::string& path) {
    return panel->FindChild(path)->GetComponent<TestButton>()->Interactable();
  }

  // Declared before panel, so the engine is up when panel's initialiser creates an object.
  test::HeadlessHarness harness;
  engine::GameObject* panel = engine::GameObject::Create("Panel");
};

using NameList = std::vector<std::string>;

TEST_F(ButtonsHelperTest, GetButtonsFilters) {
  struct Case {
    bool alsoInactive, onlyInteractable;
    NameList expected;
  };
  // The filters work independently: onlyInteractable drops Locked, alsoInactive adds Back. The
  // order is that of the tree, with Back last because Hidden comes after both buttons.
  const Case cases[] = {
      {false, false, {"Ok", "Locked"}},
      {false, true, {"Ok"}},
      {true, false, {"Ok", "Locked", "Back"}},
      {true, true, {"Ok", "Back"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Names(ButtonsHelper::GetButtons<TestButton>(panel, c.alsoInactive, c.onlyInteractable)), c.expected)
        << c.alsoInactive << c.onlyInteractable;
  EXPECT_TRUE(ButtonsHelper::GetButtons<TestButton>(nullptr, true, false).empty());
}

TEST_F(ButtonsHelperTest, DeactivatedButtonsAreRestoredExactly) {
  // The list holds only what this call switched off, inactive objects included. Locked was off
  // before and is not in it, so the restore cannot switch it on.
  const auto blocked = ButtonsHelper::GetInteractableButtonsAndDeactivateThem<TestButton>(panel);
  EXPECT_EQ(Names(blocked), (NameList{"Ok", "Back"}));
  EXPECT_FALSE(InteractableOf("Ok"));
  EXPECT_FALSE(InteractableOf("Hidden/Back"));

  ButtonsHelper::MakeButtonsInteractable(blocked);
  EXPECT_TRUE(InteractableOf("Ok"));
  EXPECT_TRUE(InteractableOf("Hidden/Back"));
  EXPECT_FALSE(InteractableOf("Locked")) << "a button that was off stays off";
}

TEST_F(ButtonsHelperTest, DestroyedButtonsAreSkipped) {
  const auto blocked = ButtonsHelper::GetInteractableButtonsAndDeactivateThem<TestButton>(panel);
  // After the step the handle kept in the list is empty. The restore has to pass over it and still
  // reach Back.
  engine::Destroy(panel->FindChild("Ok"));
  harness.Step();
  ButtonsHelper::MakeButtonsInteractable(blocked);
  EXPECT_TRUE(InteractableOf("Hidden/Back"));
}

TEST(ButtonsHelperDefaultTest, WorksOnTheEnginesButtons) {
  test::HeadlessHarness harness;
  engine::GameObject* panel = engine::GameObject::Create("Panel");
  auto* ok = engine::GameObject::Create("Ok", panel)->AddComponent<engine::Button>();
  auto* locked = engine::GameObject::Create("Locked", panel)->AddComponent<engine::Button>();
  locked->SetInteractable(false);
  // Without a template argument the helpers work on engine::Button.
  const auto blocked = ButtonsHelper::GetInteractableButtonsAndDeactivateThem(panel);
  ASSERT_EQ(blocked.size(), 1u);
  EXPECT_EQ(blocked[0].Get(), ok);
  EXPECT_FALSE(ok->Interactable());
  ButtonsHelper::MakeButtonsInteractable(blocked);
  EXPECT_TRUE(ok->Interactable());
  EXPECT_FALSE(locked->Interactable());
  EXPECT_EQ(ButtonsHelper::GetButtons(panel, false, false).size(), 2u);
}

class SceneColliderHelperTest : public ::testing::Test {
 protected:
  // Each "on" flag matters only if its component is added. The tag is what the helper looks for
  // when it gets no list.
  engine::GameObject* Target(const std::string& name, bool collider, bool colliderOn, bool button, bool buttonOn) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->SetTag(std::string(SceneColliderHelper::kSceneColliderTag));
    if (collider) o->AddComponent<TestCollider>()->SetEnabled(colliderOn);
    if (button) o->AddComponent<TestButton>()->SetEnabled(buttonOn);
    return o;
  }
  static std::vector<std::string> Names(const std::vector<engine::Handle<engine::GameObject>>& objects) {
    std::vector<std::string> names;
    for (const auto& o : objects) names.push_back(o ? o->Name() : "<none>");
    return names;
  }
  static bool AnyEnabled(engine::GameObject* o) {
    auto* c = o->GetComponent<TestCollider>();
    auto* b = o->GetComponent<TestButton>();
    return (c && c->Enabled()) || (b && b->Enabled());
  }

  test::HeadlessHarness harness;
};

TEST_F(SceneColliderHelperTest, EnabledTargetsFillTheAnswerFromTheFront) {
  //                                       collider  on     button  on
  std::vector<engine::GameObject*> objects{Target("Collider", true, true, false, false),
                                           Target("Button", false, false, true, true),
                                           Target("AllOff", true, false, true, false),
                                           nullptr,
                                           Target("ColliderOffButtonOn", true, false, true, true),
                                           Target("Nothing", false, false, false, false)};
  // The answer is as long as the input, 6 here. The three objects with something enabled move to
  // the front in input order, and AllOff, the null and Nothing leave empty handles at the end. One
  // enabled component of the two is enough to be listed.
  const auto answer = SceneColliderHelper::DeactivateSceneColliders<TestCollider, TestButton>(objects);
  EXPECT_EQ(Names(answer), (NameList{"Collider", "Button", "ColliderOffButtonOn", "<none>", "<none>", "<none>"}));
  for (auto* o : objects) {
    if (o != nullptr) {
      EXPECT_FALSE(AnyEnabled(o)) << o->Name();
    }
  }
}

TEST_F(SceneColliderHelperTest, WithoutAListWorksOnTheActiveTaggedObjects) {
  engine::GameObject* a = Target("A", true, true, false, false);
  engine::GameObject* inactive = Target("Inactive", true, true, false, false);
  inactive->SetActive(false);
  engine::GameObject* untagged = Target("Untagged", true, true, false, false);
  untagged->SetTag("Untagged");

  // Without a list the answer covers the active tagged objects, here just A. An inactive object,
  // or one with another tag, keeps its components as they were.
  const auto answer = SceneColliderHelper::DeactivateSceneColliders<TestCollider, TestButton>();
  EXPECT_EQ(Names(answer), (NameList{"A"}));
  EXPECT_FALSE(AnyEnabled(a));
  EXPECT_TRUE(AnyEnabled(inactive));
  EXPECT_TRUE(AnyEnabled(untagged));
}

TEST_F(SceneColliderHelperTest, DefaultsToTheEnginesColliderAndButton) {
  engine::GameObject* spot = Target("Spot", false, false, false, false);
  auto* collider = spot->AddComponent<engine::BoxCollider2D>();
  engine::GameObject* sign = Target("Sign", false, false, false, false);
  auto* button = sign->AddComponent<engine::Button>();
  // Checked first, because the null answer after the call proves something only if the collider
  // could be hit before.
  ASSERT_EQ(engine::Physics2D::OverlapPoint({0, 0}), collider);

  const auto answer = SceneColliderHelper::DeactivateSceneColliders();
  EXPECT_EQ(Names(answer), (NameList{"Spot", "Sign"}));
  EXPECT_FALSE(collider->Enabled());
  EXPECT_FALSE(button->Enabled());
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), nullptr) << "a tap no longer finds the spot";
}

// ---- Resources in sub-folders ----

class ResourcesHelperTest : public ::testing::Test {
 protected:
  ResourcesHelperTest() {
    Write("Prefabs/b/Thing.txt", "from b");
    Write("Prefabs/a/deep/Thing.txt", "from a/deep");
    Write("Prefabs/c/Other.txt", "other");
    Write("Prefabs/Thing.txt", "not in a sub-folder");
    // The harness gets the asset folder through the options when it is built. It is therefore held
    // by pointer and created last, after the files are written.
    options.assetsDir = assets.Path();
    harness = std::make_unique<test::HeadlessHarness>(options);
  }
  void Write(const std::string& relative, const std::string& text) {
    const auto file = assets.Path() / relative;
    // Opening a file for writing does not create missing folders. The temporary stream closes at
    // the end of its statement, so the text is written out before the harness starts.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  static std::optional<std::string> LoadText(const std::string& path) { return engine::Assets().LoadText(path); }

  test::TempDir assets;
  test::HeadlessHarness::Options options;
  std::unique_ptr<test::HeadlessHarness> harness;
};

TEST_F(ResourcesHelperTest, FirstSubFolderInSortedOrderWins) {
  // Sub-folders of every depth come as sorted relative paths. Thing is missing in "a" and found in
  // "a/deep", so the copy in "b" is not used although it was written first. The file directly in
  // Prefabs takes no part.
  EXPECT_EQ(ResourcesHelper::SubFolders("Prefabs"), (std::vector<std::string>{"a", "a/deep", "b", "c"}));
  EXPECT_EQ(ResourcesHelper::LoadInSubfolders("Prefabs", "Thing", LoadText), "from a/deep");
  EXPECT_EQ(ResourcesHelper::LoadInSubfolders("Prefabs", "Other", LoadText), "other");
  EXPECT_EQ(ResourcesHelper::LoadInSubfolders("Prefabs", "Missing", LoadText), std::nullopt);
  EXPECT_EQ(ResourcesHelper::LoadInSubfolders("NoSuchFolder", "Thing", LoadText), std::nullopt);
}

TEST_F(ResourcesHelperTest, UnsafeFoldersAreRefused) {
  for (const char* path : {"../Prefabs", "/Prefabs", "Prefabs\\a"}) {
    // Cleared on each pass so that an error from an earlier path cannot stand in for this one. A
    // parent step, a leading slash and a backslash each give an empty list and a console error.
    engine::Console::Clear();
    EXPECT_TRUE(ResourcesHelper::SubFolders(path).empty()) << path;
    EXPECT_TRUE(engine::Console::Contains(engine::ConsoleLevel::Error, "ResourcesHelper")) << path;
  }
}

}  // namespace
