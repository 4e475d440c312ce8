/*
 * Exercises text lookup in Loca in two parts, first on small tables the tests supply themselves,
 * then on the tables in the project's assets. The fixture fills the service locator and overrides
 * two resource paths; a test picks a language with SetLoca and compares what TR, TR_NDP and Has
 * return. Until SetLoca has run there is no table, and a further SetLoca replaces the whole table,
 * injected entries included. The second part sets no overrides and compares the keys and texts of
 * the languages with one another.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "framework/cs.h"
#include "framework/i_named_data_pool.h"
#include "framework/json_serializer_default_impl.h"
#include "framework/logger_default_impl.h"
#include "presentation/localisation/loca.h"
#include "support/headless_harness.h"

namespace {

// The texts are shaped for the cases below: a placeholder that occurs twice beside one that is
// never filled, a lone one whose value can bring in another, and five that are looked up in the
// data pool.
const std::string kTestTable = R"({
  "t:plain": "Hallo",
  "t:value": "%VALUE% von %VALUE% Punkten, %OTHER%",
  "t:chain": "[%A%]",
  "t:pool": "%COUNT% | %SPEED% | %NAME% | %MISSING% | %RECORD%"
})";

class LocaTest : public ::testing::Test {
 protected:
  // The members exist before this body runs, so Loca is created before the services are filled and
  // the tables overridden. A test has to call SetLoca to get a table.
  LocaTest() {
    CS::ResetForTests();
    CS::FillServices();  // the serializer and the named data pool
    engine::Assets().SetOverride("Localisation/de_DE", kTestTable);
    engine::Assets().SetOverride("Localisation/en_US", R"({"t:plain": "Hello"})");
  }
  ~LocaTest() override { CS::ResetForTests(); }

  test::HeadlessHarness h;
  Loca loca;
};

TEST_F(LocaTest, PlaceholdersAreReplacedEverywhereInTheMapsOrder) {
  loca.SetLoca("de_DE");
  struct Case {
    std::string key;
    LocaReplacement replacement;
    std::string expected;
  };
  // In the first chain case A turns "[%A%]" into "[x%Z%]", and Z, coming later, turns that into
  // "[xy]". With Z first there is nothing to replace yet, and the %Z% that A brings in afterwards
  // stays.
  const std::vector<Case> cases = {
      {"t:value", {{"VALUE", "12"}}, "12 von 12 Punkten, %OTHER%"},
      {"t:value", {}, "%VALUE% von %VALUE% Punkten, %OTHER%"},
      // "Z" sorts after "A": only insertion order puts the later entry first.
      {"t:chain", {{"A", "x%Z%"}, {"Z", "y"}}, "[xy]"},
      {"t:chain", {{"Z", "y"}, {"A", "x%Z%"}}, "[x%Z%]"},
      {"t:chain", {{"A", "%A%%A%"}}, "[%A%%A%]"},  // a value is not searched again
  };
  for (const auto& c : cases) {
    EXPECT_EQ(loca.TR(c.key, c.replacement), c.expected) << c.key;
  }
  EXPECT_EQ(loca.TR("t:value"), "%VALUE% von %VALUE% Punkten, %OTHER%");
}

TEST_F(LocaTest, KeysAreTrimmedForTranslationOnlyAndMissingOnesShowBetweenAsterisks) {
  EXPECT_EQ(loca.TR("t:plain"), "*t:plain*") << "no table before the first load";
  EXPECT_FALSE(loca.Has("t:plain"));
  loca.SetLoca("de_DE");

  EXPECT_EQ(loca.TR(" \tt:plain  "), "Hallo");
  EXPECT_TRUE(loca.Has("t:plain"));
  EXPECT_FALSE(loca.Has(" t:plain")) << "Has compares the key as given";
  EXPECT_FALSE(loca.Has("T:PLAIN"));
  // Trimming comes before the lookup, so the text for a missing key shows the key without its
  // spaces.
  EXPECT_EQ(loca.TR("  t:absent "), "*t:absent*");
  EXPECT_EQ(loca.TR(""), "");
  EXPECT_EQ(loca.TR_NDP("", {}), "");
  EXPECT_FALSE(loca.Has(""));
  EXPECT_EQ(loca.TR("lbl:popup:error:title"), "*lbl:popup:error:title*") << "no fallback to another language";
}

TEST_F(LocaTest, InjectedKeysLiveUntilTheNextLanguageLoad) {
  loca.SetLoca("de_DE");
  loca.Inject("char:player", "Mira");
  loca.Inject("t:plain", "Servus");
  loca.Inject("", "ignored");
  EXPECT_EQ(loca.TR("char:player"), "Mira");
  EXPECT_EQ(loca.TR("t:plain"), "Servus");
  EXPECT_FALSE(loca.Has(""));

  loca.SetLoca("en_US");
  EXPECT_EQ(loca.TR("char:player"), "*char:player*");
  EXPECT_EQ(loca.TR("t:plain"), "Hello");
}

TEST_F(LocaTest, UnreadableTableLeavesNoTable) {
  loca.SetLoca("de_DE");
  // The JSON breaks off after the colon, so the resource is found but cannot be parsed.
  engine::Assets().SetOverride("Localisation/fr_FR", R"({"t:plain": )");
  loca.SetLoca("fr_FR");
  EXPECT_EQ(loca.CurrentLanguage(), "fr_FR");
  EXPECT_FALSE(loca.currentLoca().has_value());
  EXPECT_EQ(loca.TR("t:plain"), "*t:plain*") << "not the previous language's text";
  // Without a loaded table there is nowhere to put the entry; injecting does not create a table.
  loca.Inject("k", "v");
  EXPECT_FALSE(loca.Has("k"));
}

TEST_F(LocaTest, PlaceholdersFromThePoolByValueType) {
  auto* pool = CS::NamedDataPoolSvc();
  ASSERT_NE(pool, nullptr);
  pool->Set<std::int32_t>(-7, "Test.Loca.Count");
  pool->Set<float>(2.5f, "Test.Loca.Speed");
  pool->Set<std::string>("Fips", "Test.Loca.Name");
  loca.SetLoca("de_DE");

  const std::vector<LocaEntry> entries = {{"COUNT", "Test.Loca.Count"},
                                          {"SPEED", "Test.Loca.Speed"},
                                          {"NAME", "Test.Loca.Name"},
                                          {"MISSING", "Test.Loca.Nothing"},
                                          {"RECORD", "Test.Loca"}};  // a container, no value
  // The integer keeps its sign, the float gets no trailing zeros and the string goes in as it is.
  // An entry whose path yields no value leaves its placeholder standing.
  EXPECT_EQ(loca.TR_NDP(" t:pool ", entries), "-7 | 2.5 | Fips | %MISSING% | %RECORD%");
  EXPECT_EQ(loca.TR_NDP("t:pool", {}), "%COUNT% | %SPEED% | %NAME% | %MISSING% | %RECORD%");
  EXPECT_EQ(loca.TR_NDP("t:gone", entries), "*t:gone*");
}

TEST_F(LocaTest, VoiceOverPathsFollowTheLanguage) {
  loca.SetLoca("en_US");
  EXPECT_EQ(loca.VoiceOverPath(), "Audio/VoiceOver/en");
  EXPECT_EQ(loca.GetLocalisedAudioFilePath("a:b:c"), "Audio/VoiceOver/en/a_b_c");
  loca.SetLoca("de_DE");
  EXPECT_EQ(loca.GetLocalisedAudioFilePath("lbl:popup:error:title"), "Audio/VoiceOver/de/lbl_popup_error_title");
}

TEST_F(LocaTest, StoredLanguageThatIsNotOneOfOursFallsBackToGerman) {
  // A table exists under this code, yet it must not be read: only our own
  // codes ever become part of a resource path.
  engine::Assets().SetOverride("Localisation/xx_XX", R"({"t:plain": "from an unknown table"})");
  auto& prefs = engine::StoredPreferences();
  for (const std::string stored : {"xx_XX", "../Data/x", "de_DE/../en_US", "DE_DE", "de", "en_US ", ""}) {
    SCOPED_TRACE(stored);
    // Each round starts from English, so the German result below must come from the fallback and
    // cannot be left over from the round before.
    loca.SetLoca("en_US");
    prefs.SetString(std::string(Loca::PREFERENCE_KEY), stored);
    loca.SetLoca(prefs.GetString(std::string(Loca::PREFERENCE_KEY)));
    EXPECT_EQ(loca.CurrentLanguage(), "de_DE");
    EXPECT_EQ(loca.TR("t:plain"), "Hallo");
    EXPECT_EQ(loca.VoiceOverPath(), "Audio/VoiceOver/de");
  }
  EXPECT_EQ(Loca::LanguageOrDefault("fr_FR"), "fr_FR");
  EXPECT_EQ(Loca::LanguageOrDefault("fr_fr"), "de_DE");
}

// ---- the game's own tables ----

// Every key found in some table but not in all of them (or with an empty
// text), as "key (missing in xx_XX)".
std::vector<std::string> TranslationGaps(const std::map<std::string, std::map<std::string, std::string>>& tables) {
  // The union of all keys is the yardstick: a key that a single table has is required in the
  // others too.
  std::set<std::string> keys;
  for (const auto& [language, table] : tables)
    for (const auto& [key, text] : table) keys.insert(key);
  std::vector<std::string> gaps;
  for (const auto& key : keys)
    for (const auto& [language, table] : tables) {
      auto it = table.find(key);
      if (it == table.end()) gaps.push_back(key + " (missing in " + language + ")");
      else if (it->second.empty()) gaps.push_back(key + " (empty in " + language + ")");
    }
  return gaps;
}

TEST(LocaTables, EveryKeyExistsInAllThreeLanguages) {
  test::HeadlessHarness h;  // the project's assets/
  LoggerDefaultImpl logger;
  JSONSerializerDefaultImpl json(&logger);
  std::map<std::string, std::map<std::string, std::string>> tables;
  for (std::string_view language : Loca::LANGUAGES) {
    const std::string path = std::string(Loca::TABLE_PATH) + std::string(language);
    auto text = engine::Assets().LoadText(path);
    ASSERT_TRUE(text.has_value()) << path;
    auto table = json.Deserialize<std::map<std::string, std::string>>(*text);
    ASSERT_TRUE(table.has_value()) << path << " is not a JSON object of strings";
    EXPECT_FALSE(table->empty()) << path;
    tables[std::string(language)] = std::move(*table);
  }
  for (const auto& gap : TranslationGaps(tables)) ADD_FAILURE() << gap;

  // The check itself must notice a gap, or a table-wide slip would pass.
  auto broken = tables;
  // The erased key is still in the other tables and so in the union, which makes French the
  // language that lacks it.
  broken["fr_FR"].erase(broken["fr_FR"].begin());
  EXPECT_FALSE(TranslationGaps(broken).empty());
}

TEST(LocaTables, EachLanguageLoadsItsOwnTable) {
  test::HeadlessHarness h;
  CS::ResetForTests();
  CS::FillServices();
  Loca loca;
  // Equal texts collapse in the set, so two codes reading the same file would leave fewer than
  // three entries.
  std::set<std::string> titles;
  for (std::string_view language : Loca::LANGUAGES) {
    loca.SetLoca(std::string(language));
    ASSERT_TRUE(loca.Has("lbl:popup:error:title")) << language;
    titles.insert(loca.TR("lbl:popup:error:title"));
  }
  EXPECT_EQ(titles.size(), 3u) << "three different texts: each code read its own file";
  CS::ResetForTests();
}

}  // namespace
