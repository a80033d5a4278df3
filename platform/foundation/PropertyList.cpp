/*
 * Reads and writes XML property lists through libxml2. Parsing builds a libxml2 tree, demands a
 * plist root with one element inside, and turns that element into a PropertyValue by recursion;
 * the first thing that does not fit makes the whole result absent. Writing walks a PropertyValue
 * in the same way into a memory buffer and hands back text only after every step has succeeded.
 * Both directions initialize libxml2 first and stop at the same nesting limit. The file functions
 * put AtomicFile around these two paths.
 */
#include "platform/foundation/PropertyList.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlwriter.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Base64.h"

namespace platform {
namespace {

using Seconds = std::chrono::duration<std::int64_t>;

// The first and last second a four-digit year can show.
constexpr std::int64_t kEarliestDate = -62'167'219'200;  // 0000-01-01T00:00:00Z
constexpr std::int64_t kLatestDate = 253'402'300'799;    // 9999-12-31T23:59:59Z

// Runs xmlInitParser once, and makes threads that arrive meanwhile wait until it has finished.
void initializeLibxml() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

bool isXmlWhitespace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isXmlWhitespace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isXmlWhitespace(text.back())) text.remove_suffix(1);
  return text;
}

// Base64 in a property list may be broken over indented lines, so whitespace inside the text has
// to go as well as that at its ends.
std::string withoutWhitespace(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (!isXmlWhitespace(c)) kept += c;
  }
  return kept;
}

// Valid UTF-8 made only of characters XML 1.0 can carry.
bool isXmlText(std::string_view text) {
  // Indexed by the sequence length in bytes; lengths 0 and 1 have no minimum to keep.
  constexpr std::uint32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Bytes 0x80 to 0xBF only continue a character, so as a lead they get length 0 and are
    // refused, like those from 0xF8 up.
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC0 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF8 ? 4
                                             : 0;
    if (length == 0 || i + length > text.size()) return false;
    // The shifted mask leaves just the lead byte's payload bits. For C3 A9 the length is 2 and the
    // mask 0x1F, so the lead gives 3, and 3 << 6 | 0x29 is U+00E9.
    std::uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      point = point << 6 | (next & 0x3F);
    }
    const bool overlong = length > 1 && point < kSmallestOfLength[length];
    const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
    const bool forbiddenControl = point < 0x20 && point != '\t' && point != '\n' && point != '\r';
    if (overlong || surrogate || forbiddenControl || point > 0x10FFFF || point == 0xFFFE || point == 0xFFFF) {
      return false;
    }
    i += length;
  }
  return true;
}

// Decimal text, with surrounding whitespace and a leading '+' allowed.
template <typename Number>
std::optional<Number> parseNumber(std::string_view text) {
  text = trimmed(text);
  // std::from_chars accepts no leading '+', so one is dropped here. "+-5" keeps its plus and is
  // therefore refused below.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text: "12x" stops at the x and is refused. An integer too
  // large for its type, such as 9223372036854775808 for std::int64_t, sets the error instead of
  // wrapping.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string formatReal(double value) {
  char buffer[64];
  // Without a precision, std::to_chars writes the shortest text that reads back as the same
  // double, so 0.1 stays "0.1". The buffer is ample for that, which is why the error code is not
  // looked at.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Reads exactly `count` digits, refusing signs and spaces. The caller must have checked that at +
// count lies within the text.
std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// "YYYY-MM-DDTHH:MM:SSZ", nothing else.
std::optional<PropertyValue::Date> parseDate(std::string_view text) {
  text = trimmed(text);
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z') {
    return std::nullopt;
  }
  const auto year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
  const auto hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // ok() refuses days the calendar lacks, such as 2023-02-29. A leap second written as 23:59:60 is
  // refused too.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  const auto midnight = std::chrono::time_point_cast<Seconds>(std::chrono::sys_days(date));
  // For 1970-01-02T01:00:00Z, midnight is 86400 and the hour adds 3600, giving 90000.
  const std::int64_t seconds = midnight.time_since_epoch().count() + *hour * 3600 + *minute * 60 + *second;
  return PropertyValue::Date{static_cast<double>(seconds)};
}

