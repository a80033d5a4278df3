/*
 * Checks the texts and files the SDK ships and a few small helpers beside them. Language lookups
 * go from the chosen language's folder back to the resource bundle's own texts, for the analytics
 * tables and the feedback kit alike. The remaining tests cover JSON conversion, the search for
 * layout constraints, and which bundle counts as the main one inside an app extension. The bundle
 * tests run on the analytics fixture because they change process-wide settings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "KAnalytics/Resources.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAJSONString.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "KAnalytics/common/KAnalytics.h"
#include "KAnalytics/common/UIViewNSLayoutConstraintFilter.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/StringsTableCache.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"
#include "tests/kanalytics/AnalyticsFixture.h"

TEST(Resources, ShipsTheInformationList) {
  EXPECT_TRUE(std::filesystem::is_regular_file(kanalytics::resourcesDirectory() / "Info.plist")) << kanalytics::resourcesDirectory();
}

namespace {

class KABundleTest : public kanalyticstest::AnalyticsFixture {};

TEST_F(KABundleTest, TextsComeFromTheChosenLanguageElseTheResourcesOwn) {
  auto& bundle = kanalytics::KABundle::getInstance();
  const char* key = "kanalytics.crash.alert.option3";
  // No language has been chosen yet, so this is the text of the resources themselves.
  EXPECT_EQ(kanalytics::KAnalytics::getLocalizableStringForKey(key), "Not now");
  kanalytics::KAnalytics::setDefaultLanguage("de");
  EXPECT_EQ(kanalytics::KAnalytics::getLocalizableStringForKey(key), "Nicht jetzt");
  EXPECT_EQ(bundle.getAnalyticLanguageBundle()->bundlePath().filename(), "de.lproj");
  // Choosing a language without a folder must also drop the one chosen before: the answer is "Not
  // now" again, not the German text.
  kanalytics::KAnalytics::setDefaultLanguage("fr");  // no folder for it
  EXPECT_EQ(kanalytics::KAnalytics::getLocalizableStringForKey(key), "Not now");
  // An unknown key gives an empty text and not the key itself, so a caller cannot tell it from a
  // text that is empty.
  EXPECT_EQ(kanalytics::KAnalytics::getLocalizableStringForKey("no.such.key"), "");
  EXPECT_EQ(kanalytics::bugSquashText("no.such.key"), "");
}

// A text missing from one language shows as an empty label there.
TEST_F(KABundleTest, EveryLanguageHasATextForEveryKey) {
  const auto resources = kanalytics::KABundle::getAnalyticBundle()->bundlePath();
  for (const char* table : {"KAnalyticsLocalizable.strings", "KBugSquashKitLocalizable.strings"}) {
    // Collects the keys of one table in one language, leaving out those whose text is empty. An
    // entry without a translation therefore counts as missing.
    const auto keysOf = [&](const char* language) {
      std::set<std::string> keys;
      for (const auto& [key, text] : *platform::StringsTableCache::shared().table(resources / language / table)) {
        if (!text.empty()) keys.insert(key);
      }
      return keys;
    };
    const auto english = keysOf("en.lproj");
    // Without this check two empty tables would compare as equal and the test would pass on
    // nothing.
    EXPECT_FALSE(english.empty()) << table;
    // Comparing whole sets works both ways: a key that only the German table has fails as well.
    EXPECT_EQ(keysOf("de.lproj"), english) << table;
  }
}

TEST_F(KABundleTest, TheKitsTextsLieWithTheAnalyticsTextsInTheChosenLanguage) {
  auto& bundle = kanalytics::KABundle::getInstance();
  const char* key = "kanalytics.feedback.navbar.button.title.send";
  // With no language chosen, the kit's texts come from the resource bundle itself, not from a
  // language folder in it.
  EXPECT_EQ(bundle.getBugSquashLanguageBundle()->bundlePath().filename(), "KAnalyticsResources.bundle");
  EXPECT_EQ(kanalytics::bugSquashText(key), "Send");
  kanalytics::KAnalytics::setDefaultLanguage("de");
  // The full path is compared, not just the folder name, because the kit has to use the same
  // "de.lproj" as the analytics texts.
  EXPECT_EQ(bundle.getBugSquashLanguageBundle()->bundlePath(),
            bundle.getAnalyticBundle()->bundlePath() / "de.lproj");
  EXPECT_EQ(kanalytics::bugSquashText(key), "Senden");
  kanalytics::KAnalytics::setDefaultLanguage("fr");
  EXPECT_EQ(bundle.getBugSquashLanguageBundle()->bundlePath().filename(), "KAnalyticsResources.bundle");
  EXPECT_EQ(kanalytics::bugSquashText(key), "Send");
}

TEST_F(KABundleTest, TheSmallCategoriesEdgeCases) {
  using kanalytics::KAJSONString;
  using platform::PropertyValue;
  kanalytics::KAnalytics::setCurrentLocation("AT");
  EXPECT_EQ(kanalytics::KABundle::getInstance().location(), "AT");
  const auto holder = std::make_shared<platform::ui::View>(platform::ui::Rect{0, 0, 100, 100});
  const auto child = std::make_shared<platform::ui::View>(platform::ui::Rect{0, 0, 10, 10});
  holder->addSubview(child);
  // Fixes the child's width at 10: there is no second view, so the constant alone decides. The
  // constraint is about the child but is added to the holder, and the last two rows below depend
  // on that difference.
  const auto onHolder = std::make_shared<platform::ui::LayoutConstraint>(
      child, platform::ui::LayoutAttribute::width, platform::ui::LayoutRelation::equal, std::weak_ptr<platform::ui::View>(),
      platform::ui::LayoutAttribute::none, 1.0, 10.0);
  holder->addConstraint(onHolder);
  struct Case {
    const char* edge;
    bool holds;
  };
  // Each condition is worked out while the table is built, so the loop only reports. A value that
  // JSON cannot express, such as a date or raw data, empties the whole result, and the outer kind
  // decides between {} and []. Parsing has one answer for failure, an empty array, for broken text
  // as well as for 5000 nested brackets.
  const Case cases[] = {
      {"a dictionary holding a date gives {}",
       KAJSONString::ka_jsonStringWithPrettyPrint(PropertyValue::Dictionary{{"at", PropertyValue::Date{1}}}, true) == "{}"},
      {"an array holding data gives []",
       KAJSONString::ka_jsonStringWithPrettyPrint(PropertyValue::Array{platform::Data{1, 2}}, false) == "[]"},
      {"a dictionary gives its JSON, compact or indented",
       KAJSONString::ka_jsonStringWithPrettyPrint(PropertyValue::Dictionary{{"a", std::int64_t{1}}}, false) == R"({"a":1})" &&
           KAJSONString::ka_jsonStringWithPrettyPrint(PropertyValue::Dictionary{{"a", std::int64_t{1}}}, true) == "{\n  \"a\": 1\n}"},
      {"text that is not JSON gives an empty array", KAJSONString::ka_jsonify("{oops") == PropertyValue::Array{}},
      {"the JSON of two numbers gives that array",
       KAJSONString::ka_jsonify("[1, 2]") == PropertyValue::Array{std::int64_t{1}, std::int64_t{2}}},
      {"JSON nested beyond the bound gives an empty array",
       KAJSONString::ka_jsonify(std::string(5000, '[') + std::string(5000, ']')) == PropertyValue::Array{}},
      {"a view whose constraints lie on its superview has none of its own",
       !kanalytics::UIViewNSLayoutConstraintFilter::constraintForAttribute(*child, platform::ui::LayoutAttribute::width)},
      {"the superview finds the constraint it holds",
       kanalytics::UIViewNSLayoutConstraintFilter::constraintForAttribute(*holder, platform::ui::LayoutAttribute::width) ==
           onHolder},
  };
  // The streamed sentence tells which row failed, as the condition itself would print only as
  // false.
  for (const auto& row : cases) EXPECT_TRUE(row.holds) << row.edge;
}

TEST_F(KABundleTest, InsideAnExtensionTheMainBundleIsTheContainingApp) {
  EXPECT_EQ(kanalytics::KABundle::getMainBundle().bundlePath(), sdk.appBundle);
  // The extension lies two folders below the app, in PlugIns/Widget.appex. It gets a folder but no
  // Info.plist, so the identifier expected at the end can only come from the app around it.
  const auto extension = sdk.appBundle / "PlugIns" / "Widget.appex";
  std::filesystem::create_directories(extension);
  platform::Bundle::setMain(platform::Bundle(extension));
  // The main bundle now points at the extension. This flag tells the SDK so, and the main bundle
  // it reports must still be the app.
  kanalytics::KAFileManager::sharedInstance().setIsAppExtension(true);
  EXPECT_EQ(kanalytics::KABundle::getMainBundle().bundlePath(), sdk.appBundle);
  EXPECT_EQ(kanalytics::KASystemInfo::getBundleID(), "com.kelo.inhouse.keyvant");
}

}  // namespace
