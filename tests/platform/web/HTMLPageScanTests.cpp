/*
 * Feeds markup to the page scan and checks the style sheets, images, links and visible text it
 * collects, first on a well-formed page and then on cut-off or odd input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/HTMLPageScan.h"

namespace {

using platform::web::HTMLPageScan;

TEST(HTMLPageScan, ReadsReferencesAndVisibleText) {
  const auto page = HTMLPageScan::scan(
      "<html><head><title>T</title><link rel=\"Stylesheet\" href=\"a.css\"><style>p{}</style>"
      "<script>var x = '<img src=no.png>';</script></head>"
      "<body>  Hello\n\t<b>world</b><br>next<ul><li>one</li><li>two <a href=\"https://x.test/\" "
      "target=\"_blank\">link  text</a></li></ul><img src=\"b.png\"><img alt=\"no source\"></body></html>");
  EXPECT_EQ(page.styleSheets, (std::vector<std::string>{"a.css"}));
  // The img inside the script is plain script text, and the one with only an alt has no source, so
  // b.png alone remains.
  EXPECT_EQ(page.imageSources, (std::vector<std::string>{"b.png"}));
  ASSERT_EQ(page.links.size(), 1u);
  EXPECT_EQ(page.links[0].href, "https://x.test/");
  EXPECT_EQ(page.links[0].target, "_blank");
  EXPECT_EQ(page.links[0].text, "link text");
  // Runs of blanks shrink to one space, while br and list items start new lines. Title, style and
  // script text is left out.
  EXPECT_EQ(page.text, "Hello world\nnext\none\ntwo link text");
}

TEST(HTMLPageScan, BrokenOrEmptyInputGivesSomePage) {
  const std::vector<std::string> inputs = {"",
                                           "<",
                                           "<img src=",
                                           "\xff\xfe<p>\x00</p>",
                                           "<p>" + std::string(5000, '<') + "x",
                                           std::string(2000, '<') + "div>"};
  for (const auto& input : inputs) {
    const auto page = HTMLPageScan::scan(input);
    EXPECT_TRUE(page.imageSources.empty());
  }
  EXPECT_EQ(HTMLPageScan::scan("plain text").text, "plain text");
}

}  // namespace
