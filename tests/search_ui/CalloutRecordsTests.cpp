/*
 * Checks the plain value types behind the callouts: label and value rows, field labels, attachment
 * records and split address lists. Nearly all the tests walk a table of inputs in one loop and
 * print the input when a check fails, so a new rule is usually one more table line. The field
 * label tests need more, because labels are looked up in a bundle that is set for the whole
 * process. Their fixture points the kit at a bundle in the test's own folder and takes it away
 * again afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "search_ui/Callouts/AttachmentData.h"
#include "search_ui/Callouts/CallOutResult.h"
#include "search_ui/Callouts/CalloutVCData.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "tests/support/PlatformFixture.h"

namespace searchkittest {
namespace {

using searchkit::AttachmentData;
using searchkit::AttachmentType;
using searchkit::CallOutFields;
using searchkit::CalloutVCData;
using searchkit::DataLabelAndValue;
using searchkit::I18NUtil;

// Labels are compared by exact case, and a repeated label gives its first row: "name" finds "Ann"
// and not "Bo", while "phone" does not find "Phone". A key without a row gives no value at all,
// which a caller can tell apart from a row whose value is empty.
TEST(CalloutRowsTest, VauleForTakesTheFirstRowWithExactlyTheLabel) {
  const std::vector<DataLabelAndValue> rows = {{"name", "Ann"}, {"Phone", "1"}, {"name", "Bo"}};
  struct Case {
    std::vector<DataLabelAndValue> rows;
    std::string key;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {rows, "name", "Ann"},        {rows, "Phone", "1"},     {rows, "phone", std::nullopt},
      {rows, "Name", std::nullopt}, {rows, "", std::nullopt}, {{}, "name", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(searchkit::vauleFor(c.rows, c.key), c.expected) << c.key;
}

// The kit reads its texts from a bundle of the test's own.
class CallOutFieldsTest : public testsupport::PlatformFixture {
 protected:
  // The folder has to exist before writeTable runs, because an ofstream does not create missing
  // directories and would write nothing without raising an error. I18NUtil is reset after the
  // bundle changes, so lookups start anew from the bundle just set.
  CallOutFieldsTest() {
    std::filesystem::create_directories(bundle / "en.lproj");
    searchkit::KeloSearchKit::setFrameworkBundle(platform::Bundle(bundle));
    I18NUtil::reset();
  }
  // The bundle setting is static and outlives the fixture object, so it is undone here, followed
  // by the same reset as in the constructor. Otherwise later tests would look up their texts in
  // this test's folder.
  ~CallOutFieldsTest() override {
    searchkit::KeloSearchKit::setFrameworkBundle(std::nullopt);
    I18NUtil::reset();
  }
  // Opening the stream truncates the file, so a second call replaces the table instead of adding
  // to it. The temporary stream closes at the end of the statement, which means the entries are on
  // disk before the caller's next lookup.
  void writeTable(const std::string& entries) {
    std::ofstream(bundle / "en.lproj" / "KeloSearchKit.strings") << entries;
  }

  // The initializer runs before the constructor body and after the base fixture is built, so
  // device is ready here and the path is ready for the constructor.
  std::filesystem::path bundle = device.path() / "KeloSearchKit.framework";
};

// No table is written in this test, so the expected labels are the ones used when the bundle has
// no strings file. Case matters here too: "support extn" finds nothing although "Support Extn" is
// a label.
TEST_F(CallOutFieldsTest, TypeForFindsTheMemberOfAnExactLabel) {
  struct Case {
    std::string text;
    std::optional<CallOutFields> expected;
  };
  const std::vector<Case> cases = {
      {"Employee ID", CallOutFields::employeeId},
      {"Email Address", CallOutFields::emailId},
      {"kuid", CallOutFields::kuid},
      {"Mobile Number", CallOutFields::mobileNumber},
      {"Seat Location", CallOutFields::seatLocation},
      {"Extension", CallOutFields::extensionNumber},
      {"name", CallOutFields::name},
      {"Phone", CallOutFields::phone},
      {"photoURL", CallOutFields::photoURL},
      {"departmentName", CallOutFields::departmentName},
      {"designation", CallOutFields::designation},
      {"Reporting to", CallOutFields::reportingTo},
      {"Team Mail", CallOutFields::departmentEmail},
      {"Description", CallOutFields::descriptionText},
      {"Support Extn", CallOutFields::supportExtension},
      {"Tribo Group", CallOutFields::triboGroup},
      {"Jabbro Channel", CallOutFields::jabbroChannel},
      {"Support Email", CallOutFields::supportEmail},
      {"support extn", std::nullopt},
      {"TelePhone No", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CallOutFields::typeFor(c.text), c.expected) << c.text;
    // A found member must give back the very text it was found by. Cases without a member are
    // skipped, as dereferencing an empty optional is undefined.
    if (c.expected) {
      EXPECT_EQ(c.expected->description(), c.text);
    }
  }
}

// Translations can make two labels equal, and the lookup then settles on one member. Here
// mobileNumber and phone both read "Phone", and the lookup gives mobileNumber. The untranslated
// "Mobile Number" stops matching, because the table's text takes its place.
TEST_F(CallOutFieldsTest, ALabelTranslatedLikeAnEarlierMemberFindsThatMember) {
  writeTable(
      "\"searchsdk_callout_staffa_mobile_number\" = \"Phone\";\n"
      "\"searchsdk_callout_staffa_extension\" = \"Support Extn\";\n");
  struct Case {
    std::string text;
    std::optional<CallOutFields> expected;
  };
  const std::vector<Case> cases = {
      {"Phone", CallOutFields::mobileNumber},
      {"Support Extn", CallOutFields::extensionNumber},
      {"Mobile Number", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CallOutFields::typeFor(c.text), c.expected) << c.text;
  // The member that loses the lookup still has its own label. Going from phone to its text and
  // back therefore ends at mobileNumber, so a label is not a unique key for a member.
  EXPECT_EQ(CallOutFields(CallOutFields::phone).description(), "Phone");
}

// The label "b" stands on both sides of "a", so sorting the rows, or merging those with equal
// labels, would fail here.
TEST(CallOutResultTest, KeepsTheOrderOfItsRows) {
  const std::vector<DataLabelAndValue> rows = {{"b", "1"}, {"a", "2"}, {"b", "3"}};
  EXPECT_EQ(searchkit::CallOutResult{rows}.keyValuepair, rows);
}

// A name without a dot counts as its own extension, which is why "pdf" is a pdf and "README" falls
// to others. Spellings match one by one: "PNG" and "Zip" are known, "JPG" and "PDF" are not. In
// "archive.tar.gz" just "gz" is looked at.
TEST(AttachmentRecordsTest, FileTypeByTheCaseSensitiveTextAfterTheLastDot) {
  struct Case {
    std::string name;
    AttachmentType expected;
    std::string imageName;
  };
  const std::vector<Case> cases = {
      {"photo.png", AttachmentType::pictures, "searchsdk-docs-image"},
      {"photo.PNG", AttachmentType::pictures, "searchsdk-docs-image"},
      {"a.jpeg", AttachmentType::pictures, "searchsdk-docs-image"},
      {"a.JPG", AttachmentType::others, "searchsdk-docs-unknown"},
      {"report.final.PDF", AttachmentType::others, "searchsdk-docs-unknown"},
      {"report.final.pdf", AttachmentType::pdf, "searchsdk-docs-pdf"},
      {"a.Zip", AttachmentType::zip, "searchsdk-docs-zip"},
      {"archive.tar.gz", AttachmentType::others, "searchsdk-docs-unknown"},
      {"letter.doc", AttachmentType::documents, "searchsdk-docs-word"},
      {"notes.txt", AttachmentType::text, "searchsdk-docs-text"},
      {"song.mp3", AttachmentType::musics, "searchsdk-docs-music"},
      {"clip.mkv", AttachmentType::videos, "searchsdk-docs-video"},
      {"deck.ppt", AttachmentType::presentations, "searchsdk-docs-powerpoint"},
      {"deck.pptx", AttachmentType::others, "searchsdk-docs-unknown"},
      {"budget.xlsx", AttachmentType::spreadSheets, "searchsdk-docs-show"},
      {"README", AttachmentType::others, "searchsdk-docs-unknown"},
      {"pdf", AttachmentType::pdf, "searchsdk-docs-pdf"},
      {"name.", AttachmentType::others, "searchsdk-docs-unknown"},
      {"", AttachmentType::others, "searchsdk-docs-unknown"},
  };
  for (const auto& c : cases) {
    const auto type = CalloutVCData::getAttachmentFileType(c.name);
    EXPECT_EQ(type, c.expected) << c.name;
    AttachmentData record;
    record.setType(type);
    EXPECT_EQ(record.imageName(), c.imageName) << c.name;
  }
}

// The icon is filled in by setType, not worked out from the type on reading. A record whose type
// was set to none therefore has the unknown icon, while a record never given a type has an empty
// name.
TEST(AttachmentRecordsTest, IconOnlyOnceATypeIsSetAndTheUnknownOneForNone) {
  AttachmentData record;
  EXPECT_EQ(record.imageName(), "") << "never set: no icon";
  record.setType(AttachmentType::pdf);
  EXPECT_EQ(record.imageName(), "searchsdk-docs-pdf");
  record.setType(std::nullopt);
  EXPECT_EQ(record.type(), std::nullopt);
  EXPECT_EQ(record.imageName(), "searchsdk-docs-unknown");
}

// The list is written out by hand, so a new type is checked here once it is added to it.
TEST(AttachmentRecordsTest, TypeRawValuesAreTheCaseNames) {
  for (const auto type :
       {AttachmentType::pdf, AttachmentType::documents, AttachmentType::presentations,
        AttachmentType::pictures, AttachmentType::musics, AttachmentType::videos, AttachmentType::zip,
        AttachmentType::spreadSheets, AttachmentType::others, AttachmentType::text}) {
    EXPECT_EQ(searchkit::attachmentTypeFromRawValue(searchkit::rawValue(type)), type);
  }
  EXPECT_EQ(searchkit::rawValue(AttachmentType::spreadSheets), "spreadSheets");
  EXPECT_EQ(searchkit::attachmentTypeFromRawValue("spreadsheets"), std::nullopt);
  EXPECT_EQ(searchkit::attachmentTypeFromRawValue(""), std::nullopt);
}

// Sizes are divided by 1024 per unit and cut, not rounded: 1536 is 1.5 KB and shows as "1 KB", and
// 1048575 stays at "1023 KB". The whole text must be one integer, with at most one sign, to be
// converted. A leading blank, an inner blank or a number beyond 64 bits leaves the text as it was.
TEST(AttachmentRecordsTest, AByteCountBecomesASizeTextAndOtherTextsStay) {
  struct Case {
    std::string size;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"0", "0 bytes"},
      {"1023", "1023 bytes"},
      {"1024", "1 KB"},
      {"1536", "1 KB"},
      {"1048575", "1023 KB"},
      {"1048576", "1 MB"},
      {"1073741823", "1023 MB"},
      {"1073741824", "1 GB"},
      {"5368709120", "5 GB"},
      {"-5", "-5 bytes"},
      {"+2048", "2 KB"},
      {"12.5 KB", "12.5 KB"},
      {"12 345", "12 345"},
      {" 12", " 12"},
      {"+-5", "+-5"},
      {"99999999999999999999", "99999999999999999999"},
      {"", ""},
  };
  for (const auto& c : cases) {
    AttachmentData record;
    record.setSize(c.size);
    EXPECT_EQ(record.size(), c.expected) << c.size;
  }
  // Negative counts are not scaled, so -2048 stays in bytes although 2048 would be "2 KB".
  EXPECT_EQ(AttachmentData::convertBytesString(-2048), "-2048 bytes");
}

TEST(AddressSplitTest, EachAddressWithoutItsDisplayNameOrBrackets) {
  struct Case {
    std::string text;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"", {""}},
      {"ann@x.test", {"ann@x.test"}},
      {" ann@x.test , bo@x.test", {"ann@x.test", "bo@x.test"}},
      {"\"Ann Lee\" <ann@x.test>, bo@x.test", {"ann@x.test", "bo@x.test"}},
      // A comma inside the quoted name is part of the name.
      {"\"Doe, John\" <j@x.test>", {"j@x.test"}},
      {"\"Doe, John\" <j@x.test>, \"Roe, \"\"Jane\" <jane@x.test>", {"j@x.test", "jane@x.test"}},
      // Without quotes only the outer characters are trimmed.
      {"Ann <ann@x.test>", {"Ann <ann@x.test"}},
      {"<<a@x.test>>,", {"a@x.test", ""}},
      {"a@x.test,,b@x.test", {"a@x.test", "", "b@x.test"}},
      // An unclosed quote keeps the rest of the text together.
      {"\"Doe, John <j@x.test>, k@x.test", {"Doe, John <j@x.test>, k@x.test"}},
  };
  for (const auto& c : cases) EXPECT_EQ(CalloutVCData::SplitStringintoArray(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace searchkittest
