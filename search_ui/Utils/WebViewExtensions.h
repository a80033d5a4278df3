#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/web/WebNavigation.h"

namespace platform::web {
class WebView;
}

namespace searchkit {

// The page that shows a callout body: the kit's style sheet "callout.css", then the body inside a
// span styled with the font and colour, then the viewport setting. The values go in as they are.
std::string calloutHTMLPage(const std::string& fromString, const std::string& colorHEX,
                            const std::string& fontFamily, const std::string& fontSize);

// Loads calloutHTMLPage() with the file URL of the kit's "callout.css" as base, so that the page's
// relative link reaches it. Without that file nothing is loaded.
void loadHTML(platform::web::WebView& webView, const std::string& fromString, const std::string& colorHEX,
              const std::string& fontFamily, const std::string& fontSize);

// The script that adds `styleText` as a style element to the current page; the text is written as
// a string literal, so any text stays one valid script.
std::string styleInsertionScript(const std::string& styleText);

// Adds the host application's own "callout.css", trimmed, to the page current when the script
// runs; nothing when the application has none or it cannot be read. The result is not awaited.
void insertContentsOfCSSFile(platform::web::WebView& webView);

// The shown page's content height: "document.readyState", then, once that yields a value,
// "document.body.scrollHeight". `measured` runs on the main queue only when the height is a
// number, and not once the web view is gone.
void measurePageHeight(const std::shared_ptr<platform::web::WebView>& webView,
                       std::function<void(double contentHeight)> measured);

// A link tapped in a callout page never navigates inside it: it is cancelled, and the application
// opens it when it can. Any other navigation is allowed.
void decideCalloutNavigationPolicy(
    const platform::web::WebNavigationAction& action,
    const std::function<void(platform::web::WebNavigationActionPolicy)>& handler);

}  // namespace searchkit
