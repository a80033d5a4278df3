/*
 * Checks the conversion of HTML to plain text: references are decoded, tags dropped, and block
 * elements and line breaks turned into newlines. A parameterised list covers short fragments, and
 * generated markup covers deep nesting.
 */
#include <gtest/gtest.h>

#include <string>

#include "search_client/Utils/HTMLTextImporter.h"

namespace searchclienttest {
namespace {

using searchclient::HTMLTextImporter;

struct TextCase {
  std::string name;
  std::string text;
  std::string expected;
};

class ImportedHTML : public ::testing::TestWithParam<TextCase> {};

TEST_P(ImportedHTML, IsItsPlainText) {
  EXPECT_EQ(HTMLTextImporter::htmlDecoded(GetParam().text), GetParam().expected);
}

// Line breaks separate blocks and do not end them, so "<p>one</p><p>two</p>" has a single newline
// and none at the end. Runs of blanks and newlines in the source shrink to one space and vanish at
// the edges of a block.
INSTANTIATE_TEST_SUITE_P(
    HTMLTextImporter, ImportedHTML,
    ::testing::Values(TextCase{"References", "Tom &amp; Jerry &lt;3", "Tom & Jerry <3"},
                      TextCase{"MarkupDropped", "<b>bold</b> and <i>italic</i>", "bold and italic"},
                      TextCase{"BlocksAreSeparatedByLineBreaks", "<p>one</p><p>two</p>", "one\ntwo"},
                      TextCase{"LineBreakElement", "a<br>b", "a\nb"},
                      TextCase{"NestedBlocks", "<div><p>a</p>b</div><ul><li>c</li><li>d</li></ul>",
                               "a\nb\nc\nd"},
                      TextCase{"WhitespaceOfTheSourceCollapses", "<p>  many\n   spaces </p>", "many spaces"},
                      TextCase{"ScriptsAndStylesAreNotText",
                               "<style>p{}</style><script>x()</script><div>shown</div>", "shown"},
                      TextCase{"UTF8", "<p>caf\u00e9 &euro;</p>", "caf\u00e9 \u20ac"}),
    [](const auto& info) { return info.param.name; });

// Text inside `depth` nested elements, then a paragraph after them.
std::string nested(int depth) {
  std::string html;
  for (int level = 0; level < depth; ++level) html += "<span>";
  html += "deep";
  for (int level = 0; level < depth; ++level) html += "</span>";
  return html + "<p>after</p>";
}

TEST(HTMLTextImporter, TextNestedDeepReadsLikeShallowerText) {
  // The expected text is the same at each depth: the spans add no break, and the paragraph after
  // them starts a new line. Even 50,000 open elements must neither lose the text nor exhaust the
  // stack.
  for (const int depth : {1, 254, 255, 256, 2049, 50'000}) {
    EXPECT_EQ(HTMLTextImporter::htmlDecoded(nested(depth)), "deep\nafter") << depth;
  }
}

TEST(HTMLTextImporter, GivesTheTextBackWhenItIsNoDocument) {
  EXPECT_EQ(HTMLTextImporter::htmlDecoded(""), "");
}

}  // namespace
}  // namespace searchclienttest