std::optional<std::string> formatDate(PropertyValue::Date date) {
  if (!std::isfinite(date.secondsSince1970)) return std::nullopt;
  // Rounds down rather than towards zero, so that times before 1970 stay in the second they fall
  // in: -0.5 becomes -1, which is 1969-12-31T23:59:59Z.
  const double whole = std::floor(date.secondsSince1970);
  // Must come before the cast to std::int64_t below, which is undefined for a double outside that
  // type's range. It also keeps the year to the four digits parseDate expects.
  if (whole < static_cast<double>(kEarliestDate) || whole > static_cast<double>(kLatestDate)) {
    return std::nullopt;
  }
  const std::chrono::sys_time<Seconds> time{Seconds(static_cast<std::int64_t>(whole))};
  // Flooring to the day keeps time - day within 0 to 86399 seconds before 1970 as well: second -1
  // falls on day -1, at 23:59:59.
  const auto day = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day ymd(day);
  const std::chrono::hh_mm_ss clock(time - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return std::string(text);
}

// An element in a namespace does not match, even when its local name does.
bool isNamed(const xmlNode* node, std::string_view name) {
  return node->ns == nullptr && reinterpret_cast<const char*>(node->name) == name;
}

// The text of an element that may hold only text; absent when it holds anything else, such as
// an element or an entity reference left unexpanded.
std::optional<std::string> textOf(const xmlNode* element) {
  std::string text;
  for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
    // A comment or CDATA section splits the text into several nodes, so the pieces are joined in
    // document order.
    if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
      if (child->content != nullptr) text += reinterpret_cast<const char*>(child->content);
    } else if (child->type != XML_COMMENT_NODE && child->type != XML_PI_NODE) {
      return std::nullopt;
    }
  }
  return text;
}

// The elements inside a container; absent when it also holds text other than whitespace.
std::optional<std::vector<const xmlNode*>> elementsOf(const xmlNode* container) {
  std::vector<const xmlNode*> elements;
  for (const xmlNode* child = container->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE) {
      elements.push_back(child);
    } else if (child->type == XML_TEXT_NODE) {
      if (child->content != nullptr && !trimmed(reinterpret_cast<const char*>(child->content)).empty()) {
        return std::nullopt;
      }
    } else if (child->type != XML_COMMENT_NODE && child->type != XML_PI_NODE) {
      // A CDATA section ends up here too, so even a blank one makes the container unreadable.
      return std::nullopt;
    }
  }
  return elements;
}

// Declared ahead because arrays and dictionaries call back into it for what they hold.
std::optional<PropertyValue> readValue(const xmlNode* element, int depth);

// Hands the element's whole text to `parse`, which returns an optional. An empty element passes an
// empty text, which is a valid string but not a valid integer.
template <typename Parse>
std::optional<PropertyValue> readScalar(const xmlNode* element, Parse parse) {
  const auto text = textOf(element);
  if (!text) return std::nullopt;
  auto value = parse(*text);
  if (!value) return std::nullopt;
  return PropertyValue(std::move(*value));
}

// The element's name already gives the value, so nothing but whitespace, comments and processing
// instructions may stand inside it.
std::optional<PropertyValue> readBoolean(const xmlNode* element, bool value) {
  const auto inside = elementsOf(element);
  if (!inside || !inside->empty()) return std::nullopt;
  return PropertyValue(value);
}

std::optional<PropertyValue> readArray(const xmlNode* element, int depth) {
  const auto elements = elementsOf(element);
  // `depth` is the number of containers around this one, 0 for the outermost, so at most kMaxDepth
  // can nest. The limit also bounds the recursion, and with it the stack a document can use.
  if (!elements || depth >= PropertyValue::kMaxDepth) return std::nullopt;
  PropertyValue::Array array;
  for (const xmlNode* child : *elements) {
    auto value = readValue(child, depth + 1);
    if (!value) return std::nullopt;
    array.push_back(std::move(*value));
  }
  return PropertyValue(std::move(array));
}

