/*
 * Feeds sign-in links and QR texts to SignInText::parse and compares the code, url and kuid it
 * reads with a table. The text is split at each ampersand, and fewer than two parts are refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/SignInText.h"

namespace approvaltest {
namespace {

using keyvant::SignInText;

// A sign-in link or QR text, and the request read from it.
struct SignInTextCase {
  const char* name;
  std::string text;
  // True does not promise any field: two empty parts are accepted with all three unset.
  bool parsed;
  std::optional<std::string> code = std::nullopt;
  std::optional<std::string> url = std::nullopt;
  std::optional<std::string> kuid = std::nullopt;
};

class SignInTextTest : public ::testing::TestWithParam<SignInTextCase> {};

TEST_P(SignInTextTest, ReadsTheRequestAsTheLinkAndQRScreensDo) {
  const auto& row = GetParam();
  const auto read = SignInText::parse(row.text);
  ASSERT_EQ(read.has_value(), row.parsed);
  // A refused text has no fields to compare.
  if (!read) return;
  EXPECT_EQ(read->code, row.code);
  EXPECT_EQ(read->url, row.url);
  EXPECT_EQ(read->kuid, row.kuid);
}

// A name counts when it contains a key, tried as code, then url, then kuid: kuid_url_code sets
// code and kuid_url sets url. The value ends at the second equals sign, so code=a=b=c gives a. An
// empty value is stored as an empty string, while a part without an equals sign leaves its field
// unset.
INSTANTIATE_TEST_SUITE_P(
    Texts, SignInTextTest,
    ::testing::Values(
        SignInTextCase{"AllThree", "code=t-1&url=https://a.test&kuid=7", true, "t-1", "https://a.test", "7"},
        // The link's scheme and path ride in front of its first name.
        SignInTextCase{"OpenedLink", "kkvmdm://signin?code=t-1&url=https://a.test&kuid=7", true, "t-1",
                       "https://a.test", "7"},
        SignInTextCase{"SinglePart", "code=t-1", false},
        SignInTextCase{"Empty", "", false},
        SignInTextCase{"TwoEmptyParts", "&", true},
        SignInTextCase{"NotPercentDecoded", "code=t%201&url=https%3A%2F%2Fa.test", true, "t%201",
                       "https%3A%2F%2Fa.test"},
        SignInTextCase{"CutAtTheSecondEquals", "code=a=b=c&url=https://a.test/?x=1&kuid=7=", true, "a",
                       "https://a.test/?x", "7"},
        SignInTextCase{"EmptyValue", "code=&url=u", true, "", "u"},
        SignInTextCase{"NoEqualsSetsNothingAndParsingGoesOn", "code&url=u&kuid", true, std::nullopt, "u"},
        SignInTextCase{"NamesContainTheKeys", "qrcode=c&base_url=u&the_kuid=k", true, "c", "u", "k"},
        SignInTextCase{"KeysAreCaseSensitive", "CODE=c&URL=u&KUID=k", true},
        SignInTextCase{"CodeBeforeURLBeforeKuid", "kuid_url_code=c&kuid_url=u&kuid=k", true, "c", "u", "k"},
        SignInTextCase{"LaterPartsWin", "code=1&url=a&kuid=x&code=2&url=b&kuid=y", true, "2", "b", "y"},
        SignInTextCase{"OnlyTheNameBeforeTheFirstEqualsCounts", "x=code&y=url", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace approvaltest
