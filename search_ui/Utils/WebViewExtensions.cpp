/*
 * Shows callout bodies in a web view, styles them, measures them and routes their links. The page
 * text and the style script are plain string building; the functions that take a web view hand it
 * the result and keep nothing themselves. Loading uses the kit's style sheet, while the later
 * insertion uses the host application's, so a host can add its own rules to those the page links.
 * The height comes back through nested callbacks.
 */
#include "search_ui/Utils/WebViewExtensions.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>
#include <variant>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/TextMatching.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/web/WebView.h"
#include "search_ui/KeloSearchKit.h"

namespace searchkit {
namespace {

constexpr const char* kStyleSheetName = "callout";
constexpr const char* kStyleSheetType = "css";
constexpr const char* kReadyStateScript = "document.readyState";
constexpr const char* kScrollHeightScript = "document.body.scrollHeight";

// JSON string encoding, with the two line separators a script engine may read as line ends escaped.
std::string scriptStringLiteral(std::string_view text) {
  // The text is walked byte by byte as UTF-8. Quotes, backslashes and control characters below
  // 0x20 get an escape; other bytes go through unchanged, so multi-byte characters survive whole,
  // apart from the two separators below. Empty text gives just the pair of quotes.
  std::string literal = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        literal += "\\\"";
        continue;
      case '\\':
        literal += "\\\\";
        continue;
      case '\b':
        literal += "\\b";
        continue;
      case '\f':
        literal += "\\f";
        continue;
      case '\n':
        literal += "\\n";
        continue;
      case '\r':
        literal += "\\r";
        continue;
      case '\t':
        literal += "\\t";
        continue;
      default:
        break;
    }
    if (c < 0x20) {
      char escaped[7];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      literal += escaped;
    } else if (c == 0xE2 && text.substr(i, 3) == "\u2028") {
      // The separator takes three bytes in UTF-8. Two are skipped here and the loop's own step
      // passes the third. Near the end of the text the comparison gets a shorter piece, which does
      // not match.
      literal += "\\u2028";
      i += 2;
    } else if (c == 0xE2 && text.substr(i, 3) == "\u2029") {
      literal += "\\u2029";
      i += 2;
    } else {
      literal += static_cast<char>(c);
    }
  }
  return literal + "\"";
}

}  // namespace

std::string calloutHTMLPage(const std::string& fromString, const std::string& colorHEX,
                            const std::string& fontFamily, const std::string& fontSize) {
  return "<html>\n<head>\n<link rel=\"stylesheet\" type=\"text/css\" href=\"callout.css\">\n</head>\n"
         "<span style=\"font-family: '" +
         fontFamily + "'; font-weight: normal; font-size: " + fontSize + ";font-size-adjust : " + fontSize +
         "; color : " + colorHEX + ";  -webkit-mask-size :" + fontSize + " \">" + fromString +
         "</span>\n<meta name=\"viewport\" content=\"width=80%, initial-scale=1.0\">\n\n</html>";
}

void loadHTML(platform::web::WebView& webView, const std::string& fromString, const std::string& colorHEX,
              const std::string& fontFamily, const std::string& fontSize) {
  const auto styleSheet = KeloSearchKit::frameworkBundle().pathForResource(kStyleSheetName, kStyleSheetType);
  if (!styleSheet) return;
  webView.loadHTMLString(calloutHTMLPage(fromString, colorHEX, fontFamily, fontSize),
                         platform::URL::fileURL(styleSheet->string()));
}

std::string styleInsertionScript(const std::string& styleText) {
  return "var style = document.createElement('style'); style.innerHTML = " + scriptStringLiteral(styleText) +
         "; document.head.appendChild(style);";
}

void insertContentsOfCSSFile(platform::web::WebView& webView) {
  const auto styleSheet = platform::Bundle::main().pathForResource(kStyleSheetName, kStyleSheetType);
  if (!styleSheet) return;
  const auto contents = platform::AtomicFile::read(*styleSheet, platform::AtomicFile::kDocumentBytes);
  if (!contents) return;
  webView.evaluateJavaScript(styleInsertionScript(std::string(platform::TextMatching::trimming(
                                 *contents, platform::WhitespaceSet::whitespacesAndNewlines))),
                             nullptr);
}

void measurePageHeight(const std::shared_ptr<platform::web::WebView>& webView,
                       std::function<void(double contentHeight)> measured) {
  using Result = std::optional<platform::web::WebView::ScriptResult>;
  // The callback gets only a weak pointer, so a script still pending does not keep the web view
  // alive.
  const std::weak_ptr<platform::web::WebView> page = webView;
  webView->evaluateJavaScript(kReadyStateScript, [page, measured = std::move(measured)](
                                                     Result state, std::optional<platform::Error>) {
    const auto view = page.lock();
    // Any value counts: the state is not compared with "complete". A missing result ends the
    // measurement without a call to `measured`.
    if (!state || !view) return;
    view->evaluateJavaScript(kScrollHeightScript, [measured](Result height, std::optional<platform::Error>) {
      // The measurement needs a number; anything else changes nothing.
      if (height && std::holds_alternative<double>(*height)) measured(std::get<double>(*height));
    });
  });
}

void decideCalloutNavigationPolicy(
    const platform::web::WebNavigationAction& action,
    const std::function<void(platform::web::WebNavigationActionPolicy)>& handler) {
  if (action.navigationType != platform::web::WebNavigationType::linkActivated) {
    return handler(platform::web::WebNavigationActionPolicy::allow);
  }
  // Each path answers the handler once, and this one does so before the link is opened, so the
  // decision does not wait for the application. An address that gives no URL, or that the
  // application cannot open, is cancelled all the same and then dropped.
  handler(platform::web::WebNavigationActionPolicy::cancel);
  const auto url = platform::URL::make(action.request.url());
  auto& application = platform::ui::Application::shared();
  if (url && application.canOpenURL(*url)) application.open(*url, nlohmann::json::object());
}

}  // namespace searchkit
