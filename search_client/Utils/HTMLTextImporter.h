#pragma once

#include <string>

namespace searchclient {

// The plain text of a text read as an HTML document.
class HTMLTextImporter {
 public:
  // Resolves references, drops markup, and separates blocks and "<br>" by line breaks; the text
  // unchanged when it cannot be read as HTML.
  static std::string htmlDecoded(const std::string& text);
};

}  // namespace searchclient
