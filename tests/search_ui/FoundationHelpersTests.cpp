/*
 * Checks small helpers: scaling a font to the preferred text size, the text a layout constraint
 * describes itself with, merging one map into another, and the key lists that order each service's
 * filter modules. The first two are table tests that change state shared by the whole process, so
 * their fixture resets the environment after each case. The merge and order tests need no fixture
 * and compare plain values.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Font.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TextSize.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Utils/DictionaryMerge.h"
#include "search_ui/Utils/FontMetrics.h"
#include "search_ui/Utils/LayoutConstraintDescription.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;

class FoundationHelpersTest : public SearchKitFixture {
 protected:
  // The device and the text scale belong to the process, not to a test. Resetting in the
  // destructor also covers a test that a fatal assertion ended early, and it runs before the base
  // fixture's own destructor.
  ~FoundationHelpersTest() override { ui::Environment::reset(); }
};

struct ScaledFontCase {
  // Becomes the end of the test's name, so it must be unique in its table and made of letters and
  // digits.
  const char* name;
  const char* systemVersion;
  double textScale;
  double pointSize;
  double scaled;
};

// WithParamInterface adds only the parameter, as the fixture already brings the GoogleTest base
// class.
class FontMetricsTable : public FoundationHelpersTest, public ::testing::WithParamInterface<ScaledFontCase> {};

TEST_P(FontMetricsTable, FollowsThePreferredTextSizeAndKeepsTheDefault) {
  // This is a copy: the new version counts only once setDevice hands it back, and the device's
  // other fields stay as they were.
  auto device = ui::Application::shared().device();
  device.systemVersion = GetParam().systemVersion;
  ui::Application::shared().setDevice(device);
  ui::TextSize::setScale(GetParam().textScale);
  const auto font = searchkit::FontMetrics::scaledFont(ui::Font::systemFont(GetParam().pointSize));
  EXPECT_DOUBLE_EQ(font.pointSize(), GetParam().scaled);
  // Scaling may change the size but not the typeface.
  EXPECT_EQ(font.fontName(), ui::Font::systemFont(GetParam().pointSize).fontName());
}

// Each expected size is the point size times the scale, on either system version: 12 at 1.5 gives
// 18 on "17.0" and on "10.3", and a scale of 1 leaves 12 and 15 alone.
INSTANTIATE_TEST_SUITE_P(FoundationHelpers, FontMetricsTable,
                         ::testing::Values(ScaledFontCase{"DefaultSize", "17.0", 1, 12, 12},
                                           ScaledFontCase{"LargerText", "17.0", 1.5, 12, 18},
                                           ScaledFontCase{"BeforeElevenByTheBodyRatio", "10.3", 1.5, 12, 18},
                                           ScaledFontCase{"BeforeElevenAtTheDefault", "10.3", 1, 15, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DescriptionCase {
  const char* name;
  std::string identifier;
  double constant;
  std::string description;
};

class ConstraintDescriptionTable : public FoundationHelpersTest,
                                   public ::testing::WithParamInterface<DescriptionCase> {};

TEST_P(ConstraintDescriptionTable, StartUpMakesEveryConstraintDescribeItsIdAndConstant) {
  // Neither side has an item, since the expected text depends on the identifier and the constant
  // alone.
  ui::LayoutConstraint constraint({}, ui::LayoutAttribute::top, ui::LayoutRelation::equal, {},
                                  ui::LayoutAttribute::top, 1, GetParam().constant);
  constraint.setIdentifier(GetParam().identifier);
  // Read before start-up to show that start-up makes the difference. The same constraint is read
  // again afterwards, so the change must reach constraints that already exist.
  EXPECT_NE(constraint.description(), GetParam().description) << "the platform's own until start-up";
  startKit(searchkit::SearchKitBuildType::unspecified);
  EXPECT_EQ(constraint.description(), GetParam().description);
}

// Whole numbers keep one decimal (8 becomes "8.0"), very small ones use an exponent ("1e-07"), and
// an empty identifier leaves its place blank.
INSTANTIATE_TEST_SUITE_P(
    FoundationHelpers, ConstraintDescriptionTable,
    ::testing::Values(DescriptionCase{"WholeNumber", "top", 8, "Constraint id: top, Constant value: 8.0"},
                      DescriptionCase{"NoIdentifier", "", 0.5, "Constraint id: , Constant value: 0.5"},
                      DescriptionCase{"Negative", "gap", -16, "Constraint id: gap, Constant value: -16.0"},
                      DescriptionCase{"Tiny", "hair", 1e-7, "Constraint id: hair, Constant value: 1e-07"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DictionaryMergeTest, ReplacesAndAddsAndKeepsTheRest) {
  // "mail" is in both maps and takes the incoming 20, "chat" is only stored and stays, "desk" is
  // only incoming and is added.
  std::map<std::string, int> stored = {{"chat", 1}, {"mail", 2}};
  searchkit::merge(stored, std::map<std::string, int>{{"mail", 20}, {"desk", 3}});
  EXPECT_EQ(stored, (std::map<std::string, int>{{"chat", 1}, {"desk", 3}, {"mail", 20}}));
}

// The length is deduced, so orders of different sizes all become one comparable, printable type.
template <std::size_t N>
std::vector<std::string> keys(const std::array<std::string_view, N>& order) {
  return {order.begin(), order.end()};
}

TEST(FilterModuleOrderTest, ServicesListTheirModulesWithTheSharedDateAndSortKeys) {
  using Filter = searchkit::I18NKeys::FilterVC;
  // The vectors compare position by position, so a swapped pair of modules fails as surely as a
  // missing one.
  EXPECT_EQ(keys(Filter::Jabbro::moduleOrder),
            (std::vector<std::string>{"searchsdk_filter_jabbro_moduleId", "searchsdk_filter_daterange",
                                      "searchsdk_filter_sort"}));
  EXPECT_EQ(keys(Filter::Quillo::moduleOrder)[3], "searchsdk_filter_daterange");
  EXPECT_EQ(Filter::Quillo::moduleOrder.size(), 8U);
  EXPECT_EQ(keys(Filter::Vaulto::TeamEdition_ModuleOrder),
            (std::vector<std::string>{"searchsdk_filter_vaulto_teams", "searchsdk_filter_vaulto_teamFolderLocations",
                                      "searchsdk_filter_vaulto_filetype", "searchsdk_filter_daterange"}));
  // The two Vaulto editions differ in their second key: "teamfolders" here, "teamFolderLocations"
  // in the team edition.
  EXPECT_EQ(keys(Filter::Vaulto::EnterPriseEdition_ModuleOrder)[1], "searchsdk_filter_vaulto_teamfolders");
  EXPECT_EQ(keys(Filter::HelpPages::moduleOrder), std::vector<std::string>{"searchsdk_filter_helpPage_cI"});
  EXPECT_EQ(Filter::Lorra::Modules::sort, "searchsdk_filter_sort");
}

}  // namespace
}  // namespace searchkittest
