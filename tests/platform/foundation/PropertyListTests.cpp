/*
 * Checks PropertyList, which turns a PropertyValue into an XML property list and back, in memory
 * and on disk. Serializing and parsing both give an optional: a value with no XML form, or a
 * document that breaks a rule, yields nothing instead of a partial result. The in-memory tests
 * feed in values or hand-built documents. The on-disk tests use the fixture's device directory to
 * check replacing, failed writes and the refusal of entity references.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/PropertyList.h"
#include "tests/platform/foundation/NestedPropertyValue.h"
#include "tests/support/PlatformFixture.h"

using platform::AtomicFile;
using platform::Data;
using platform::PropertyList;
using platform::PropertyValue;
namespace fs = std::filesystem;

namespace {

// Supplies a correct header and root, so a test that passes a faulty body fails for that body and
// not for its wrapping.
std::string document(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// Builds the nesting as text, because serialize refuses values this deep and could not produce the
// input. A depth of 2 gives two opening tags followed by two closing ones.
std::string nestedArrayElements(int depth) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    open += "<array>";
    close += "</array>";
  }
  return open + close;
}

TEST(PropertyList, RoundTripsEveryType) {
  // The entries are chosen for what XML tends to lose: "]]>" may not stand raw in text, a parser
  // turns an unescaped "\r\n" into "\n", and blanks at the ends are easily trimmed. The reals
  // include the smallest positive double, so they must be written with enough digits to read back
  // exactly. "deep" stops at kMaxDepth - 1 because the dictionary around it adds one level.
  const PropertyValue value = PropertyValue::Dictionary{
      {"markup", "<a href=\"x\">&amp;</a> ]]> 'quoted'"},
      {"spacing", "  leading, trailing  \r\n\ttabbed  "},
      {"unicode", "caf\xC3\xA9 \xF0\x9F\x94\x91"},
      {"empty", ""},
      {"integers", PropertyValue::Array{0, -1, std::numeric_limits<std::int64_t>::min(),
                                        std::numeric_limits<std::int64_t>::max()}},
      {"reals", PropertyValue::Array{0.1, -1e300, 5e-324, std::numeric_limits<double>::infinity()}},
      {"flags", PropertyValue::Array{true, false}},
      {"blob", Data{0, 1, 2, 253, 254, 255}},
      {"noBytes", Data{}},
      {"when", PropertyValue::Date{1'700'000'000}},
      {"nothing", PropertyValue::Array{PropertyValue::Array{}, PropertyValue::Dictionary{}}},
      {"deep", foundationtest::nestedPropertyArrays(PropertyValue::kMaxDepth - 1)},
  };
  const auto text = PropertyList::serialize(value);
  ASSERT_TRUE(text);
  EXPECT_EQ(PropertyList::parse(*text), value) << *text;
}

TEST(PropertyList, ReadsAHandWrittenDocument) {
  // The document type names a file that does not exist, so parsing must succeed without loading
  // it. Blanks around the integer and line breaks within the base64 are accepted: "AAEC" gives 0,
  // 1, 2 and "/w==" gives 255. The CDATA text is taken literally.
  const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist SYSTEM "file:///nonexistent/plist.dtd">
<plist version="1.0">
<!-- settings -->
<dict>
	<key>Name</key>
	<string>Keyvant &amp; co</string>
	<key>Build</key>
	<integer> 42 </integer>
	<key>Ratio</key>
	<real>+2.5</real>
	<key>Payload</key>
	<data>
	AAEC
	/w==
	</data>
	<key>Released</key>
	<date>2023-11-14T22:13:20Z</date>
	<key>Raw</key>
	<string><![CDATA[<kept>]]></string>
</dict>
</plist>)";
  const PropertyValue expected = PropertyValue::Dictionary{
      {"Name", "Keyvant & co"},
      {"Build", 42},
      {"Ratio", 2.5},
      {"Payload", Data{0, 1, 2, 255}},
      {"Released", PropertyValue::Date{1'700'000'000}},
      {"Raw", "<kept>"},
  };
  EXPECT_EQ(PropertyList::parse(text), expected);
}

TEST(PropertyList, DatesAreWholeSecondsInUtc) {
  // Covers both sides of the epoch, a leap day in a century year and the last second of year 9999,
  // the latest that can be written; one second more is refused in a later test.
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {-1, "1969-12-31T23:59:59Z"},
      {1.9, "1970-01-01T00:00:01Z"},
      {951'782'400, "2000-02-29T00:00:00Z"},
      {253'402'300'799, "9999-12-31T23:59:59Z"},
  };
  for (const auto& [seconds, text] : cases) {
    const auto written = PropertyList::serialize(PropertyValue::Date{seconds});
    ASSERT_TRUE(written) << text;
    EXPECT_NE(written->find(std::string("<date>") + text + "</date>"), std::string::npos) << *written;
    // Fractions are dropped downwards when writing, so 1.9 is read back as 1.
    EXPECT_EQ(PropertyList::parse(*written), PropertyValue(PropertyValue::Date{std::floor(seconds)})) << text;
  }
}

TEST(PropertyList, MalformedDocumentsAreAbsent) {
  // Where the fault is in the body, document() keeps the rest valid. The out-of-range integer is
  // one above the largest 64-bit value, and 2023 has no 29 February. A duplicate key rejects the
  // whole document instead of letting one of the entries win.
  const struct {
    const char* label;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not xml", "plain words"},
      {"unclosed element", document("<dict><key>a</key><string>b</string>")},
      {"doctype only", "<?xml version=\"1.0\"?>\n<!DOCTYPE plist SYSTEM \"plist.dtd\">\n"},
      {"no value", document("")},
      {"two values", document("<true/><false/>")},
      {"another root", "<list><true/></list>"},
      {"unknown element", document("<number>1</number>")},
      {"namespaced element", document("<x:string xmlns:x=\"urn:x\">a</x:string>")},
      {"letters in an integer", document("<integer>12a</integer>")},
      {"empty integer", document("<integer></integer>")},
      {"integer out of range", document("<integer>9223372036854775808</integer>")},
      {"bad real", document("<real>1.2.3</real>")},
      {"impossible date", document("<date>2023-02-29T00:00:00Z</date>")},
      {"date without zone", document("<date>2023-01-01T00:00:00</date>")},
      {"bad base64", document("<data>!!!!</data>")},
      {"content in true", document("<true>yes</true>")},
      {"element in a string", document("<string>a<b/></string>")},
      {"text in an array", document("<array>loose<true/></array>")},
      {"key without value", document("<dict><key>a</key></dict>")},
      {"value without key", document("<dict><string>a</string><string>b</string></dict>")},
      {"duplicate key", document("<dict><key>a</key><true/><key>a</key><false/></dict>")},
      {"too deep", document(nestedArrayElements(PropertyValue::kMaxDepth + 1))},
  };
  for (const auto& [label, text] : cases) EXPECT_FALSE(PropertyList::parse(text)) << label;
}

TEST(PropertyList, ValuesWithoutAnXmlFormAreNotWritten) {
  // A single bad part spoils the whole value, as with the null inside an array inside a
  // dictionary. Control characters such as 0x01 cannot appear in XML 1.0 even as character
  // references, so escaping would not help.
  const struct {
    const char* label;
    PropertyValue value;
  } cases[] = {
      {"null", PropertyValue()},
      {"nested null", PropertyValue::Dictionary{{"a", PropertyValue::Array{1, PropertyValue()}}}},
      {"control character", "bell\x07"},
      {"control character in a key", PropertyValue::Dictionary{{"a\x01", 1}}},
      {"invalid UTF-8", "\xC3("},
      {"encoded surrogate", "\xED\xA0\x80"},
      {"date that is not a number", PropertyValue::Date{std::numeric_limits<double>::quiet_NaN()}},
      {"date after year 9999", PropertyValue::Date{253'402'300'800}},
      {"too deep", foundationtest::nestedPropertyArrays(PropertyValue::kMaxDepth + 1)},
  };
  for (const auto& [label, value] : cases) EXPECT_FALSE(PropertyList::serialize(value)) << label;
}

class PropertyListOnDisk : public testsupport::PlatformFixture {
 protected:
  fs::path file() const { return device.path() / "Settings.plist"; }
};

TEST_F(PropertyListOnDisk, WritesReadsAndReplaces) {
  ASSERT_TRUE(PropertyList::writeFile(PropertyValue::Dictionary{{"version", 1}}, file()));
  ASSERT_TRUE(PropertyList::writeFile(PropertyValue::Dictionary{{"version", 2}}, file()));
  EXPECT_EQ(PropertyList::readFile(file()), PropertyValue(PropertyValue::Dictionary{{"version", 2}}));
}

TEST_F(PropertyListOnDisk, AFailedWriteLeavesTheOldFileAndNoLeftovers) {
  ASSERT_TRUE(PropertyList::writeFile(PropertyValue("kept"), file()));
  // A null value has no XML form, so this write fails and the existing file must keep its
  // contents.
  EXPECT_FALSE(PropertyList::writeFile(PropertyValue(), file()));
  // Fails because the parent directory is missing; writeFile does not create it.
  EXPECT_FALSE(PropertyList::writeFile(PropertyValue("lost"), device.path() / "missing" / "Settings.plist"));
  EXPECT_EQ(PropertyList::readFile(file()), PropertyValue("kept"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(device.path())) ++files;
  // Exactly one entry means that neither a temporary file nor the "missing" directory was left
  // behind. The count relies on the device directory holding nothing else at the start.
  EXPECT_EQ(files, 1U);
}

TEST_F(PropertyListOnDisk, MissingOrUnreadableFilesAreAbsent) {
  EXPECT_FALSE(PropertyList::readFile(file()));
  // The path exists but is a directory, which must be reported as absent just like a missing file.
  EXPECT_FALSE(PropertyList::readFile(device.path()));
}

TEST_F(PropertyListOnDisk, EntitiesAreNeverExpanded) {
  const fs::path secret = device.path() / "secret.txt";
  // The file really exists and is readable, so the parse below must fail because entities are
  // refused, not because the target cannot be opened.
  ASSERT_TRUE(AtomicFile::write(secret, "classified"));
  const std::string external = "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY leak SYSTEM \"file://" +
                               secret.string() + "\">]>\n<plist><string>&leak;</string></plist>";
  std::string laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY l0 \"ha\">";
  // Each level refers to the one below ten times, so l9 would expand to 10^9 copies of "ha", about
  // two billion bytes. The parse has to give up without building that text.
  for (int i = 1; i < 10; ++i) {
    laughs += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) laughs += "&l" + std::to_string(i - 1) + ";";
    laughs += "\">";
  }
  laughs += "]>\n<plist><string>&l9;</string></plist>";
  // Even a short internal entity is refused. Predefined ones such as &amp; are still read, as the
  // hand-written document shows.
  const std::string internal =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [<!ENTITY name "
      "\"value\">]>\n<plist><string>&name;</string></plist>";

  EXPECT_FALSE(PropertyList::parse(external));
  EXPECT_FALSE(PropertyList::parse(laughs));
  EXPECT_FALSE(PropertyList::parse(internal));
}

}  // namespace
