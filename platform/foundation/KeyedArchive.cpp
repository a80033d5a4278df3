/*
 * Turns a tree of property values into one flat byte string and back. The writer walks the tree
 * depth first, appending a tag and payload for each value, and the reader recurses in the same
 * order, taking bytes off the front of a shrinking view. Both halves share the tags, the version,
 * the big-endian widths and the depth limit, so a change to one needs the same change in the
 * other. Failure anywhere passes straight up through the recursion, and the caller gets no partial
 * result.
 */
#include "platform/foundation/KeyedArchive.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <string>
#include <string_view>

namespace platform {
namespace {

// Layout: the magic, a version byte, then one value. A value is a tag byte followed by its
// payload; numbers are big-endian, lengths and counts are 32-bit, dictionary keys are texts in
// strictly ascending order (so a key cannot appear twice).
constexpr std::array<std::uint8_t, 4> kMagic{'K', 'V', 'K', 'A'};
// The reader accepts exactly this number, so raising it makes it refuse every archive written
// before.
constexpr std::uint8_t kVersion = 1;

// These numbers are stored in archives: renumbering one would make existing bytes read as another
// type. A boolean is its tag alone, with no payload.
enum class Tag : std::uint8_t {
  null = 0,
  falseValue = 1,
  trueValue = 2,
  integer = 3,
  real = 4,
  string = 5,
  data = 6,
  date = 7,
  array = 8,
  dictionary = 9,
};

// After write() returns false the buffer still holds the part already appended, so it must be
// dropped, as archivedData does.
class ArchiveWriter {
 public:
  ArchiveWriter() {
    out_.assign(kMagic.begin(), kMagic.end());
    out_.push_back(kVersion);
  }

  bool write(const PropertyValue& value, int depth) {
    switch (value.type()) {
      case PropertyValue::Type::null:
        tag(Tag::null);
        return true;
      case PropertyValue::Type::boolean:
        tag(*value.boolValue() ? Tag::trueValue : Tag::falseValue);
        return true;
      case PropertyValue::Type::integer:
        tag(Tag::integer);
        // The cast keeps the two's complement bits, so -1 becomes eight 0xFF bytes and the
        // reader's cast back restores it.
        word(static_cast<std::uint64_t>(*value.integerValue()));
        return true;
      case PropertyValue::Type::real:
        tag(Tag::real);
        // Storing the bit pattern rather than a text keeps every double exact, including -0.0 and
        // the infinities.
        word(std::bit_cast<std::uint64_t>(*value.doubleValue()));
        return true;
      case PropertyValue::Type::date:
        tag(Tag::date);
        word(std::bit_cast<std::uint64_t>(value.dateValue()->secondsSince1970));
        return true;
      case PropertyValue::Type::string:
        tag(Tag::string);
        return bytes(*value.stringValue());
      case PropertyValue::Type::data:
        tag(Tag::data);
        return bytes(*value.dataValue());
      case PropertyValue::Type::array:
        tag(Tag::array);
        // The root has depth 0, so a list at depth kMaxDepth is refused even when empty, while a
        // plain value there is still written. The reader applies the same bound, which limits the
        // recursion on both sides.
        if (depth >= PropertyValue::kMaxDepth || !count(value.arrayValue()->size())) return false;
        for (const auto& element : *value.arrayValue()) {
          if (!write(element, depth + 1)) return false;
        }
        return true;
      case PropertyValue::Type::dictionary:
        tag(Tag::dictionary);
        if (depth >= PropertyValue::kMaxDepth || !count(value.dictionaryValue()->size())) return false;
        // The reader demands strictly ascending keys, so this relies on the dictionary iterating
        // in that order.
        for (const auto& [key, element] : *value.dictionaryValue()) {
          if (!bytes(key) || !write(element, depth + 1)) return false;
        }
        return true;
    }
    return false;
  }

  Data take() { return std::move(out_); }

 private:
  void tag(Tag tag) { out_.push_back(static_cast<std::uint8_t>(tag)); }

  void word(std::uint64_t value) {
    for (int shift = 56; shift >= 0; shift -= 8) out_.push_back(static_cast<std::uint8_t>(value >> shift));
  }

  bool count(std::size_t value) {
    if (value > std::numeric_limits<std::uint32_t>::max()) return false;
    for (int shift = 24; shift >= 0; shift -= 8) out_.push_back(static_cast<std::uint8_t>(value >> shift));
    return true;
  }

  template <typename Bytes>
  bool bytes(const Bytes& content) {
    if (!count(content.size())) return false;
    out_.insert(out_.end(), content.begin(), content.end());
    return true;
  }

  Data out_;
};

// Every read is checked against the bytes that remain; a count is never trusted for allocation.
class ArchiveReader {
 public:
  // Keeps only a view, so the bytes must outlive the reader; texts and data are copied out into
  // the values.
  explicit ArchiveReader(std::span<const std::uint8_t> input) : input_(input) {}

  std::optional<PropertyValue> readArchive() {
    const auto magic = take(kMagic.size());
    if (!magic || !std::equal(magic->begin(), magic->end(), kMagic.begin())) return std::nullopt;
    const auto version = byte();
    if (!version || *version != kVersion) return std::nullopt;
    auto root = value(0);
    // Bytes left over after the root value make the whole archive malformed.
    if (!root || !input_.empty()) return std::nullopt;
    return root;
  }

