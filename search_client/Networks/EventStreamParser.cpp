#include "search_client/Networks/EventStreamParser.h"

#include <algorithm>
#include <charconv>

#include "search_client/Utils/UTF8.h"

namespace searchclient {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isAllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

EventStreamParser::Output EventStreamParser::feed(std::string_view bytes) {
  Output output;
  while (!bytes.empty()) {
    if (lineFeedMayFollow_) {
      lineFeedMayFollow_ = false;
      if (bytes.front() == '\n') {
        bytes.remove_prefix(1);
        continue;
      }
    }
    const auto end = bytes.find_first_of("\r\n");
    appendToLine(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    lineFeedMayFollow_ = bytes[end] == '\r';
    bytes.remove_prefix(end + 1);
    endLine(output);
  }
  return output;
}

void EventStreamParser::reset() { *this = EventStreamParser(); }

void EventStreamParser::appendToLine(std::string_view bytes) {
  line_ += bytes;
  // A stream may open with a byte order mark, which is not part of its first field name.
  if (atStreamStart_ && line_.size() >= kByteOrderMark.size()) {
    if (line_.starts_with(kByteOrderMark)) line_.erase(0, kByteOrderMark.size());
    atStreamStart_ = false;
  }
}

void EventStreamParser::endLine(Output& output) {
  atStreamStart_ = false;
  const std::string line = std::move(line_);
  line_.clear();
  if (line.empty()) {
    endEvent(output);
    return;
  }
  if (!UTF8::isValid(line)) {
    malformed_ = true;
    return;
  }
  if (line.front() == ':') return;
  const auto colon = line.find(':');
  if (colon == std::string::npos) {
    processField(line, {});
    return;
  }
  std::string_view value = std::string_view(line).substr(colon + 1);
  if (value.starts_with(' ')) value.remove_prefix(1);
  processField(std::string_view(line).substr(0, colon), value);
}

void EventStreamParser::processField(std::string_view name, std::string_view value) {
  if (name == "event") {
    eventType_ = value;
  } else if (name == "data") {
    if (!data_) data_.emplace();
    *data_ += value;
    *data_ += '\n';
  } else if (name == "id") {
    if (value.find('\0') == std::string_view::npos) id_ = std::string(value);
  } else if (name == "retry" && isAllDigits(value)) {
    std::int64_t milliseconds = 0;
    const auto result = std::from_chars(value.data(), value.data() + value.size(), milliseconds);
    if (result.ec == std::errc()) retry_ = milliseconds;
  }
}

void EventStreamParser::endEvent(Output& output) {
  if (!malformed_) {
    if (retry_) output.retry = retry_;
    if (data_) data_->pop_back();
    if (id_ || data_) output.events.push_back({std::move(id_), std::move(eventType_), std::move(data_)});
  }
  id_.reset();
  eventType_.clear();
  data_.reset();
  retry_.reset();
  malformed_ = false;
}

}  // namespace searchclient
