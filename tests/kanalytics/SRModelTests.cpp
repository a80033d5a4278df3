/*
 * Reads rule books from JSON into the model, writes them back, and checks which inputs are
 * refused. The model is strict in most places: a criterion with a key it does not know, a null
 * where a value belongs, or a number outside the integer range fails the whole read. Failures come
 * back through an error argument whose domain tells text that is not JSON from JSON of the wrong
 * shape.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "KAnalytics/common/Modal/SRModel.h"

namespace kanalyticstest {
namespace {

using kanalytics::SRModel;

// The id is 2^32 + 1, which a 32-bit integer would cut down to 1. "extra" and "colour" are keys
// the model does not know, placed in an event and in a screen, where they are tolerated.
constexpr const char* kCriterion = R"({"criteriaid": 4294967297, "criterianame": "loyal",
  "eventconf": [{"events": [{"id": 7, "name": "open", "eventstatus": 1, "extra": true}], "hitcount": 3}],
  "screenconf": [{"hitcount": 2, "screens": [{"id": 1, "name": "Home", "colour": "red"}]}],
  "session": {"hitcount": 1, "sessionduration": {"min": 30, "max": 600}}})";

// Inserts the text as it stands, without parsing it, so a test can also put something in the list
// that is no criterion, such as 3.
std::string withCriteria(const std::string& criteria) { return R"({"criteria": [)" + criteria + "]}"; }

TEST(SRModelTest, ReadsTheRuleBookAndIgnoresUnknownKeysOfEventsAndScreensOnly) {
  std::optional<platform::Error> error;
  const auto model = kanalytics::SRModelFromData(withCriteria(kCriterion), error);
  ASSERT_TRUE(model) << error->description();
  ASSERT_EQ(model->criteria->size(), 1u);
  const auto& criterion = model->criteria->front();
  EXPECT_EQ(criterion.criteriaid, 4294967297LL);
  const auto& event = criterion.eventconf->front().events->front();
  EXPECT_EQ(event.identifier, 7);
  EXPECT_EQ(event.name, "open");
  // The key is absent from the input, so the field stays empty and reading still succeeds.
  EXPECT_FALSE(criterion.eventconf->front().group);
  EXPECT_EQ(criterion.screenconf->front().screens->front().name, "Home");
  EXPECT_EQ(criterion.session->sessionduration->min, 30);

  // Unknown keys are dropped on reading and not carried along: "extra" does not come back when the
  // event is written.
  EXPECT_EQ(event.JSONDictionary(), nlohmann::json::parse(R"({"id": 7, "name": "open", "eventstatus": 1})"));
  const auto written = kanalytics::SRModelToData(*model, error);
  ASSERT_TRUE(written) << error->description();
  const auto again = kanalytics::SRModelFromJSON(*written, error);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->JSONDictionary(), model->JSONDictionary());
}

TEST(SRModelTest, EmptyCriteriaListIsValid) {
  std::optional<platform::Error> error;
  const auto model = SRModel::fromJSON(R"({"criteria": []})", error);
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->criteria->empty());
}

struct Strictness {
  const char* name;
  std::string input;
  const char* domain;
};

// Runs one test for each refused input. The domain is compared for each of them, the code and the
// user info only for errors of the model itself.
class SRModelStrictnessTest : public ::testing::TestWithParam<Strictness> {};

TEST_P(SRModelStrictnessTest, FailsWithItsError) {
  std::optional<platform::Error> error;
  EXPECT_FALSE(kanalytics::SRModelFromData(GetParam().input, error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain, GetParam().domain);
  if (error->domain == SRModel::kErrorDomain) {
    EXPECT_EQ(error->code, -1);
    EXPECT_TRUE(error->userInfo.contains("exception"));
  }
}

// Each value breaks one rule. 1.3e26 is far beyond a 64-bit integer, whose largest value is about
// 9.2e18, so it must be refused and not wrapped or clamped. Only the last text is not JSON at all,
// hence its other domain. The names become part of the test names, so they have to be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    RuleBook, SRModelStrictnessTest,
    ::testing::Values(
        Strictness{"sixthKeyOfCriterion", withCriteria(R"({"criteriaid": 1, "weight": 2})"),
                   SRModel::kErrorDomain},
        Strictness{"nullHitcount", withCriteria(R"({"eventconf": [{"events": [], "hitcount": null}]})"),
                   SRModel::kErrorDomain},
        Strictness{"elementNotObject", withCriteria("3"), SRModel::kErrorDomain},
        Strictness{"objectForList", R"({"criteria": {"a": {}}})", SRModel::kErrorDomain},
        Strictness{"nullSession", withCriteria(R"({"session": null})"), SRModel::kErrorDomain},
        Strictness{"bareNumber", "42", SRModel::kErrorDomain},
        Strictness{"idBeyondTheIntegers", withCriteria(R"({"criteriaid": 1.3e26})"), SRModel::kErrorDomain},
        Strictness{"hitcountBelowTheIntegers",
                   withCriteria(R"({"eventconf": [{"events": [], "hitcount": -1.3e26}]})"),
                   SRModel::kErrorDomain},
        Strictness{"notJSON", "{criteria", SRModel::kReaderErrorDomain}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing session is accepted on reading, unlike an explicit null, which is refused above.
// Writing needs one, so a model that was read without trouble can still fail here.
TEST(SRModelTest, CriterionWithoutSessionReadsButCannotBeWritten) {
  std::optional<platform::Error> error;
  const auto model = SRModel::fromData(withCriteria(R"({"criteriaid": 2, "eventconf": [], "screenconf": []})"),
                                       error);
  ASSERT_TRUE(model);
  EXPECT_FALSE(model->criteria->front().session);
  EXPECT_FALSE(model->toData(error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain, SRModel::kErrorDomain);
  EXPECT_EQ(error->code, -1);
}

}  // namespace
}  // namespace kanalyticstest
