/*
 * Covers the saved form of a search query and two table cells of the suggestion list. The query
 * tests build a state, turn it into JSON and read it back, then feed the reader malformed text to
 * see what it drops and what it refuses. The cell tests call awakeFromNib by hand, as no nib
 * loader does it here. Only the section header tests need the fixture, because those cells take
 * their font from the shared kit.
 */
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
  state.addFilter("from", searchkit::FilterData("from", "mira@kelo.test", true));
  // Filters are stored under the name given first, so this second "from" replaces mira's entry and
  // two filters remain. The name may differ from the filter's own key, as "in" and "folder" do
  // below.
  state.addFilter("from", searchkit::FilterData("from", "ravi@kelo.test", true));
  state.addFilter("in", searchkit::FilterData(
                            "folder", searchkit::FilterData::ExtraInfo{{"id", "7"}, {"name", "Inbox"}}));
  EXPECT_EQ(state.trimmedSearchQuery, "weekly report");
  ASSERT_EQ(state.filters.size(), 2U) << "a filter of the same name is replaced";
  EXPECT_EQ(state.filters.at("from").filterValue, "ravi@kelo.test");
  const auto json = SearchQueryDataUtil::getSearchQueryStateAsJSON(state);
  EXPECT_NE(json.find("\"mentioned_kuid\":3003"), std::string::npos) << json;
  // The round trip compares whole states, so a field lost in writing or reading shows up here.
  EXPECT_EQ(SearchQueryDataUtil::getSearchQueryStateFromJSON(json), state);
}

// A choice holds a value or extra texts, never both, and is unselected unless said.
TEST(SearchQueryStateTest, AFilterChoiceIsMadeWithAValueOrExtraTexts) {
  using searchkit::FilterData;
  const FilterData::ExtraInfo extra{{"id", "7"}};
  const FilterData valued("folder", "7");
  const FilterData extraOnly("folder", extra);
  EXPECT_EQ(valued, FilterData("folder", "7", false));
  EXPECT_EQ(extraOnly, FilterData("folder", extra, false));
  EXPECT_FALSE(valued.extraInfo);
  // Without a value the field is an empty string, while missing extra texts are an empty optional.
  EXPECT_EQ(extraOnly.filterValue, "");
  EXPECT_EQ(extraOnly.extraInfo, extra);
  EXPECT_TRUE(FilterData("folder", "7", true).isSelected);
  EXPECT_TRUE(FilterData("folder", extra, true).isSelected);
}

TEST(SearchQueryStateTest, ReadsWhatItCanAndRefusesWhatIsNoState) {
  // Three refusals: text that does not parse, JSON that is not an object, and a query that is not
  // a string.
  EXPECT_FALSE(SearchQueryDataUtil::getSearchQueryStateFromJSON("not json"));
  EXPECT_FALSE(SearchQueryDataUtil::getSearchQueryStateFromJSON("[1]"));
  EXPECT_FALSE(SearchQueryDataUtil::getSearchQueryStateFromJSON(R"({"query":5})"));
  // Past a valid query, bad parts are dropped one by one. Filter "a" is a number and disappears;
  // "b" stays, unselected because "yes" is no boolean, and loses only the numeric extra "n"; "c"
  // stays without extra texts.
  const auto odd = SearchQueryDataUtil::getSearchQueryStateFromJSON(
      R"({"query":"x","mentioned_kuid":"12a","filters":{"a":1,"b":{"isSelected":"yes","filterKey":"k",)"
      R"("extraInfo":{"id":"7","n":8}},"c":{"extraInfo":"inbox"}}})");
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->mentionKUID, -1) << "an id that is not a number mentions nobody";
  ASSERT_EQ(odd->filters.size(), 2U);
  EXPECT_FALSE(odd->filters.at("b").isSelected);
  EXPECT_EQ(odd->filters.at("b").filterKey, "k");
  EXPECT_EQ(odd->filters.at("b").extraInfo, (searchkit::FilterData::ExtraInfo{{"id", "7"}}));
  EXPECT_FALSE(odd->filters.at("c").extraInfo) << "extra texts come as an object";
  // An id written as a string is accepted when the whole of it is a number; "12a" above is not cut
  // down to 12.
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
  // Kept only to compare addresses; it does not keep the cell alive.
  const searchkit::SuggestionFooterTableViewCell* tapped = nullptr;
};

TEST(SuggestionFooterTest, AButtonTapAsksTheDelegateWhenThereIsOne) {
  auto footer = std::make_shared<searchkit::SuggestionFooterTableViewCell>();
  footer->awakeFromNib();
  // Pressed with no delegate set: this must do nothing, so the count below is 1 and not 2.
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
  // The font is noted before awakeFromNib, which is where the cell restyles its label. The queue
  // is drained before each check in case the change is made there.
  const auto nibFont = plain->titleLabel->font();
  plain->awakeFromNib();
  drainMain();
  EXPECT_EQ(plain->titleLabel->font().fontName(), nibFont.fontName()) << "no configuration: the nib's font";

  // The face must be registered, or the cell would treat it as unknown and keep the nib's font. A
  // nib size of 14 would become 15.5.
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

  // The kit still holds this same font object, so the new name reaches the next cell without
  // another start. When the face cannot be found, the extra 1.5 points are left out too.
  fonts->mediumBoldFontName = "NoSuchFace";
  auto unknown = std::make_shared<searchkit::SuggestionSectionHeaderCellIOS11>();
  unknown->awakeFromNib();
  drainMain();
  EXPECT_EQ(unknown->titleLabel->font().pointSize(), nibFont.pointSize()) << "an unknown face keeps the font";
}

}  // namespace
}  // namespace searchkittest
