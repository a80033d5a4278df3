#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "search_client/Config/BundlePropertyList.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_ui/Config/SearchKitConfigUtil.h"
#include "search_ui/Config/SearchKitPropertyLists.h"
#include "search_ui/Config/SearchKitResultUIConfig.h"
#include "search_ui/Config/SearchKitURLConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Utils/HexColor.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

using platform::PropertyValue;
using platform::ui::Color;
using searchkit::SearchKitConfigUtil;
using searchkit::SearchKitPropertyLists;
using Services = searchclient::KSClientServiceNameConstants;

Color rgb(int r, int g, int b) { return Color::rgba(r / 255.0, g / 255.0, b / 255.0); }

TEST(HexColorTest, SixDigitsWithOptionalHashAndBlanks) {
  struct Case {
    std::string text;
    Color color;
  };
  const std::vector<Case> cases = {
      {"43CD87", rgb(67, 205, 135)},   {"#5da5f8", rgb(0x5D, 0xA5, 0xF8)}, {" #00ff00 ", rgb(0, 255, 0)},
      {"\n000000\t", rgb(0, 0, 0)},    {"fff", Color::gray()},             {"##00FF00", Color::gray()},
      {"", Color::gray()},             {"1234567", Color::gray()},
      // Line breaks and spaces beyond ASCII: no-break space, next line, line and paragraph separators.
      {"\u00A0ff8800\u0085", rgb(255, 136, 0)}, {"\u2028#43CD87\u2029", rgb(67, 205, 135)},
      {"\u3000\r\n5da5f8\v", rgb(0x5D, 0xA5, 0xF8)},
      // Scanning stops at the first character that is no digit, keeping the digits before it.
      {"12ZZ56", rgb(0, 0, 0x12)}, {"00FF0G", rgb(0, 0x0F, 0xF0)}, {"+0FF00", rgb(0, 0, 0)},
      {"0x12AB", rgb(0, 0, 0)},    {"ABCDE\u00C9", rgb(0x0A, 0xBC, 0xDE)},
      // Six characters as a person counts them: an accented letter is one, whatever its bytes.
      {"\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9", rgb(0, 0, 0)}, {"ABCDEF\u00E9", Color::gray()},
  };
  for (const auto& c : cases) EXPECT_EQ(searchkit::hexStringToUIColor(c.text), c.color) << "'" << c.text << "'";
}

TEST(SearchKitConfigUtilTest, HostKeysWinOverTheFrameworksAndAbsentKeysKeepDefaults) {
  const SearchKitPropertyLists lists({{"SearchServerHost", PropertyValue(std::string("host.example.test"))},
                                      {"TriboServerHost", PropertyValue(std::int64_t(5))}},
                                     {{"SearchServerHost", PropertyValue(std::string("kit.example.test"))},
                                      {"TriboServerHost", PropertyValue(std::string("tribo.example.test"))}});
  searchkit::SearchKitURLConfig hosts;
  SearchKitConfigUtil::populateURLConfigs(lists, hosts);
  EXPECT_EQ(hosts.searchServerHost, "host.example.test");
  EXPECT_EQ(hosts.triboServerHost, searchclient::KSAPIClient::TriboPhotoAPI::ApiHost)
      << "a number where a host belongs is ignored, and the host's list is still asked first";
  EXPECT_EQ(hosts.rollaServerHost, searchclient::KSAPIClient::RollaPhotoAPI::ApiHost);
  EXPECT_EQ(hosts.scriboServerHost, searchclient::KSAPIClient::ScriboResourceAPI::ApiHost);
}

