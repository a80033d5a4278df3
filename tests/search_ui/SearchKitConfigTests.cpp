/*
 * Checks the defaults of a fresh search configuration and what becomes of a font configuration
 * handed in by the host. The font tests turn a five-name row into a KSFontConfig, pass it to
 * setFontConfig and read the names back as a row, so one comparison covers all five. No fixture is
 * needed, since each test builds its own configuration objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search_ui/Config/SearchKitURLConfig.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/SearchKitConfig.h"

namespace searchkittest {
namespace {

using searchkit::KSFontConfig;
using searchkit::SearchKitConfig;
using Name = std::optional<std::string>;

struct FontNames {
  // Rows are filled by position, so keep this order in step with namesOf: bold comes before
  // mediumBold, and thin is last.
  Name regular, light, bold, mediumBold, thin;
  bool operator==(const FontNames&) const = default;
};

FontNames namesOf(const KSFontConfig& config) {
  return {config.regularFontName, config.lightFontName, config.boldFontName, config.mediumBoldFontName,
          config.thinFontName};
}

std::shared_ptr<KSFontConfig> fontConfig(const FontNames& names) {
  auto config = std::make_shared<KSFontConfig>();
  config->regularFontName = names.regular;
  config->lightFontName = names.light;
  config->boldFontName = names.bold;
  config->mediumBoldFontName = names.mediumBold;
  config->thinFontName = names.thin;
  return config;
}

TEST(SearchKitConfigTest, StartsWithTheSystemFamilyAndTheKitsColours) {
  const SearchKitConfig config;
  EXPECT_EQ(namesOf(*config.getFontConfig()),
            (FontNames{"System-Regular", "System-Light", "System-Bold", "System-Medium", "System-Thin"}));
  EXPECT_EQ(config.getPListFileNameForSearchKit(), "Info.plist");
  // Colour parts run from 0 to 1. Dividing by 255.0 keeps the fraction; 0x5D / 255 in whole
  // numbers would be 0.
  EXPECT_EQ(config.getSearchKitThemeColor(), platform::ui::Color::rgba(0x5D / 255.0, 0xA5 / 255.0, 0xF8 / 255.0));
  EXPECT_EQ(config.snackBarActionButtonColor(), platform::ui::Color::rgba(67 / 255.0, 205 / 255.0, 135 / 255.0));
  EXPECT_FALSE(config.searchKitURLConfig());
  EXPECT_FALSE(config.searchResultUIConfig());
  EXPECT_FALSE(config.searchCalloutUIConfig());
}

TEST(SearchKitConfigTest, HostFontConfigIsCompletedInPlace) {
  struct Case {
    FontNames given;
    FontNames kept;
  };
  // A name the host gave is never overwritten; a gap takes the nearest weight given. In the last
  // row the missing light takes "T" rather than "R", and the missing bold takes "M". With only
  // bold and medium given, regular, light and thin all take "M".
  const std::vector<Case> cases = {
      {{"R", "L", "B", "M", "T"}, {"R", "L", "B", "M", "T"}},
      {{"R", {}, {}, {}, {}}, {"R", "R", "R", "R", "R"}},
      {{{}, "L", {}, {}, {}}, {"L", "L", "L", "L", "L"}},
      {{{}, {}, {}, {}, "T"}, {"T", "T", "T", "T", "T"}},
      {{{}, {}, "B", {}, {}}, {"B", "B", "B", "B", "B"}},
      {{{}, {}, "B", "M", {}}, {"M", "M", "B", "M", "M"}},
      {{"R", {}, {}, "M", "T"}, {"R", "T", "M", "M", "T"}},
  };
  for (const auto& c : cases) {
    SearchKitConfig config;
    const auto given = fontConfig(c.given);
    config.setFontConfig(given);
    EXPECT_EQ(config.getFontConfig(), given) << "the host's own object is kept";
    // Reads the host's own object, not the configuration's getter, to show that the gaps were
    // filled in that object.
    EXPECT_EQ(namesOf(*given), c.kept) << c.given.regular.value_or("-") << c.given.bold.value_or("-");
  }
}

// With all five names unset there is nothing to fill the gaps from, so the object is not taken
// over and the earlier one stays, compared here by pointer.
TEST(SearchKitConfigTest, FontConfigWithoutNamesChangesNothing) {
  SearchKitConfig config;
  const auto before = config.getFontConfig();
  config.setFontConfig(std::make_shared<KSFontConfig>());
  EXPECT_EQ(config.getFontConfig(), before);
}

TEST(SearchKitConfigTest, ServerHostsDefaultToTheClientsHosts) {
  const searchkit::SearchKitURLConfig hosts;
  EXPECT_EQ(hosts.searchServerHost, searchclient::APIRequestParamConstants::SearchAPI::ApiHost);
  EXPECT_EQ(hosts.rollaServerHost, searchclient::KSAPIClient::RollaPhotoAPI::ApiHost);
  EXPECT_EQ(hosts.scriboServerHost, searchclient::KSAPIClient::ScriboResourceAPI::ApiHost);
  EXPECT_EQ(hosts.triboServerHost, searchclient::KSAPIClient::TriboPhotoAPI::ApiHost);
}

}  // namespace
}  // namespace searchkittest
