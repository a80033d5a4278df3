/*
 * Turns chunks of a server-sent event stream into events, keeping the unfinished line and event
 * between calls. Bytes gather in one line buffer until a CR or LF; the ended line is decoded and
 * sets a field, and a blank line hands over the event. Passing a length bound stops reading until
 * reset().
 */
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

// Digits only; a value past the bound, or too long to read, is the bound.
std::optional<std::int64_t> retryTimeOf(std::string_view value) {
  // from_chars alone would accept "-5" or the start of "12ab"; after this check its only failure
  // is overflow.
  if (!isAllDigits(value)) return std::nullopt;
  std::int64_t milliseconds = 0;
  const auto result = std::from_chars(value.data(), value.data() + value.size(), milliseconds);
  if (result.ec == std::errc::result_out_of_range) return EventStreamParser::kMaximumRetryTime;
  return std::min(milliseconds, EventStreamParser::kMaximumRetryTime);
}

}  // namespace

EventStreamParser::Output EventStreamParser::feed(std::string_view bytes) {
  Output output;
  while (!bytes.empty() && !exceededLimit_) {
    // The flag outlives the call: with "a\r" in one chunk and "\nb" in the next, the LF would
    // otherwise read as a blank line and end the event early.
    if (lineFeedMayFollow_) {
      lineFeedMayFollow_ = false;
      if (bytes.front() == '\n') {
        bytes.remove_prefix(1);
        continue;
      }
    }
    const auto end = bytes.find_first_of("\r\n");
    appendToLine(bytes.substr(0, end));
    if (end == std::string_view::npos || exceededLimit_) break;
    lineFeedMayFollow_ = bytes[end] == '\r';
    bytes.remove_prefix(end + 1);
    endLine(output);
  }
  // Events completed before the bound was passed are still returned along with the flag.
  output.exceededLimit = exceededLimit_;
  return output;
}

void EventStreamParser::reset() { *this = EventStreamParser(); }

void EventStreamParser::appendToLine(std::string_view bytes) {
  if (line_.size() + bytes.size() > kMaximumLineLength) {
    exceedLimit();
    return;
  }
  line_ += bytes;
  // A stream may open with a byte order mark, which is not part of its first field name.
  if (atStreamStart_ && line_.size() >= kByteOrderMark.size()) {
    // The mark may arrive split between chunks, so the test waits until three bytes are held.
    if (line_.starts_with(kByteOrderMark)) line_.erase(0, kByteOrderMark.size());
    atStreamStart_ = false;
  }
}

void EventStreamParser::endLine(Output& output) {
  atStreamStart_ = false;
  // Decoding waits for the whole line, so a character cut between two chunks is not replaced.
  const std::string line = UTF8::decodeReplacingInvalid(line_);
  line_.clear();
  if (line.empty()) {
    endEvent(output);
    return;
  }
  if (line.front() == ':') return;
  const auto colon = line.find(':');
  if (colon == std::string::npos) {
    processField(line, {}, output);
    return;
  }
  std::string_view value = std::string_view(line).substr(colon + 1);
  if (value.starts_with(' ')) value.remove_prefix(1);
  processField(std::string_view(line).substr(0, colon), value, output);
}

void EventStreamParser::processField(std::string_view name, std::string_view value, Output& output) {
  if (name == "event") {
    eventType_ = value;
  } else if (name == "data") {
    if (!data_) data_.emplace();
    if (data_->size() + value.size() + 1 > kMaximumDataLength) {
      exceedLimit();
      return;
    }
    *data_ += value;
    *data_ += '\n';
  } else if (name == "id") {
    // An id holding a NUL is ignored and an earlier one stays; a bare "id:" sets an empty id, not
    // an absent one.
    if (value.find('\0') == std::string_view::npos) id_ = std::string(value);
  } else if (name == "retry") {
    if (const auto milliseconds = retryTimeOf(value)) output.retry = milliseconds;
  }
}

void EventStreamParser::endEvent(Output& output) {
  // Each data line added a newline, so "a" and "b" give "a\nb" once the last is removed.
  if (data_) data_->pop_back();
  if (id_ || data_) output.events.push_back({std::move(id_), std::move(eventType_), std::move(data_)});
  // A moved-from optional still holds a value; without the resets the next blank line would push
  // another event.
  id_.reset();
  eventType_.clear();
  data_.reset();
}

void EventStreamParser::exceedLimit() {
  exceededLimit_ = true;
  line_ = std::string();
  data_.reset();
}

}  // namespace searchclient
