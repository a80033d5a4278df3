/*
 * Restores the text order of object members that a decoded document has sorted by name. A SAX pass
 * over the same text notes, for each object standing under the wanted member name, its place as a
 * JSON pointer and its names in order of appearance. The rewriting step then looks those places up
 * in the decoded document and replaces each object by its array of pairs. Text and document must
 * therefore agree, since the places found in one are used as addresses in the other.
 */
#include "search_client/Utils/JSONKeyOrder.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace searchclient {
namespace {

using nlohmann::json;

// An object whose member order was read from the text, and where it stands in the document.
struct OrderedObject {
  // Pointer from the document root, such as "/a/1/m" for member m of the second element of array
  // a.
  json::json_pointer at;
  std::vector<std::string> names;
};

// Walks the text once, noting the members of each object under the wanted name in text order.
class MemberOrderReader : public nlohmann::json_sax<json> {
 public:
  // Keeps a view of the name, so the caller's text must outlive the reader.
  explicit MemberOrderReader(std::string_view member) : member_(member) {}

  bool null() override { return valueDone(); }
  bool boolean(bool) override { return valueDone(); }
  bool number_integer(number_integer_t) override { return valueDone(); }
  bool number_unsigned(number_unsigned_t) override { return valueDone(); }
  bool number_float(number_float_t, const string_t&) override { return valueDone(); }
  bool string(string_t&) override { return valueDone(); }
  bool binary(binary_t&) override { return valueDone(); }
  bool start_object(std::size_t) override { return enter(true); }
  bool key(string_t& name) override {
    auto& frame = frames_.back();
    frame.name = name;
    // A repeated name keeps its first position; its value comes later from the decoded document.
    if (frame.recording && std::find(frame.names.begin(), frame.names.end(), name) == frame.names.end())
      frame.names.push_back(name);
    return true;
  }
  bool end_object() override { return leave(); }
  bool start_array(std::size_t) override { return enter(false); }
  bool end_array() override { return leave(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

  std::vector<OrderedObject> found;

 private:
  struct Frame {
    bool object = false;
    json::json_pointer at;
    std::string name;
    // Position of the next element when the frame is an array; stays 0 in an object.
    std::size_t index = 0;
    bool recording = false;
    std::vector<std::string> names;
  };

  bool enter(bool object) {
    Frame frame;
    frame.object = object;
    if (!frames_.empty()) {
      const auto& parent = frames_.back();
      // The new container has not been counted yet, so the parent's index is still its own: in
      // [7,{}] the object gets "/1".
      frame.at = parent.at / (parent.object ? parent.name : std::to_string(parent.index));
      // The root and objects that are array elements are not recorded, even when the array itself
      // stands under the wanted name.
      frame.recording = object && parent.object && parent.name == member_;
    }
    frames_.push_back(std::move(frame));
    return true;
  }

  bool leave() {
    auto frame = std::move(frames_.back());
    frames_.pop_back();
    // Recorded when the object closes, because its names are complete only then.
    if (frame.recording) found.push_back({std::move(frame.at), std::move(frame.names)});
    // With its frame popped, the finished container counts as one value of its parent.
    return valueDone();
  }

  bool valueDone() {
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    return true;
  }

  std::string_view member_;
  std::vector<Frame> frames_;
};

std::size_t depthOf(const json::json_pointer& at) {
  std::size_t depth = 0;
  for (auto parent = at; !parent.empty(); parent = parent.parent_pointer()) ++depth;
  return depth;
}

}  // namespace

// Leaves the document untouched when the name does not occur in the text or the text does not
// parse.
void JSONKeyOrder::keepOrderOf(json& document, std::string_view text, std::string_view member) {
  if (text.find(member) == std::string_view::npos) return;
  MemberOrderReader reader(member);
  if (!json::sax_parse(text, &reader)) return;
  // Of a member given twice the document holds the last.
  std::map<std::string, OrderedObject> lastByPlace;
  // The reader reports equal places in text order, so overwriting leaves the last one, matching
  // the decoded value.
  for (auto& object : reader.found) lastByPlace.insert_or_assign(object.at.to_string(), std::move(object));
  std::vector<OrderedObject> found;
  for (auto& entry : lastByPlace) found.push_back(std::move(entry.second));
  // Innermost first, so that an outer object is rewritten with its inner ones already in order.
  std::stable_sort(found.begin(), found.end(), [](const OrderedObject& a, const OrderedObject& b) {
    // For {"m":{"b":{"m":{"z":1,"a":2}}}} the place "/m/b/m" has depth 3 and goes before "/m" at
    // depth 1. Once "/m" is an array of pairs, a pointer through the name b no longer resolves.
    return depthOf(a.at) > depthOf(b.at);
  });
  for (const auto& object : found) {
    // A repeated member may have replaced an enclosing object with something else, so the place
    // can be gone or hold a value that is no object.
    if (!document.contains(object.at)) continue;
    auto& decoded = document.at(object.at);
    if (!decoded.is_object()) continue;
    json pairs = json::array();
    for (const auto& name : object.names) {
      if (const auto value = decoded.find(name); value != decoded.end())
        pairs.push_back(json::array({name, *value}));
    }
    decoded = std::move(pairs);
  }
}

}  // namespace searchclient