void populateAll(const SearchKitPropertyLists& lists, searchkit::SearchKitResultUIConfig& config) {
  SearchKitConfigUtil::populateTriboUIProperties(lists, config);
  SearchKitConfigUtil::populateRollaUIProperties(lists, config);
  SearchKitConfigUtil::populateChatUIProperties(lists, config);
  SearchKitConfigUtil::populateSalixUIProperties(lists, config);
  SearchKitConfigUtil::populateHelpaUIProperties(lists, config);
  SearchKitConfigUtil::populateScriboUIProperties(lists, config);
  SearchKitConfigUtil::populateQuilloUIProperties(lists, config);
  SearchKitConfigUtil::populateStaffaUIProperties(lists, config);
  SearchKitConfigUtil::populateLorraUIProperties(lists, config);
}

TEST(SearchKitConfigUtilTest, WithoutKeysEveryServiceHasItsDefaults) {
  searchkit::SearchKitResultUIConfig config;
  populateAll(SearchKitPropertyLists({}, {}), config);
  struct Case {
    const char* service;
    std::vector<std::pair<std::string, float>> fields;  // the first is the title
  };
  const std::vector<Case> cases = {
      {Services::Jabbro, {{"chatTitle", 18}, {"msgTime", 16}, {"chatType", 16}}},
      {Services::Rolla, {{"contactName", 18}, {"contactEmail", 16}}},
      {Services::Tribo, {{"triboTitle", 18}, {"triboPostTime", 16}, {"triboPostAuthor", 16}}},
      {Services::Salix, {{"salixTitle", 18}, {"subtitleOne", 16}, {"iconText", 26}}},
      {Services::Documents, {{"docName", 18}, {"lmTime", 16}, {"docAuthor", 16}}},
      {Services::Helpa, {{"helpaTitle", 18}, {"subtitleOne", 16}, {"subtitleTwo", 16}, {"creationTime", 16}}},
      {Services::Quillo, {{"mailSubject", 18}, {"msgTime", 16}, {"sender", 16}, {"folderName", 16}}},
      {Services::Staffa, {{"empName", 18}, {"email", 16}, {"extnNumber", 16}}},
      {Services::Lorra, {{"wikiName", 18}, {"lastModTime", 16}, {"wikiAuthor", 16}}},
  };
  ASSERT_EQ(config.serviceNameVsResultUIConfig.size(), cases.size());
  for (const auto& c : cases) {
    const auto& service = config.serviceNameVsResultUIConfig.at(c.service);
    ASSERT_EQ(service->fieldVsUIConfig.size(), c.fields.size()) << c.service;
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
      const auto& field = service->fieldVsUIConfig.at(c.fields[i].first);
      EXPECT_EQ(field->fieldFontSize, c.fields[i].second) << c.service << " " << c.fields[i].first;
      EXPECT_EQ(field->fieldFontColor, i == 0 ? Color::black() : Color::darkGray()) << c.service;
    }
  }
}

TEST(SearchKitConfigUtilTest, KeysOverwriteColourAndSizeOfTheirFieldOnly) {
  const SearchKitPropertyLists lists({{"ChatTitleColor", PropertyValue(std::string(" #00ff00 "))},
                                      {"ChatTypeAuthorColor", PropertyValue(std::string("FF0000"))},
                                      {"ChatTypeFontSize", PropertyValue(13.5)}},
                                     {{"DocNameColor", PropertyValue(std::string("abc"))},
                                      {"SalixIconTextFontSize", PropertyValue(std::int64_t(20))},
                                      {"ChatTitleColor", PropertyValue(std::string("0000FF"))}});
  searchkit::SearchKitResultUIConfig config;
  populateAll(lists, config);
  const auto field = [&config](const char* service, const char* key) {
    return config.serviceNameVsResultUIConfig.at(service)->fieldVsUIConfig.at(key);
  };
  EXPECT_EQ(field(Services::Jabbro, "chatTitle")->fieldFontColor, rgb(0, 255, 0));
  EXPECT_EQ(field(Services::Jabbro, "chatType")->fieldFontColor, rgb(255, 0, 0));
  EXPECT_EQ(field(Services::Jabbro, "chatType")->fieldFontSize, 13.5f);
  EXPECT_EQ(field(Services::Jabbro, "msgTime")->fieldFontColor, Color::darkGray());
  EXPECT_EQ(field(Services::Documents, "docName")->fieldFontColor, Color::gray());
  EXPECT_EQ(field(Services::Salix, "iconText")->fieldFontSize, 20.0f);
}

