#include "search_client/Utils/HTMLTextImporter.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <array>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace searchclient {
namespace {

constexpr std::array<std::string_view, 24> kBlockElements = {
    "address", "article", "aside", "blockquote", "dd", "div", "dl", "dt", "footer", "h1",      "h2",    "h3",
    "h4",      "h5",      "h6",    "header",     "hr", "li",  "ol", "p",  "pre",    "section", "table", "tr",
};
constexpr std::array<std::string_view, 4> kInvisibleElements = {"head", "script", "style", "title"};

template <std::size_t Count>
bool isOneOf(const std::array<std::string_view, Count>& names, const xmlChar* name) {
  const std::string_view text(reinterpret_cast<const char*>(name));
  for (const auto candidate : names) {
    if (candidate == text) return true;
  }
  return false;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

class TextCollector {
 public:
  // The document's last block ends the text, not a line.
  std::string text() && {
    while (!text_.empty() && text_.back() == '\n') text_.pop_back();
    return std::move(text_);
  }

  // Walks the tree with a stack of its own, so text nested however deep is read like any other.
  void walk(const xmlNode* root) {
    std::vector<Level> levels{{nullptr, root, false}};
    while (!levels.empty()) {
      const xmlNode* node = levels.back().next;
      const bool preformatted = levels.back().preformatted;
      if (node == nullptr) {
        const xmlNode* element = levels.back().element;
        levels.pop_back();
        if (element != nullptr) leave(element);
        continue;
      }
      levels.back().next = node->next;
      if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
        appendText(reinterpret_cast<const char*>(node->content), preformatted);
      } else if (node->type == XML_ELEMENT_NODE && !isOneOf(kInvisibleElements, node->name)) {
        if (isOneOf(kBlockElements, node->name)) endLine();
        const std::string_view name(reinterpret_cast<const char*>(node->name));
        levels.push_back({node, node->children, preformatted || name == "pre"});
      }
    }
  }

 private:
  // An element whose children are being read, and the next of them.
  struct Level {
    const xmlNode* element;
    const xmlNode* next;
    bool preformatted;
  };

  void leave(const xmlNode* element) {
    const std::string_view name(reinterpret_cast<const char*>(element->name));
    if (name != "br" && !isOneOf(kBlockElements, element->name)) return;
    text_ += '\n';
    pendingSpace_ = false;
  }

  void appendText(const char* content, bool preformatted) {
    if (content == nullptr) return;
    for (const char* c = content; *c != '\0'; ++c) {
      if (!preformatted && isBlank(*c)) {
        pendingSpace_ = !text_.empty() && text_.back() != '\n';
        continue;
      }
      if (pendingSpace_) text_ += ' ';
      pendingSpace_ = false;
      text_ += *c;
    }
  }

  void endLine() {
    if (!text_.empty() && text_.back() != '\n') text_ += '\n';
    pendingSpace_ = false;
  }

  std::string text_;
  bool pendingSpace_ = false;
};

struct DocumentDeleter {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

}  // namespace

std::string HTMLTextImporter::htmlDecoded(const std::string& text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return text;
  static std::once_flag parserReady;
  std::call_once(parserReady, [] { xmlInitParser(); });
  // Without the huge-document option the parser stops at a nesting depth of 256 and what it had
  // read of the deepest text is lost; the walk below has no depth bound of its own.
  const int options =
      HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | XML_PARSE_HUGE;
  const std::unique_ptr<xmlDoc, DocumentDeleter> document(
      htmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options));
  if (!document) return text;
  TextCollector collector;
  collector.walk(xmlDocGetRootElement(document.get()));
  return std::move(collector).text();
}

}  // namespace searchclient
