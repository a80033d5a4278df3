/*
 * Turns HTML text into the references and visible text of a page. libxml builds a tree, and
 * visit() and visitChildren() call each other to walk it in document order. Along the way they add
 * references to the scan and feed text to a TextCollector, whose result becomes the page's text at
 * the end. Hidden elements are walked too, but with a collector that is thrown away.
 */
#include "platform/web/HTMLPageScan.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <array>
#include <climits>
#include <memory>
#include <string>

#include "platform/foundation/TextMatching.h"

namespace platform::web {
namespace {

struct DocumentFree {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

std::string_view nameOf(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// `name` must be in lower case, as only the node's own name is folded.
bool named(const xmlNode* node, std::string_view name) {
  return TextMatching::lowercased(nameOf(node)) == name;
}

std::string attribute(const xmlNode* node, const char* name) {
  // xmlGetProp hands back an allocated copy, which has to be released with xmlFree once it is
  // copied into the string.
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

bool isBlock(const xmlNode* node) {
  static constexpr std::array<std::string_view, 20> kBlocks = {
      "p",  "div", "br", "li", "ul", "ol",  "tr",         "table",   "h1",      "h2",
      "h3", "h4",  "h5", "h6", "hr", "pre", "blockquote", "section", "article", "body"};
  const auto name = TextMatching::lowercased(nameOf(node));
  for (const auto block : kBlocks) {
    if (name == block) return true;
  }
  return false;
}

bool isHidden(const xmlNode* node) {
  return named(node, "script") || named(node, "style") || named(node, "head") || named(node, "title") ||
         named(node, "noscript") || named(node, "template");
}

// Collects the text with collapsed white space, ending a line at each block's edges.
class TextCollector {
 public:
  void addText(std::string_view text) {
    for (const char c : text) {
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
        // A space is only remembered here and written when another character follows, which trims
        // both ends of the line. For example, "  a \n b " becomes "a b".
        pendingSpace_ = !line_.empty();
      } else {
        if (pendingSpace_) line_ += ' ';
        pendingSpace_ = false;
        line_ += c;
      }
    }
  }
  void endLine() {
    // Ending an empty line adds nothing, so nested or adjacent blocks leave no blank lines.
    if (!line_.empty()) {
      if (!text_.empty()) text_ += '\n';
      text_ += line_;
    }
    line_.clear();
    pendingSpace_ = false;
  }
  std::string finish() {
    endLine();
    return std::move(text_);
  }

 private:
  std::string text_;
  std::string line_;
  bool pendingSpace_ = false;
};

// Gathers the text of all descendants as one line. Blocks inside do not break it or add a space:
// two divs holding "A" and "B" give "AB".
std::string textWithin(const xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  if (content == nullptr) return {};
  TextCollector collector;
  collector.addText(reinterpret_cast<const char*>(content));
  xmlFree(content);
  return collector.finish();
}

void visitChildren(const xmlNode* parent, HTMLPageScan& scan, TextCollector& text, int depth);

void visit(const xmlNode* node, HTMLPageScan& scan, TextCollector& text, int depth) {
  if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
    if (node->content != nullptr) text.addText(reinterpret_cast<const char*>(node->content));
    return;
  }
  if (node->type != XML_ELEMENT_NODE) return;
  if (named(node, "img")) {
    if (auto source = attribute(node, "src"); !source.empty()) scan.imageSources.push_back(std::move(source));
  } else if (named(node, "link")) {
    auto href = attribute(node, "href");
    // The whole rel value is compared, so a list such as "alternate stylesheet" does not match.
    if (TextMatching::lowercased(attribute(node, "rel")) == "stylesheet" && !href.empty()) {
      scan.styleSheets.push_back(std::move(href));
    }
  } else if (named(node, "a")) {
    if (auto href = attribute(node, "href"); !href.empty()) {
      // The link's text is read separately here; the walk below still visits the children, so the
      // same words also reach the page's text.
      scan.links.push_back({std::move(href), attribute(node, "target"), textWithin(node)});
    }
  }
  if (isHidden(node)) {
    // Its text is not shown, but a style sheet linked in the head still loads.
    TextCollector unseen;
    visitChildren(node, scan, unseen, depth + 1);
    return;
  }
  const bool block = isBlock(node);
  // Closing the line on both sides keeps a block apart from loose text around it: "a<div>b</div>c"
  // gives the lines "a", "b" and "c".
  if (block) text.endLine();
  visitChildren(node, scan, text, depth + 1);
  if (block) text.endLine();
}

void visitChildren(const xmlNode* parent, HTMLPageScan& scan, TextCollector& text, int depth) {
  // Deep nesting is cut off rather than walked into a stack overflow.
  constexpr int kMaximumDepth = 256;
  // The root is visited at depth 0 and its children at 1, so nodes at depth 256 and below are left
  // out of both the text and the reference lists.
  if (depth >= kMaximumDepth) return;
  for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
    visit(child, scan, text, depth);
  }
}

}  // namespace

HTMLPageScan HTMLPageScan::scan(std::string_view html) {
  HTMLPageScan page;
  // libxml takes the length as an int, so a larger input is turned away before the cast could
  // overflow.
  if (html.empty() || html.size() > static_cast<std::size_t>(INT_MAX)) return page;
  const std::unique_ptr<xmlDoc, DocumentFree> document(
      htmlReadMemory(html.data(), static_cast<int>(html.size()), nullptr, "UTF-8",
                     HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
  if (!document) return page;
  TextCollector text;
  if (const auto* root = xmlDocGetRootElement(document.get())) visit(root, page, text, 0);
  page.text = text.finish();
  return page;
}

}  // namespace platform::web
