#include <gtest/gtest.h>

#include <filesystem>

#include "KAnalytics/Resources.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "KAnalytics/common/KAnalytics.h"
#include "platform/foundation/Bundle.h"
#include "tests/kanalytics/AnalyticsFixture.h"

TEST(Resources, ShipsTheInformationList) {
  EXPECT_TRUE(std::filesystem::is_regular_file(kanalytics::resourcesDirectory() / "Info.plist")) << kanalytics::resourcesDirectory();
}

namespace {

class KABundleTest : public kanalyticstest::AnalyticsFixture {};

TEST_F(KABundleTest, TextsComeFromTheChosenLanguageElseTheResourcesOwn) {
  auto& bundle = kanalytics::KABundle::getInstance();
  const char* key = "kanalytics.crash.alert.option3";
  EXPECT_EQ(kanalytics::KAnalytics::getLocalizableStringForKey(key), "Not now");
  kanalytics::KAnalytics::setDefaultLanguage("de");
  EXPECT_EQ(kanalytics::KAnalytics::getLocalizableStringForKey(key), "Nicht jetzt");
  EXPECT_EQ(bundle.getAnalyticLanguageBundle()->bundlePath().filename(), "de.lproj");
  kanalytics::KAnalytics::setDefaultLanguage("fr");  // no folder for it
  EXPECT_EQ(kanalytics::KAnalytics::getLocalizableStringForKey(key), "Not now");
  EXPECT_EQ(kanalytics::KAnalytics::getLocalizableStringForKey("no.such.key"), "no.such.key");
  EXPECT_EQ(bundle.getBugSquashLanguageBundle()->bundlePath().filename(), "KBugSquashResources.bundle");
}

TEST_F(KABundleTest, InsideAnExtensionTheMainBundleIsTheContainingApp) {
  EXPECT_EQ(kanalytics::KABundle::getMainBundle().bundlePath(), sdk.appBundle);
  const auto extension = sdk.appBundle / "PlugIns" / "Widget.appex";
  std::filesystem::create_directories(extension);
  platform::Bundle::setMain(platform::Bundle(extension));
  kanalytics::KAFileManager::sharedInstance().setIsAppExtension(true);
  EXPECT_EQ(kanalytics::KABundle::getMainBundle().bundlePath(), sdk.appBundle);
  EXPECT_EQ(kanalytics::KASystemInfo::getBundleID(), "com.kelo.inhouse.keyvant");
}

}  // namespace