// Keys and values alternate; a key given twice is ambiguous and rejected.
std::optional<PropertyValue> readDictionary(const xmlNode* element, int depth) {
  const auto elements = elementsOf(element);
  if (!elements || elements->size() % 2 != 0 || depth >= PropertyValue::kMaxDepth) return std::nullopt;
  PropertyValue::Dictionary dictionary;
  for (std::size_t i = 0; i < elements->size(); i += 2) {
    if (!isNamed((*elements)[i], "key")) return std::nullopt;
    auto key = textOf((*elements)[i]);
    auto value = readValue((*elements)[i + 1], depth + 1);
    // emplace reports false when the key is already there, which is how a repeated key is caught.
    if (!key || !value || !dictionary.emplace(std::move(*key), std::move(*value)).second) return std::nullopt;
  }
  return PropertyValue(std::move(dictionary));
}

std::optional<PropertyValue> readValue(const xmlNode* element, int depth) {
  // The text is kept exactly as written, without trimming, since whitespace is part of a string;
  // numbers and dates trim theirs while parsing.
  if (isNamed(element, "string")) {
    return readScalar(element, [](const std::string& text) { return std::optional(text); });
  }
  if (isNamed(element, "integer")) return readScalar(element, parseNumber<std::int64_t>);
  if (isNamed(element, "real")) return readScalar(element, parseNumber<double>);
  if (isNamed(element, "date")) return readScalar(element, parseDate);
  if (isNamed(element, "data")) {
    return readScalar(element,
                      [](const std::string& text) { return Base64::decode(withoutWhitespace(text)); });
  }
  if (isNamed(element, "true")) return readBoolean(element, true);
  if (isNamed(element, "false")) return readBoolean(element, false);
  if (isNamed(element, "array")) return readArray(element, depth);
  if (isNamed(element, "dict")) return readDictionary(element, depth);
  return std::nullopt;
}

struct DocumentDeleter {
  void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

struct BufferDeleter {
  void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};

struct WriterDeleter {
  void operator()(xmlTextWriter* writer) const { xmlFreeTextWriter(writer); }
};

// Builds the document with libxml2's writer, which escapes markup; every call is checked.
class PlistWriter {
 public:
  // Either allocation can fail and give null. The writer then stays empty, which document() checks
  // before using it.
  PlistWriter() : buffer_(xmlBufferCreate()) {
    if (buffer_) writer_.reset(xmlNewTextWriterMemory(buffer_.get(), 0));
  }