 private:
  std::optional<PropertyValue> value(int depth) {
    const auto tag = byte();
    if (!tag) return std::nullopt;
    // Casting an unknown byte is well defined because the enum has a fixed underlying type; it
    // matches no case and ends at the final return.
    switch (static_cast<Tag>(*tag)) {
      case Tag::null:
        return PropertyValue();
      case Tag::falseValue:
        return PropertyValue(false);
      case Tag::trueValue:
        return PropertyValue(true);
      case Tag::integer:
        return mapped(word(),
                      [](std::uint64_t bits) { return PropertyValue(static_cast<std::int64_t>(bits)); });
      case Tag::real:
        return mapped(word(), [](std::uint64_t bits) { return PropertyValue(std::bit_cast<double>(bits)); });
      case Tag::date:
        return mapped(word(), [](std::uint64_t bits) {
          return PropertyValue(PropertyValue::Date{std::bit_cast<double>(bits)});
        });
      case Tag::string:
        return mapped(lengthPrefixed(), [](std::span<const std::uint8_t> text) {
          return PropertyValue(std::string(text.begin(), text.end()));
        });
      case Tag::data:
        return mapped(lengthPrefixed(), [](std::span<const std::uint8_t> bytes) {
          return PropertyValue(Data(bytes.begin(), bytes.end()));
        });
      case Tag::array:
        return depth < PropertyValue::kMaxDepth ? array(depth) : std::nullopt;
      case Tag::dictionary:
        return depth < PropertyValue::kMaxDepth ? dictionary(depth) : std::nullopt;
    }
    return std::nullopt;
  }

  std::optional<PropertyValue> array(int depth) {
    const auto elements = count();
    if (!elements) return std::nullopt;
    PropertyValue::Array array;
    for (std::uint32_t i = 0; i < *elements; ++i) {
      auto element = value(depth + 1);
      if (!element) return std::nullopt;
      array.push_back(std::move(*element));
    }
    return PropertyValue(std::move(array));
  }

  std::optional<PropertyValue> dictionary(int depth) {
    const auto entries = count();
    if (!entries) return std::nullopt;
    PropertyValue::Dictionary dictionary;
    for (std::uint32_t i = 0; i < *entries; ++i) {
      const auto keyBytes = lengthPrefixed();
      if (!keyBytes) return std::nullopt;
      std::string key(keyBytes->begin(), keyBytes->end());
      // Because entries arrive in order, comparing with the last key is enough to find a
      // duplicate: after "b", both "a" and a second "b" are refused.
      if (!dictionary.empty() && !(dictionary.rbegin()->first < key)) return std::nullopt;
      auto element = value(depth + 1);
      if (!element) return std::nullopt;
      dictionary.emplace_hint(dictionary.end(), std::move(key), std::move(*element));
    }
    return PropertyValue(std::move(dictionary));
  }

  // A count of elements, each at least one byte long, cannot exceed what remains.
  std::optional<std::uint32_t> count() {
    const auto value = bigEndian(4);
    // With 3 bytes left, a count of 5 is refused before the loop starts. For a dictionary the
    // bound is loose, since an entry takes at least five bytes (a four-byte key length and a tag);
    // a shortfall there shows up while its entries are read.
    if (!value || *value > input_.size()) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
  }

  std::optional<std::span<const std::uint8_t>> lengthPrefixed() {
    const auto length = bigEndian(4);
    if (!length) return std::nullopt;
    return take(*length);
  }

  std::optional<std::uint64_t> word() { return bigEndian(8); }

  std::optional<std::uint8_t> byte() {
    const auto bytes = take(1);
    if (!bytes) return std::nullopt;
    return bytes->front();
  }

  std::optional<std::uint64_t> bigEndian(std::size_t width) {
    const auto bytes = take(width);
    if (!bytes) return std::nullopt;
    std::uint64_t value = 0;
    // Each step makes room for the next byte: 00 00 01 02 gives 1 after three bytes, then 1 * 256
    // + 2 = 258.
    for (std::uint8_t b : *bytes) value = value << 8 | b;
    return value;
  }

  std::optional<std::span<const std::uint8_t>> take(std::uint64_t length) {
    // Compared at 64 bits, before the narrowing casts below; a length of 0 succeeds with an empty
    // view.
    if (length > input_.size()) return std::nullopt;
    auto taken = input_.first(static_cast<std::size_t>(length));
    input_ = input_.subspan(static_cast<std::size_t>(length));
    return taken;
  }

  template <typename Raw, typename Make>
  static std::optional<PropertyValue> mapped(const std::optional<Raw>& raw, Make make) {
    if (!raw) return std::nullopt;
    return make(*raw);
  }

  std::span<const std::uint8_t> input_;
};

}  // namespace

std::optional<Data> KeyedArchiver::archivedData(const PropertyValue& rootObject) {
  ArchiveWriter writer;
  if (!writer.write(rootObject, 0)) return std::nullopt;
  return writer.take();
}

std::optional<PropertyValue> KeyedUnarchiver::unarchive(std::span<const std::uint8_t> bytes) {
  return ArchiveReader(bytes).readArchive();
}

std::optional<PropertyValue> KeyedUnarchiver::unarchive(std::span<const std::uint8_t> bytes,
                                                        PropertyValue::Type expected) {
  auto value = unarchive(bytes);
  if (!value || value->type() != expected) return std::nullopt;
  return value;
}

}  // namespace platform
