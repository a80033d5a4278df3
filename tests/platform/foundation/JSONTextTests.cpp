#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/foundation/JSONText.h"

namespace platformtest {
namespace {

using platform::JSONText;

const std::string kReplacement = "\xEF\xBF\xBD";

// Outside text is written whatever its bytes: well-formed UTF-8 as it is, anything else as U+FFFD,
// both inside a JSON document and as a text of its own; what follows a bad byte is kept.
TEST(JSONText, WritesTextWithBytesThatAreNotUTF8AsReplacementCharacters) {
  const struct {
    const char* name;
    std::string text;
    std::string written;
  } cases[] = {
      {"well-formed", "Zoë 日本 😀", "Zoë 日本 😀"},
      {"a stray byte", "a\xff" "b", "a" + kReplacement + "b"},
      {"two stray bytes", "\xff\xfe", kReplacement + kReplacement},
      {"a sequence cut short", "mee\xc3(", "mee" + kReplacement + "("},
      {"a lone continuation byte", "x\x80y", "x" + kReplacement + "y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JSONText::replacingInvalidBytes(c.text), c.written);
    EXPECT_EQ(JSONText::of(nlohmann::json{{"t", c.text}}), R"({"t":")" + c.written + R"("})");
  }
}

}  // namespace
}  // namespace platformtest