  // Call it once per writer: the buffer is not emptied between calls, so a second document would
  // follow the first.
  std::optional<std::string> document(const PropertyValue& root) {
    if (!writer_) return std::nullopt;
    // The && chain stops at the first step that fails. The plist element has no end call of its
    // own, because xmlTextWriterEndDocument closes whatever is still open. The flush has to come
    // before the buffer is read, or the end of the text could be missing.
    const bool written =
        xmlTextWriterSetIndent(writer_.get(), 1) >= 0 &&
        xmlTextWriterSetIndentString(writer_.get(), BAD_CAST "\t") >= 0 &&
        xmlTextWriterStartDocument(writer_.get(), "1.0", "UTF-8", nullptr) >= 0 &&
        xmlTextWriterStartElement(writer_.get(), BAD_CAST "plist") >= 0 &&
        xmlTextWriterWriteAttribute(writer_.get(), BAD_CAST "version", BAD_CAST "1.0") >= 0 &&
        value(root, 0) && xmlTextWriterEndDocument(writer_.get()) >= 0 &&
        xmlTextWriterFlush(writer_.get()) >= 0;
    if (!written) return std::nullopt;
    // Copied out, because the buffer is freed together with this object.
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(buffer_.get())),
                       static_cast<std::size_t>(xmlBufferLength(buffer_.get())));
  }

 private:
  // Writes one value and, by recursion, all it holds. On false the buffer may contain half a
  // document, which document() then discards.
  bool value(const PropertyValue& value, int depth) {
    switch (value.type()) {
      case PropertyValue::Type::null:
        return false;
      case PropertyValue::Type::boolean:
        return emptyElement(*value.boolValue() ? "true" : "false");
      case PropertyValue::Type::integer:
        return textElement("integer", std::to_string(*value.integerValue()));
      case PropertyValue::Type::real:
        return textElement("real", formatReal(*value.doubleValue()));
      case PropertyValue::Type::string:
        return textElement("string", *value.stringValue());
      case PropertyValue::Type::data:
        return textElement("data", Base64::encode(*value.dataValue()));
      case PropertyValue::Type::date: {
        const auto text = formatDate(*value.dateValue());
        return text && textElement("date", *text);
      }
      case PropertyValue::Type::array:
        // The same limit as in readArray, so nesting that can be written can also be read back.
        if (depth >= PropertyValue::kMaxDepth || !start("array")) return false;
        for (const auto& element : *value.arrayValue()) {
          // `this->` is needed because the parameter hides the method of the same name.
          if (!this->value(element, depth + 1)) return false;
        }
        return end();
      case PropertyValue::Type::dictionary:
        if (depth >= PropertyValue::kMaxDepth || !start("dict")) return false;
        for (const auto& [key, element] : *value.dictionaryValue()) {
          if (!textElement("key", key) || !this->value(element, depth + 1)) return false;
        }
        return end();
    }
    return false;
  }

  bool start(const char* name) { return xmlTextWriterStartElement(writer_.get(), BAD_CAST name) >= 0; }

  bool end() { return xmlTextWriterEndElement(writer_.get()) >= 0; }

  bool emptyElement(const char* name) { return start(name) && end(); }

  bool textElement(const char* name, const std::string& text) {
    // This refuses an embedded NUL as well; c_str() would otherwise make libxml2 end the text
    // there without an error.
    if (!isXmlText(text)) return false;
    return xmlTextWriterWriteElement(writer_.get(), BAD_CAST name, BAD_CAST text.c_str()) >= 0;
  }

  std::unique_ptr<xmlBuffer, BufferDeleter> buffer_;
  // Declared after the buffer so that it is freed first: it writes into the buffer.
  std::unique_ptr<xmlTextWriter, WriterDeleter> writer_;
};

}  // namespace

std::optional<PropertyValue> PropertyList::parse(std::string_view bytes) {
  // xmlReadMemory takes the size as an int, so longer input is turned away before the cast can
  // change its value.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  initializeLibxml();
  // No XML_PARSE_NOENT: entities stay unexpanded (and then fail as unexpected nodes); no DTD is loaded.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  std::unique_ptr<xmlDoc, DocumentDeleter> document(
      xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, options));
  if (!document) return std::nullopt;
  const xmlNode* root = xmlDocGetRootElement(document.get());
  // Only the root's name is checked; its version attribute is not looked at.
  if (root == nullptr || !isNamed(root, "plist")) return std::nullopt;
  const auto elements = elementsOf(root);
  if (!elements || elements->size() != 1) return std::nullopt;
  return readValue(elements->front(), 0);
}

std::optional<PropertyValue> PropertyList::parse(const Data& bytes) {
  return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A file that cannot be read and one that does not parse look the same to the caller: both are
// absent.
std::optional<PropertyValue> PropertyList::readFile(const std::filesystem::path& path) {
  const auto contents = AtomicFile::read(path, AtomicFile::kDocumentBytes);
  if (!contents) return std::nullopt;
  return parse(*contents);
}

std::optional<std::string> PropertyList::serialize(const PropertyValue& value) {
  initializeLibxml();
  return PlistWriter().document(value);
}

bool PropertyList::writeFile(const PropertyValue& value, const std::filesystem::path& path) {
  const auto document = serialize(value);
  // The document is complete before the file is touched, so a value that cannot be serialized
  // never reaches AtomicFile.
  return document && AtomicFile::write(path, *document);
}

}  // namespace platform
