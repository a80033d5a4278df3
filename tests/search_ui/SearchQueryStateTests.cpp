#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/AssetCatalog.h"
#include "platform/ui/Font.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Suggestions/SearchQueryDataUtil.h"
#include "search_ui/Suggestions/SuggestionFooterTableViewCell.h"
#include "search_ui/Suggestions/SuggestionSectionHeaderCellIOS11.h"
#include "search_ui/Views/KSLabel.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

using searchkit::SearchQueryDataUtil;
using searchkit::SearchQueryState;

TEST(SearchQueryStateTest, WritesAndReadsTheSavedSearchKeys) {
  SearchQueryState state("  weekly report ", 3003, "Mira Shah");
  state.addFilter("from", {true, "from", "mira@kelo.test", std::nullopt});
  state.addFilter("from", {true, "from", "ravi@kelo.test", std::string("inbox")});
  EXPECT_EQ(state.trimmedSearchQuery, "weekly report");
  ASSERT_EQ(state.filters.size(), 1U) << "a filter of the same name is replaced";
  const auto json = SearchQueryDataUtil::getSearchQueryStateAsJSON(state);
  EXPECT_NE(json.find("\"mentioned_kuid\":3003"), std::string::npos) << json;
  EXPECT_EQ(SearchQueryDataUtil::getSearchQueryStateFromJSON(json), state);
}

TEST(SearchQueryStateTest, ReadsWhatItCanAndRefusesWhatIsNoState) {
  EXPECT_FALSE(SearchQueryDataUtil::getSearchQueryStateFromJSON("not json"));
  EXPECT_FALSE(SearchQueryDataUtil::getSearchQueryStateFromJSON("[1]"));
  EXPECT_FALSE(SearchQueryDataUtil::getSearchQueryStateFromJSON(R"({"query":5})"));
  const auto odd = SearchQueryDataUtil::getSearchQueryStateFromJSON(
      R"({"query":"x","mentioned_kuid":"12a","filters":{"a":1,"b":{"isSelected":"yes","filterKey":"k"}}})");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->mentionKUID, -1) << "an id that is not a number mentions nobody";
  ASSERT_EQ(odd->filters.size(), 1U);
  EXPECT_FALSE(odd->filters.at("b").isSelected);
  EXPECT_EQ(odd->filters.at("b").filterKey, "k");
  const auto text = SearchQueryDataUtil::getSearchQueryStateFromJSON(R"({"query":"x","mentioned_kuid":"3003"})");
  ASSERT_TRUE(text);
  EXPECT_EQ(text->mentionKUID, 3003);
}

class CountingViewMore final : public searchkit::SuggestionViewMoreDelegate {
 public:
  void viewMoreTapped(searchkit::SuggestionFooterTableViewCell& header) override {
    ++taps;
    tapped = &header;
  }
  int taps = 0;
  const searchkit::SuggestionFooterTableViewCell* tapped = nullptr;
};

TEST(SuggestionFooterTest, AButtonTapAsksTheDelegateWhenThereIsOne) {
  auto footer = std::make_shared<searchkit::SuggestionFooterTableViewCell>();
  footer->awakeFromNib();
  footer->didPressViewMore();
  auto delegate = std::make_shared<CountingViewMore>();
  footer->delegate = delegate;
  footer->didPressViewMore();
  EXPECT_EQ(delegate->taps, 1);
  EXPECT_EQ(delegate->tapped, footer.get());
}

class SectionHeaderTest : public SearchKitFixture {};

TEST_F(SectionHeaderTest, TakesTheHostsMediumBoldFaceOneAndAHalfPointsLarger) {
  auto plain = std::make_shared<searchkit::SuggestionSectionHeaderCellIOS11>();
  const auto nibFont = plain->titleLabel->font();
  plain->awakeFromNib();
  drainMain();
  EXPECT_EQ(plain->titleLabel->font().fontName(), nibFont.fontName()) << "no configuration: the nib's font";

  platform::ui::AssetCatalog::shared().registerFont("NunitoSans-SemiBold");
  auto fonts = std::make_shared<searchkit::KSFontConfig>();
  fonts->mediumBoldFontName = "NunitoSans-SemiBold";
  auto config = std::make_shared<searchkit::SearchKitConfig>();
  config->setFontConfig(fonts);
  searchkit::KeloSearchKit::sharedInstance()->initialize(config, searchkit::SearchKitBuildType::unspecified);
  auto styled = std::make_shared<searchkit::SuggestionSectionHeaderCellIOS11>();
  styled->awakeFromNib();
  drainMain();
  EXPECT_EQ(styled->titleLabel->font().fontName(), "NunitoSans-SemiBold");
  EXPECT_EQ(styled->titleLabel->font().pointSize(), nibFont.pointSize() + 1.5);

  fonts->mediumBoldFontName = "NoSuchFace";
  auto unknown = std::make_shared<searchkit::SuggestionSectionHeaderCellIOS11>();
  unknown->awakeFromNib();
  drainMain();
  EXPECT_EQ(unknown->titleLabel->font().pointSize(), nibFont.pointSize()) << "an unknown face keeps the font";
}

}  // namespace
}  // namespace searchkittest