class StartUpListsTest : public SearchKitFixture {
 protected:
  StartUpListsTest() : hostBundle(device.path() / "Host.app") {
    std::filesystem::create_directories(hostBundle);
    platform::Bundle::setMain(platform::Bundle(hostBundle));
  }
  ~StartUpListsTest() override { platform::Bundle::resetMain(); }

  void writeHostList(const std::string& name, const std::string& entries) {
    std::ofstream(hostBundle / name) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                     << entries << "</dict></plist>\n";
  }

  std::shared_ptr<searchkit::SearchKitConfig> start(const std::string& listName) {
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setPListFileNameForSearchKit(listName);
    searchkit::KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
    return config;
  }

  std::filesystem::path hostBundle;
};

TEST_F(StartUpListsTest, HostListIsReadAtOnceAndTheRestIsPublishedLater) {
  writeHostList("SearchKitCustomization.plist",
                "<key>StatusBarDismissButtonColor</key><string>#112233</string>"
                "<key>SearchServerHost</key><string>search.host.test</string>");
  const auto config = start("SearchKitCustomization.plist");
  EXPECT_EQ(config->snackBarActionButtonColor(), rgb(0x11, 0x22, 0x33));
  ASSERT_TRUE(pumpUntil([&config] { return config->searchKitURLConfig() && config->searchResultUIConfig(); }));
  EXPECT_EQ(config->searchKitURLConfig()->searchServerHost, "search.host.test");
  EXPECT_EQ(config->searchResultUIConfig()->serviceNameVsResultUIConfig.size(), 9u);
}

TEST_F(StartUpListsTest, BadHostListNameLeavesTheFrameworksList) {
  writeHostList("Search.Kit.plist", "<key>SearchServerHost</key><string>search.host.test</string>");
  const auto config = start("Search.Kit.plist");
  EXPECT_EQ(config->snackBarActionButtonColor(), rgb(67, 205, 135));
  ASSERT_TRUE(pumpUntil([&config] { return config->searchKitURLConfig() != nullptr; }));
  EXPECT_EQ(config->searchKitURLConfig()->searchServerHost, searchclient::APIRequestParamConstants::SearchAPI::ApiHost);
}

// Real requests take the client's host, the framework's loaders their own: both lists must agree.
TEST(ShippedListsTest, FrameworkAndClientListsNameTheSameSearchServer) {
  const auto kit = searchclient::BundlePropertyList::contentsOfFile("KeloSearchKitConfig.plist",
                                                                    searchkit::KeloSearchKit::frameworkBundle());
  const auto client = searchclient::BundlePropertyList::contentsOfFile(
      "KSClientKitConfig.plist", searchclient::KeloSearchClientKit::frameworkBundle());
  ASSERT_TRUE(kit.contains("SearchServerHost"));
  EXPECT_EQ(kit.at("SearchServerHost"), client.at("SearchServerHost"));
  ASSERT_TRUE(kit.contains("DefaultServiceOrder"));
  EXPECT_TRUE(kit.at("DefaultServiceOrder").arrayValue());
}

// The app's own list, as the tab shell hands its name to start-up.
TEST_F(StartUpListsTest, TheAppsCustomisationListGivesItsAccentToTheSnackbar) {
  platform::Bundle::setMain(platform::Bundle(KEYVANT_APP_RESOURCES_DIR));
  const auto config = start("SearchKitCustomization.plist");
  EXPECT_EQ(config->snackBarActionButtonColor(), rgb(0xEE, 0x4A, 0x72));
}

}  // namespace
}  // namespace searchkittest
