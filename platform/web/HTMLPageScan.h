#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::web {

// What a headless web view needs of a page, read with a forgiving HTML parser: the references it
// loads or offers, as written (not yet resolved), and its text as a reader would see it.
struct HTMLPageScan {
  struct Link {
    std::string href;
    // "_blank" and the like; empty for the page's own frame.
    std::string target;
    std::string text;
  };

  // `<img src>`, in page order.
  std::vector<std::string> imageSources;
  // `<link rel="stylesheet" href>`, in page order.
  std::vector<std::string> styleSheets;
  std::vector<Link> links;
  // The visible text: runs of white space collapsed, one line per block, without script, style
  // or head contents, lines trimmed and empty ones left out.
  std::string text;

  // Never fails: any bytes give some page, an empty one at worst.
  static HTMLPageScan scan(std::string_view html);
};

}  // namespace platform::web
