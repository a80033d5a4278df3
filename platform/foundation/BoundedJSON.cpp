/*
 * Parses JSON while counting open containers, so nesting past the limit ends the parse before a
 * deep document is built. Values that already exist are checked with a work list on the heap
 * instead. Both ways count alike: the outermost container is level 1.
 */
#include "platform/foundation/BoundedJSON.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

namespace platform {
namespace {

using DOMBuilder = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

// The parser's own document builder, stopping the parse at the first container past the bound.
class DepthBoundedBuilder : public DOMBuilder {
 public:
  explicit DepthBoundedBuilder(nlohmann::json& root) : DOMBuilder(root, /*allow_exceptions=*/false) {}

  // The depth check comes first, so a refused container never reaches the base builder; returning
  // false makes the parser stop.
  bool start_object(std::size_t elements) { return enter() && DOMBuilder::start_object(elements); }
  bool end_object() {
    --depth_;
    return DOMBuilder::end_object();
  }
  bool start_array(std::size_t elements) { return enter() && DOMBuilder::start_array(elements); }
  bool end_array() {
    --depth_;
    return DOMBuilder::end_array();
  }

 private:
  // 128 open containers pass and the 129th fails. Siblings do not add up, because each end handler
  // takes its level back.
  bool enter() { return ++depth_ <= BoundedJSON::kMaxDepth; }

  std::size_t depth_ = 0;
};

template <class Input>
nlohmann::json parseBounded(Input&& input) {
  nlohmann::json document;
  DepthBoundedBuilder builder(document);
  const bool parsed = nlohmann::json::sax_parse(std::forward<Input>(input), &builder);
  // With exceptions off, failures show only in these results. The partly built document is
  // dropped, so callers never see half a value.
  if (!parsed || builder.is_errored()) return nlohmann::json(nlohmann::json::value_t::discarded);
  return document;
}

}  // namespace

nlohmann::json BoundedJSON::parse(std::string_view text) { return parseBounded(text); }

nlohmann::json BoundedJSON::parse(const Data& bytes) { return parseBounded(bytes); }

bool BoundedJSON::withinDepth(const nlohmann::json& value) {
  // Each entry pairs a value with the number of containers around it. The pointers lead into
  // `value`, which must not change during the walk.
  std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&value, 0}};
  while (!pending.empty()) {
    const auto [current, depth] = pending.back();
    pending.pop_back();
    // Scalars add no level: a number inside 128 nested arrays is still within the limit.
    if (!current->is_structured()) continue;
    if (depth + 1 > kMaxDepth) return false;
    for (const auto& element : *current) pending.emplace_back(&element, depth + 1);
  }
  return true;
}

}  // namespace platform
