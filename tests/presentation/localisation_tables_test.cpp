#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "framework/cs.h"
#include "presentation/localisation/loca.h"
#include "support/headless_harness.h"

namespace {

// Every text the game shows exists in each of its languages: a key added to
// one table and forgotten in another shows as "*key*" to those players.
TEST(LocalisationTablesTest, EveryLanguageHasTheSameKeys) {
  CS::ResetForTests();
  {
    test::HeadlessHarness h;
    CS::FillServices();
    Loca loca;
    std::map<std::string, std::set<std::string>> keys;
    std::set<std::string> all;
    for (std::string_view language : Loca::LANGUAGES) {
      loca.SetLoca(std::string(language));
      ASSERT_TRUE(loca.currentLoca().has_value()) << language << " does not load";
      for (const auto& [key, text] : *loca.currentLoca()) {
        keys[std::string(language)].insert(key);
        all.insert(key);
        EXPECT_FALSE(text.empty()) << language << ": " << key << " is empty";
      }
    }
    for (const auto& [language, present] : keys)
      for (const std::string& key : all) EXPECT_TRUE(present.count(key)) << language << " lacks " << key;
  }
  CS::ResetForTests();
}

}  // namespace
