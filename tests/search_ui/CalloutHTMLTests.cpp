/*
 * Checks how the kit builds the HTML page shown for a callout and how it gets style sheets into a
 * web view. Two tests compare the generated page and the generated script as exact strings. The
 * others load a real WebView, let it settle, and read back its URL, linked sheets, injected styles
 * and text. The host app's bundle is process-wide state, so a test that replaces it relies on the
 * fixture's destructor to put it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/URL.h"
#include "platform/web/WebView.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Utils/WebViewExtensions.h"
#include "tests/support/PlatformFixture.h"

namespace searchkittest {
namespace {

using platform::web::WebView;

TEST(CalloutHTMLPage, WrapsTheBodyInTheFixedPage) {
  // The size argument lands in three places: font-size, font-size-adjust and -webkit-mask-size.
  // The comparison is exact, so even the odd spacing around the colons is part of what is pinned.
  EXPECT_EQ(searchkit::calloutHTMLPage("<p>Hi</p>", "#000000", "Nunito Sans", "18px"),
            "<html>\n<head>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"callout.css\">\n</head>\n"
            "<span style=\"font-family: 'Nunito Sans'; font-weight: normal; font-size: 18px;font-size-adjust "
            ": 18px; "
            "color : #000000;  -webkit-mask-size :18px \"><p>Hi</p></span>\n"
            "<meta name=\"viewport\" content=\"width=80%, initial-scale=1.0\">\n\n</html>");
  // Empty arguments leave their slots blank, but the frame, style sheet link and viewport tag
  // still appear.
  EXPECT_EQ(searchkit::calloutHTMLPage("", "", "", ""),
            "<html>\n<head>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"callout.css\">\n</head>\n"
            "<span style=\"font-family: ''; font-weight: normal; font-size: ;font-size-adjust : ; color : ;  "
            "-webkit-mask-size : \"></span>\n<meta name=\"viewport\" content=\"width=80%, "
            "initial-scale=1.0\">\n\n</html>");
}

TEST(StyleInsertionScript, WritesTheStyleAsAScriptStringLiteral) {
  EXPECT_EQ(searchkit::styleInsertionScript("p { color: red; }"),
            "var style = document.createElement('style'); style.innerHTML = \"p { color: red; }\"; "
            "document.head.appendChild(style);");
  EXPECT_EQ(searchkit::styleInsertionScript("a\n'b'\t\"c\"\\\r\x01\u2028\u2029\u00e9"),
            "var style = document.createElement('style'); style.innerHTML = "
            "\"a\\n'b'\\t\\\"c\\\"\\\\\\r\\u0001\\u2028\\u2029\u00e9\"; document.head.appendChild(style);");
}

class CalloutHTMLLoading : public testsupport::PlatformFixture {
 protected:
  ~CalloutHTMLLoading() override {
    // The main bundle is reset first so later tests don't see a temporary folder, then the view is
    // released before the remaining queued work runs.
    platform::Bundle::resetMain();
    webView.reset();
    waitUntilIdle();
  }

  // Runs what the web view was given until its loads and scripts are done.
  void settle() {
    EXPECT_TRUE(pumpUntil([this] { return !webView->isLoading(); }));
    drainMain();
  }

  std::shared_ptr<WebView> webView = std::make_shared<WebView>();
};

TEST_F(CalloutHTMLLoading, ThePageLinksTheKitsStyleSheetThroughItsBase) {
  searchkit::loadHTML(*webView, "<p>Ticket body</p>", "#000000", "Font", "18px");
  settle();
  const auto styleSheet = searchkit::KeloSearchKit::frameworkBundle().pathForResource("callout", "css");
  ASSERT_TRUE(styleSheet);
  const auto expected = platform::URL::fileURL(styleSheet->string())->absoluteString();
  // The page's base is the sheet's own file URL, so the relative link "callout.css" resolves to
  // that same file.
  EXPECT_EQ(webView->url()->absoluteString(), expected);
  EXPECT_EQ(webView->linkedStyleSheets(), (std::vector<std::string>{expected}));
  EXPECT_EQ(webView->pageText(), "Ticket body");

  searchkit::loadHTML(*webView, "", "#000000", "Font", "18px");
  settle();
  EXPECT_EQ(webView->linkedStyleSheets(), (std::vector<std::string>{expected}))
      << "an empty body keeps the frame";
  EXPECT_EQ(webView->pageText(), "");
}

TEST_F(CalloutHTMLLoading, TheHostsStyleSheetReachesThePageWhateverItHolds) {
  const auto folder = device.path() / "HostApp";
  std::filesystem::create_directories(folder);
  // Both quote kinds, a backslash, U+2028 and a newline would each upset a naively quoted script;
  // the padding written around the sheet must be trimmed.
  const std::string sheet = "p::before { content: 'it\\'s \"quoted\"'; }\u2028\nimg { max-width: 100%; }";
  std::ofstream(folder / "callout.css", std::ios::binary) << "\n  " << sheet << "  \n";
  platform::Bundle::setMain(platform::Bundle(folder));

  webView->loadHTMLString("<p>page</p>", std::nullopt);
  settle();
  searchkit::insertContentsOfCSSFile(*webView);
  settle();
  EXPECT_EQ(webView->injectedStyles(), (std::vector<std::string>{sheet}))
      << "trimmed, multi-line, quotes kept";
}

TEST_F(CalloutHTMLLoading, WithoutTheHostsStyleSheetNothingRuns) {
  const auto folder = device.path() / "EmptyApp";
  std::filesystem::create_directories(folder);
  platform::Bundle::setMain(platform::Bundle(folder));
  // The bundle folder exists but holds no callout.css, so not even an empty style element may be
  // inserted.
  searchkit::insertContentsOfCSSFile(*webView);
  settle();
  EXPECT_TRUE(webView->evaluatedScripts().empty());
  EXPECT_TRUE(webView->injectedStyles().empty());
}

}  // namespace
}  // namespace searchkittest
