/*
 * Checks how a search result of each service turns into the data its row shows. Most tests build a
 * client record from JSON with the fixture's helpers, wrap it in the service's view model, hand it
 * with a service key to the cell data factory and flatten the outcome into a map of named texts.
 * Whole maps are compared, so a field that is set unexpectedly fails a case just as a missing one
 * does. The last tests cover the factory's keys and colour drawing, and read the getters of two
 * view models directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "search_client/Model/Search/MetaData/BillrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/BlastrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/HelpPageResultsMetaData.h"
#include "search_client/Model/Search/MetaData/JabbroResultsMetaData.h"
#include "search_client/Model/Search/MetaData/LedgrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/Models/ViewModel/BillrResultViewModal.h"
#include "search_ui/Models/ViewModel/BlastrResultViewModal.h"
#include "search_ui/Models/ViewModel/BuildrResultViewModal.h"
#include "search_ui/Models/ViewModel/ChartrResultViewModal.h"
#include "search_ui/Models/ViewModel/ContactResultViewModel.h"
#include "search_ui/Models/ViewModel/DocResultViewModel.h"
#include "search_ui/Models/ViewModel/HelpPagesResultViewModel.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/Models/ViewModel/JabbroResultViewModel.h"
#include "search_ui/Models/ViewModel/LedgrResultViewModal.h"
#include "search_ui/Models/ViewModel/LorraResultViewModel.h"
#include "search_ui/Models/ViewModel/QuilloResultViewModel.h"
#include "search_ui/Models/ViewModel/RereverovResultViewModal.h"
#include "search_ui/Models/ViewModel/SalixResultViewModel.h"
#include "search_ui/Models/ViewModel/RollaSearchResultCellData.h"
#include "search_ui/Models/ViewModel/SalixSearchResultCellData.h"
#include "search_ui/Models/ViewModel/ScriboSearchResultCellData.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModalUtil.h"
#include "search_ui/Models/ViewModel/StaffaResultViewModel.h"
#include "search_ui/Models/ViewModel/TriboResultViewModel.h"
#include "search_ui/Models/ViewModel/VaultoResultViewModal.h"
#include "tests/search_ui/ResultRowFixture.h"

namespace searchkittest {
namespace {

using nlohmann::json;
using namespace searchkit;
using namespace searchclient;
using Fields = std::map<std::string, std::string>;

// Gives a colour as "#RRGGBB", so that a mismatch can be read in the test output.
std::string hex(const platform::ui::Color& color) {
  const auto c = color.components();
  // Holds the hash sign, six digits and the terminating zero, which is enough as long as each
  // component lies between 0 and 1.
  char text[8];
  // Rounding matters: a component stored as 76/255 may come back as slightly under 76 after the
  // multiplication, and cutting it off would print 4B instead of 4C.
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround(c.red * 255)),
                static_cast<int>(std::lround(c.green * 255)), static_cast<int>(std::lround(c.blue * 255)));
  return text;
}

// Every field that differs from a bare row's, as text.
Fields describe(const SearchResultCellDataModal& data) {
  Fields fields;
  // An absent value adds no key, while a present but empty one adds the key with empty text. The
  // expected maps depend on this difference: a row with {"subtitle", ""} is not the same as a row
  // with no subtitle entry.
  const auto put = [&](const char* name, const std::optional<std::string>& value) {
    if (value) fields[name] = *value;
  };
  put("image", data.resultImageName);
  // The id is written as a number in text, so an id of -1 appears as "-1" and is not the same as
  // having no id.
  if (data.contactImageKUID) fields["photo of"] = std::to_string(*data.contactImageKUID);
  put("photo", data.ImageURL);
  // Centre is taken as the normal case and left out; any other alignment is reported as "top".
  if (data.cellAlignment != platform::ui::StackView::Alignment::center) fields["align"] = "top";
  put("initials", data.textIconForResult);
  if (data.textIconForResultColor) fields["initials colour"] = hex(*data.textIconForResultColor);
  // Plain flags appear only when set, so an expected map without the entry also demands that the
  // flag is false.
  if (data.hasAttachment) fields["attachment"] = "yes";
  put("title", data.resultTitle);
  put("subtitle", data.resultSubtitle);
  put("module", data.moduleName);
  put("time", data.time);
  put("kept module", data.resultModule);
  if (data.ismailUnread) fields["unread"] = "yes";
  put("mobile", data.mobileNumber);
  put("extension", data.extensionNumber);
  put("department", data.departmentName);
  // This value has three states: no entry when it is absent, and otherwise "yes" or "no".
  if (data.isSubTitleContainsPhoneNumber)
    fields["phone icon"] = *data.isSubTitleContainsPhoneNumber ? "yes" : "no";
  put("in", data.helpPageService);
  // Written as the underlying number of the category, which is the form the expected maps use.
  if (data.buildrCategory) fields["category"] = std::to_string(rawValue(*data.buildrCategory));
  put("fourth extension", data.fourthRowExtension);
  put("fourth mobile", data.fourthRowMobile);
  return fields;
}

// Adds a table-driven check to the row fixture: a test lists its cases, and each is built by the
// factory, flattened by describe and compared with its expected map.
class ResultCellData : public ResultRowFixture {
 protected:
  // The name serves only the failure messages. The service is the exact key given to the factory,
  // and expected must list every field the row sets, not just the ones of interest.
  struct Case {
    std::string name;
    std::string service;
    std::shared_ptr<const ResultViewModel> row;
    Fields expected;
  };

  // Digit 9 always: the palette's colour 9 modulo 8.
  static Fields cellData(const Case& c) {
    // The digit source is fixed so that rows with initials always get the same colour; otherwise
    // the expected maps could not name it.
    const auto data = SearchResultCellDataModalUtil::getSearchCellData(c.service, c.row, [] { return 9; });
    EXPECT_NE(data, nullptr) << c.name;
    // gtest's fatal assertions cannot be used in a function that returns a value, so a failed
    // build returns an empty map. That map then also fails the comparison in expectRows, and the
    // remaining cases still run.
    if (!data) return {};
    EXPECT_EQ(data->serviceName, c.service);
    // Shared pointers compare by address, so the cell must hold the very row it was built from and
    // not an equal copy.
    EXPECT_EQ(data->searchResultItem, c.row);
    return describe(*data);
  }

  // Each case is checked even after an earlier one fails, and the case name tells which row
  // differed.
  static void expectRows(const std::vector<Case>& cases) {
    for (const auto& c : cases) EXPECT_EQ(cellData(c), c.expected) << c.name;
  }

  // The two moments cover the two ways a time is shown: rows with this one are expected to show
  // "9:05 AM", and rows with the one below show "02 Jan, 2025".
  const std::string morning = "2026-06-15 09:05:00";
  const std::string lastYear = "2025-01-02 10:00:00";
};

// The second colour of the palette, drawn by the digit 9.
const std::string kDrawnColour = "#4CA2DF";

// The picture follows the unread flag, and the folder name is kept as the row's module. Flags
// missing from the record count as false, so the second mail expects neither an unread nor an
// attachment entry.
TEST_F(ResultCellData, MailRows) {
  // The fields are taken by value, so the common ones are written into a copy. They are set after
  // the case's own fields and would replace them if a case used the same name.
  const auto mail = [&](json fields) {
    fields["message_id"] = "9";
    fields["account_id"] = "1";
    fields["received_time"] = at(morning);
    fields["from_address"] = "ann@x.test";
    fields["folder_name"] = "Inbox";
    return std::make_shared<QuilloResultViewModel>(record<QuilloResult>(fields));
  };
  expectRows({
      {"unread with attachment",
       "quillos",
       mail({{"subject", "Budget"}, {"is_mail_unread", true}, {"has_attachment", true}}),
       {{"image", "searchsdk-mail-unread"},
        {"title", "Budget"},
        {"subtitle", "ann@x.test"},
        {"time", "9:05 AM"},
        {"kept module", "Inbox"},
        {"unread", "yes"},
        {"attachment", "yes"}}},
      {"read, empty subject",
       "quillos",
       mail({{"subject", ""}}),
       {{"image", "searchsdk-mail-read"},
        {"title", "(No subject)"},
        {"subtitle", "ann@x.test"},
        {"time", "9:05 AM"},
        {"kept module", "Inbox"}}},
  });
}

// Stored files and documents share pictures but differ in their fallbacks: without an author the
// stored file shows "(No subject)", while the document shows an empty subtitle.
TEST_F(ResultCellData, FileAndDocumentRows) {
  const auto vaulto = [&](json fields) {
    fields["documentId"] = "d1";
    // The stored file's record carries its time as text and the document's as a number; both must
    // lead to the same date on the row.
    fields["time"] = std::to_string(at(lastYear));
    return std::make_shared<VaultoResultViewModal>(record<VaultoResult>(fields));
  };
  const auto doc = [&](json fields) {
    fields["document_id"] = "d1";
    fields["last_modified_time"] = at(lastYear);
    return std::make_shared<DocResultViewModel>(record<ScriboResult>(fields));
  };
  // The stored file's picture comes from its icon field, where "audio" gives the music picture.
  // The document's comes from its file extension, where upper-case "PDF" must be recognised too.
  // When either is missing, the unknown picture is used.
  expectRows({
      {"stored file",
       "vaulto",
       vaulto({{"documentName", "Plan"}, {"author", "Ann"}, {"icon", "audio"}}),
       {{"image", "searchsdk-docs-music"}, {"title", "Plan"}, {"subtitle", "Ann"}, {"time", "02 Jan, 2025"}}},
      {"stored file without title or author",
       "vaulto",
       vaulto(json::object()),
       {{"image", "searchsdk-docs-unknown"},
        {"title", "(No title)"},
        {"subtitle", "(No subject)"},
        {"time", "02 Jan, 2025"}}},
      {"document",
       "documents",
       doc({{"document_name", "Notes"}, {"author", "Ann"}, {"file_extension", "PDF"}}),
       {{"image", "searchsdk-docs-pdf"}, {"title", "Notes"}, {"subtitle", "Ann"}, {"time", "02 Jan, 2025"}}},
      {"document without name",
       "documents",
       doc(json::object()),
       {{"image", "searchsdk-docs-unknown"},
        {"title", "(No title)"},
        {"subtitle", ""},
        {"time", "02 Jan, 2025"}}},
  });
}

// Contacts get a photo, known modules get initials, and the rest fall back to the service's own
// icon. The amount is shown in the module field, and the date is passed on as it was received.
TEST_F(ResultCellData, AccountingAndInvoicingRows) {
  // Both services read the same metadata. Its module does not stand in for the record's own: the
  // invoicing record below has no modules field, and its row names no module although the metadata
  // says "invoices".
  const json meta{{"org_id", "o1"}, {"org_name", "Books"}, {"module", "invoices"}};
  const auto ledgr = [&](json fields) {
    fields["id"] = "5";
    return std::make_shared<LedgrResultViewModal>(record<LedgrResult>(fields),
                                                  LedgrResultsMetaData::fromDictionary(meta));
  };
  const auto billr = [&](json fields) {
    fields["id"] = "5";
    return std::make_shared<BillrResultViewModal>(record<BillrResult>(fields),
                                                  BillrResultsMetaData::fromDictionary(meta));
  };
  // Initials come from the module's display name: "Invoices" gives "IN" from a single word, and
  // "Payments Received" gives "PR" from two. The key "customerpayments" shows that the display
  // name is not simply the key with a capital. A contact without an image id is expected to carry
  // -1.
  expectRows({
      {"accounting contact",
       "ledgr",
       ledgr({{"modules", "contacts"}, {"name", "Acme"}, {"email", "a@x.test"}}),
       {{"photo of", "-1"},
        {"title", "Acme"},
        {"subtitle", "a@x.test"},
        {"time", ""},
        {"module", ""},
        {"in", "Contacts"}}},
      {"accounting invoice",
       "ledgr",
       ledgr({{"modules", "invoices"},
              {"name", "INV-1"},
              {"amt", "$10"},
              {"date", "2026-06-01"},
              {"status", "paid"}}),
       {{"initials", "IN"},
        {"initials colour", kDrawnColour},
        {"title", "INV-1"},
        {"subtitle", "paid"},
        {"time", "2026-06-01"},
        {"module", "$10"},
        {"in", "Invoices"}}},
      {"accounting record of all kinds",
       "ledgr",
       ledgr({{"modules", "other"}, {"name", "X"}}),
       {{"image", "searchsdk-service-ledgr-colored"}, {"title", "X"}, {"time", ""}, {"module", ""}}},
      {"invoicing payment",
       "billr",
       billr({{"modules", "customerpayments"}, {"name", "P"}, {"status", "paid"}}),
       {{"initials", "PR"},
        {"initials colour", kDrawnColour},
        {"title", "P"},
        {"time", ""},
        {"module", ""},
        {"in", "Payments Received"}}},
      {"invoicing record of all kinds",
       "billr",
       billr({{"name", "X"}}),
       {{"image", "searchsdk-service-billr-colored"}, {"title", "X"}, {"time", ""}, {"module", ""}}},
  });
}

// The metadata's module_id decides the kind of row: "1" is a campaign, "2" a subscriber and "3" a
// list; "0" stands for a kind the row does not know.
TEST_F(ResultCellData, CampaignRows) {
  const auto blastr = [&](const std::string& kind, json fields) {
    // Every record gets both times, with different values, so the expected text shows which was
    // read. A campaign must show 02 Jan, 2025 from this one, a list must show 9:05 AM from the
    // next, and a subscriber shows neither.
    fields["campaign_created_time"] = std::to_string(at(lastYear));
    fields["created_time"] = std::to_string(at(morning));
    fields["contacts_id"] = "3";
    return std::make_shared<BlastrResultViewModal>(
        record<BlastrResult>(fields), BlastrResultsMetaData::fromDictionary({{"module_id", kind}}));
  };
  // The subscriber's title ends in a space, since the space after the first name stays even when
  // nothing follows it. The space in the expected "Ann " is therefore deliberate and must not be
  // trimmed.
  expectRows({
      {"campaign",
       "blastr",
       blastr("1", {{"email_name", "Sale"}, {"campaign_status", "sent"}}),
       {{"image", "searchsdk-blastr-campaign"},
        {"title", "Sale"},
        {"subtitle", "sent"},
        {"time", "02 Jan, 2025"}}},
      {"subscriber",
       "blastr",
       blastr("2", {{"firstname", "Ann"}, {"contact_email", "a@x.test"}}),
       {{"image", "searchsdk-blastr-contacts"}, {"title", "Ann "}, {"subtitle", "a@x.test"}}},
      {"list",
       "blastr",
       blastr("3", {{"listname", "All"}, {"owner", "Ravi"}}),
       {{"image", "searchsdk-blastr-list"}, {"title", "All"}, {"subtitle", "Ravi"}, {"time", "9:05 AM"}}},
      {"unknown kind",
       "blastr",
       blastr("0", json::object()),
       {{"image", "searchsdk-docs-unknown"}, {"title", ""}, {"subtitle", ""}}},
  });
  // Without its time a campaign or list shows no date at all.
  const auto timeless = [&](const std::string& kind, json fields) {
    // Unlike the helper above, this one adds no times, so each case decides for itself which are
    // present.
    return std::make_shared<BlastrResultViewModal>(
        record<BlastrResult>(fields), BlastrResultsMetaData::fromDictionary({{"module_id", kind}}));
  };
  // The campaign is given only the list's time, which proves that it does not fall back to the
  // other field when its own is missing.
  expectRows({
      {"campaign with the list's time only",
       "blastr",
       timeless("1", {{"email_name", "Sale"}, {"campaign_status", "sent"}, {"created_time", "1760000000000"}}),
       {{"image", "searchsdk-blastr-campaign"}, {"title", "Sale"}, {"subtitle", "sent"}}},
      {"list without a time",
       "blastr",
       timeless("3", {{"listname", "All"}, {"owner", "Ravi"}}),
       {{"image", "searchsdk-blastr-list"}, {"title", "All"}, {"subtitle", "Ravi"}}},
  });
}

// One service returns many kinds of record, and each kind takes its picture, title and subtitle
// from different fields. These cases pin down that choice and the treatment of blank text.
TEST_F(ResultCellData, RereverovRows) {
  // The type goes into ks_preview_type, which selects the kind of row: "5" is a person, "3" an
  // intranet tool, "7" an app, "8" a department and "2" a wiki page.
  const auto rereverov = [&](const std::string& type, json fields) {
    fields["rereverov_id"] = "1";
    fields["object_id"] = "2";
    fields["ks_preview_type"] = type;
    return std::make_shared<RereverovResultViewModal>(record<RereverovResult>(fields), nullptr);
  };
  expectRows({
      {"person card",
       "rereverov",
       rereverov("5", {{"contact_name", "Ann"},
                       {"email", "a@x.test"},
                       {"contact_extension", "42"},
                       {"contact_number", "+1555"},
                       {"display_name", "People"}}),
       {{"photo of", "-1"},
        {"title", "Ann"},
        {"subtitle", "a@x.test"},
        {"in", "People"},
        {"fourth extension", "42"},
        {"fourth mobile", "+1555"}}},
      {"intranet tool, condensed subtitle",
       "rereverov",
       rereverov("3", {{"title", "Tool"}, {"summary", " \t a \n\n  b\u3000"}, {"supportextn", "9"}}),
       {{"image", "searchsdk-intranet-tools"},
        {"title", "Tool"},
        {"subtitle", "a b"},
        {"in", "Unknown"},
        {"fourth extension", "9"}}},
      {"spaces and tabs only",
       "rereverov",
       rereverov("7", {{"title", "App"}, {"summary", " \t\u00A0 "}}),
       {{"image", "searchsdk-service-buildr-colored"}, {"title", "App"}, {"in", "Unknown"}}},
      {"a line break is text here",
       "rereverov",
       rereverov("8", {{"department", "Ops"}, {"deptmailalias", " \n "}}),
       {{"image", "searchsdk-department"}, {"title", "Ops"}, {"subtitle", ""}, {"in", "Unknown"}}},
      {"wiki page initials",
       "rereverov",
       rereverov("2", {{"title", "Page"}, {"display_name", "k wiki"}}),
       {{"initials", "KW"}, {"initials colour", kDrawnColour}, {"title", "Page"}, {"in", "k wiki"}}},
      {"no display name",
       "rereverov",
       rereverov("4", {{"title", "File"}}),
       {{"initials", "UN"}, {"initials colour", kDrawnColour}, {"title", "File"}, {"in", "Unknown"}}},
      {"empty display name",
       "rereverov",
       rereverov("6", {{"title", "File"}, {"display_name", ""}}),
       {{"image", "searchsdk-service-krostr-colored"}, {"title", "File"}, {"in", ""}}},
      {"display name of blanks: the blanks are its initials",
       "rereverov",
       rereverov("6", {{"title", "File"}, {"display_name", "  "}}),
       {{"initials", "  "}, {"initials colour", kDrawnColour}, {"title", "File"}, {"in", "  "}}},
  });
}

// Reports choose their picture by view type, with the unknown picture for a type the row does not
// recognise, whereas apps have initials and a category.
TEST_F(ResultCellData, ReportingAndLowCodeRows) {
  const auto chartr = [&](json fields) {
    fields["vId"] = "4";
    fields["mT"] = std::to_string(at(lastYear));
    return std::make_shared<ChartrResultViewModal>(record<ChartrResult>(fields));
  };
  const auto buildr = [&](json fields) {
    fields["aId"] = "4711";
    // The app's time is a written date with milliseconds, not a count like the report's, and must
    // still come out as "04 Mar, 2019".
    fields["time"] = "2019-03-04 09:30:12.000";
    return std::make_shared<BuildrResultViewModal>(record<BuildrResult>(fields));
  };
  // The pivot has no author in its record; its mKUID of 1001 makes the row show "Me". An app
  // without a category is expected to report 1, and an app without a name still gets a colour
  // although its initials are empty.
  expectRows({
      {"own pivot",
       "chartr",
       chartr({{"vN", "Sales"}, {"ty", "Pivot"}, {"mKUID", 1001}}),
       {{"image", "searchsdk-chartr-pivot"},
        {"title", "Sales"},
        {"subtitle", "Me"},
        {"time", "02 Jan, 2025"}}},
      {"other view",
       "chartr",
       chartr({{"vN", "Q"}, {"ty", "Mystery"}, {"auth", "Ravi"}}),
       {{"image", "searchsdk-docs-unknown"}, {"title", "Q"}, {"subtitle", "Ravi"}, {"time", "02 Jan, 2025"}}},
      {"app",
       "buildr",
       buildr({{"aN", "expense tracker"}, {"auth", "Ann"}, {"cg", "3"}}),
       {{"initials", "ET"},
        {"initials colour", kDrawnColour},
        {"title", "expense tracker"},
        {"subtitle", "Ann"},
        {"time", "04 Mar, 2019"},
        {"category", "3"}}},
      {"nameless app keeps empty initials",
       "buildr",
       buildr(json::object()),
       {{"initials", ""},
        {"initials colour", kDrawnColour},
        {"title", ""},
        {"subtitle", ""},
        {"time", "04 Mar, 2019"},
        {"category", "1"}}},
  });
}

// Help rows align to the top and take their colour from the service they describe, not from the
// drawn digit.
TEST_F(ResultCellData, HelpArticleRows) {
  const auto metaData = HelpPageResultsMetaData::fromDictionary({{"oD", "help.kelo.test"}});
  const auto article = [&](json fields) {
    fields["path"] = "/a";
    return std::make_shared<HelpPagesResultViewModel>(record<HelpPagesResult>(fields), metaData);
  };
  // The expected colour is asked from the kit's own constants, so a change of palette does not
  // break this test. The cases pass the name in lower case, although the record may say "HELPA".
  const auto helpColour = [](const std::string& service) {
    return hex(SearchKitConstants::getColorForHelpPage(service));
  };
  // Service names go to sentence case only in a localised app.
  std::filesystem::create_directories(device.path() / "Host.app" / "en.lproj");
  // The main bundle is shared by the whole process. It has to be in place before the rows are
  // built, and its en.lproj folder is what makes the app count as localised.
  platform::Bundle::setMain(platform::Bundle(device.path() / "Host.app"));
  expectRows({
      {"article",
       "website",
       article({{"title", "Setup"}, {"sm", "How to"}, {"service_name", "HELPA"}}),
       {{"align", "top"},
        {"title", "Setup"},
        {"subtitle", "How to"},
        {"in", "Helpa"},
        {"initials", "HE"},
        {"initials colour", helpColour("helpa")}}},
      {"empty texts",
       "website",
       article({{"title", ""}, {"sm", ""}, {"service_name", "x"}}),
       {{"align", "top"},
        {"title", "(No title)"},
        {"subtitle", "-"},
        {"in", "X"},
        {"initials", "X"},
        {"initials colour", helpColour("x")}}},
  });
  // Without this, tests that run later in the same process would still see the temporary app. The
  // checks above are expectations, which do not leave the function, so this line is reached even
  // when a row differs.
  platform::Bundle::resetMain();
}

// Type 1 marks a file, whose picture follows the ending of its name; type 0 marks a page, which
// keeps the wiki picture whatever its name looks like.
TEST_F(ResultCellData, WikiRows) {
  const auto page = [&](const std::string& name, int type) {
    return std::make_shared<LorraResultViewModel>(record<LorraResult>({{"lorra_id", "1"},
                                                                       {"page_id", "2"},
                                                                       {"page", name},
                                                                       {"type", std::to_string(type)},
                                                                       {"author_display_name", "Ann"},
                                                                       {"last_modified_time", at(morning)}}));
  };
  // All the cases share author and time, so only the picture and the title vary between them.
  const auto row = [](const std::string& image, const std::string& title) {
    return Fields{{"image", image}, {"title", title}, {"subtitle", "Ann"}, {"time", "9:05 AM"}};
  };
  // Endings are recognised in all lower or all upper case only: "a.pdf" and "a.PDF" get the PDF
  // picture, while "a.Pdf" gets the unknown one. The last case repeats the name "a.pdf" with type
  // 0 to show that the type is considered before the name.
  expectRows({
      {"PDF file", "lorra", page("a.PDF", 1), row("searchsdk-docs-pdf", "a.PDF")},
      {"pdf file", "lorra", page("a.pdf", 1), row("searchsdk-docs-pdf", "a.pdf")},
      {"mixed-case ending", "lorra", page("a.Pdf", 1), row("searchsdk-docs-unknown", "a.Pdf")},
      {"JPEG image", "lorra", page("b.JPEG", 1), row("searchsdk-docs-image", "b.JPEG")},
      {"png image", "lorra", page("b.png", 1), row("searchsdk-docs-image", "b.png")},
      {"page named like a file", "lorra", page("a.pdf", 0), row("searchsdk-lorra", "a.pdf")},
  });
}

// A contact without a photo address gets the placeholder picture. Employee rows align to the top
// and carry a department, even if it is empty.
TEST_F(ResultCellData, PeopleRows) {
  const auto contact = [&](json fields) {
    fields["contact_id"] = "3";
    return std::make_shared<ContactResultViewModel>(record<RollaResult>(fields));
  };
  // The photo is set for every employee, so these cases do not cover an employee without one.
  const auto employee = [&](json fields) {
    fields["id"] = "E1";
    fields["photo"] = "https://people.kelo.test/p/1";
    return std::make_shared<StaffaResultViewModel>(record<StaffaResult>(fields));
  };
  // An employee's extension has its own entry only when there is no mobile number to show; with
  // the mobile "+1555" present, 42 appears just as the kept module. An empty mobile counts as
  // none. A contact whose texts are absent still gets an empty title and subtitle, but no mobile
  // entry.
  expectRows({
      {"contact with photo and mobile",
       "personalContacts",
       contact({{"full_name", "Ann Lee"},
                {"email_address", "a@x.test"},
                {"photo", "https://c.test/1"},
                {"mobile_number", "+1555"}}),
       {{"photo", "https://c.test/1"}, {"title", "Ann Lee"}, {"subtitle", "a@x.test"}, {"mobile", "+1555"}}},
      {"contact without photo",
       "personalContacts",
       contact({{"photo", ""}}),
       {{"image", "searchsdk-nouser-image"}, {"title", ""}, {"subtitle", ""}}},
      {"employee with mobile",
       "staffa",
       employee({{"empFname", "Ann"},
                 {"mobile", "+1555"},
                 {"extn", "42"},
                 {"deptname", "Ops"},
                 {"mailid", "a@x.test"}}),
       {{"photo", "https://people.kelo.test/p/1"},
        {"align", "top"},
        {"title", "Ann"},
        {"subtitle", "a@x.test"},
        {"kept module", "42"},
        {"mobile", "+1555"},
        {"department", "Ops"}}},
      {"employee with extension only",
       "staffa",
       employee({{"empLname", "Lee"}, {"mobile", ""}, {"extn", "42"}}),
       {{"photo", "https://people.kelo.test/p/1"},
        {"align", "top"},
        {"title", "Lee"},
        {"subtitle", ""},
        {"kept module", "42"},
        {"extension", "42"},
        {"department", ""}}},
  });
}

TEST_F(ResultCellData, CustomerAndHelpDeskRows) {
  // The metadata describes the Leads module: mand_col names the column that supplies the title,
  // and search_data_type_columns gives the data type of a column. Because Phone is typed as a
  // phone, its value becomes the subtitle and the row is marked with the phone icon.
  const auto salixMeta = SalixResultsMetaData::fromDictionary(
      {{"module_name", "Leads"},
       {"modules_metadata",
        {{"Leads", {{"mand_col", "Last_Name"}, {"search_data_type_columns", {{"Phone", "phone"}}}}}}}});
  const auto lead = [&](json fields) {
    fields["id"] = "1";
    fields["mod"] = "Leads";
    return std::make_shared<SalixResultViewModel>(record<SalixResult>(fields), salixMeta);
  };
  // Only the id is common to all help desk records; module_id in each case decides which of the
  // other fields are read.
  const auto helpa = [&](json fields) {
    fields["entity_id"] = 5;
    return std::make_shared<HelpaResultViewModel>(record<HelpaResult>(fields));
  };
  // A lead without a phone value has neither a subtitle nor a phone icon entry, not even "no". A
  // ticket created at 0 must show an empty time and not a date in 1970. With module_id "1" the
  // title is the case's subject; with "2" it is the solution's title, and the topic becomes the
  // subtitle.
  expectRows({
      {"lead with phone",
       "salix",
       lead({{"Last_Name", "Lee"}, {"Phone", "+1555"}}),
       {{"image", "searchsdk-salix-leads"},
        {"title", "Lee"},
        {"subtitle", "+1555"},
        {"phone icon", "yes"},
        {"time", "Leads"},
        {"kept module", "Leads"}}},
      {"lead without subtitle",
       "salix",
       lead({{"Last_Name", "Lee"}}),
       {{"image", "searchsdk-salix-leads"}, {"title", "Lee"}, {"time", "Leads"}, {"kept module", "Leads"}}},
      {"ticket created at 0",
       "helpa",
       helpa({{"module_id", "1"}, {"CREATEDTIME", "0"}, {"CASESUBJECT", "Broken"}}),
       {{"image", "searchsdk-helpa-request"},
        {"title", "Broken"},
        {"subtitle", ""},
        {"time", ""},
        {"kept module", ""}}},
      {"solution",
       "helpa",
       helpa({{"module_id", "2"},
              {"CREATEDTIME", std::to_string(at(lastYear))},
              {"SOLUTIONTITLE", "Fix"},
              {"TOPIC_NAME", "Mail"},
              {"STATUS", "Published"}}),
       {{"image", "searchsdk-helpa-knowledge"},
        {"title", "Fix"},
        {"subtitle", "Mail"},
        {"time", "02 Jan, 2025"},
        {"kept module", "Published"}}},
  });
}

// Posts take their photo from the author's id and chats from the chat's owner. When that id is
// missing or unusable, a picture is used instead.
TEST_F(ResultCellData, PostAndChatRows) {
  const auto tribo = [&](json fields) {
    fields["id"] = "7";
    fields["streamModifiedTime"] = std::to_string(at(morning));
    return std::make_shared<TriboResultViewModel>(record<TriboResult>(fields), nullptr);
  };
  // The owner is optional because having no owner entry in the metadata is a case of its own, used
  // by the bot.
  const auto chat = [&](const std::string& chatID, json fields, std::optional<std::string> owner) {
    fields["chid"] = chatID;
    fields["time"] = std::to_string(at(morning));
    // This is stored under the chat's id in chidVsMeta, and the record carries the same id in
    // chid, which is how a message is matched to the chat it belongs to.
    json info{{"pcount", "2"}, {"title", "Pair"}};
    if (owner) info["owner"] = *owner;
    return std::make_shared<JabbroResultViewModel>(
        record<JabbroResult>(fields), JabbroResultsMetaData::fromDictionary(
                                          {{"total_no_of_results", 1}, {"chidVsMeta", {{chatID, info}}}}));
  };
  // The post types "BLOG" and "STATUS" show as "Forums" and "Feeds", and a post with no type names
  // no module. An author id of "-1" is treated like a missing one. The owner must be a number
  // throughout: "1002" gives a photo, but "10a2" gives the group picture. The channel has the
  // owner "1002" as well and still shows its channel picture, so the kind of chat is considered
  // before the owner.
  expectRows({
      {"forum post",
       "tribo",
       tribo({{"title", "Q"}, {"author", "Ann"}, {"kuid", "77"}, {"type", "BLOG"}, {"hasAttach", "true"}}),
       {{"photo of", "77"},
        {"title", "Q"},
        {"subtitle", "Ann"},
        {"time", "9:05 AM"},
        {"module", "Forums"},
        {"attachment", "yes"}}},
      {"feed by unknown author",
       "tribo",
       tribo({{"type", "STATUS"}}),
       {{"image", "searchsdk-nouser-image"},
        {"title", "(No title)"},
        {"subtitle", ""},
        {"time", "9:05 AM"},
        {"module", "Feeds"}}},
      {"post of no type",
       "tribo",
       tribo({{"kuid", "-1"}}),
       {{"image", "searchsdk-nouser-image"}, {"title", "(No title)"}, {"subtitle", ""}, {"time", "9:05 AM"}}},
      {"chat with numeric owner",
       "jabbro",
       chat("C1", {{"ctype", "1"}, {"message", "hi"}}, "1002"),
       {{"photo of", "1002"},
        {"title", "Pair"},
        {"subtitle", "with me : hi"},
        {"time", "9:05 AM"},
        {"module", "Chat"}}},
      {"chat with a wordy owner",
       "jabbro",
       chat("C1", {{"ctype", "1"}}, "10a2"),
       {{"image", "searchsdk-jabbro-group"},
        {"title", "Pair"},
        {"subtitle", "with me"},
        {"time", "9:05 AM"},
        {"module", "Chat"}}},
      {"bot",
       "jabbro",
       chat("C1", {{"ctype", "9"}, {"sender_name", "Bot"}, {"message", "ok"}}, std::nullopt),
       {{"image", "searchsdk-jabbro-bot"},
        {"title", "Pair"},
        {"subtitle", "Bot : ok"},
        {"time", "9:05 AM"},
        {"module", "Bot"}}},
      {"channel",
       "jabbro",
       chat("C1", {{"ctype", "8"}, {"channeltype", "1"}}, "1002"),
       {{"image", "searchsdk-jabbro-org-channel"},
        {"title", "Pair"},
        {"subtitle", ""},
        {"time", "9:05 AM"},
        {"module", "Channel"}}},
  });
}

// Each build draws its own colour; the factory knows the seventeen services and nothing else.
TEST_F(ResultCellData, FactoryByServiceKey) {
  const auto app = std::make_shared<BuildrResultViewModal>(record<BuildrResult>({{"aId", "1"}, {"aN", "A"}}));
  // The lambda refers to this counter, so its copies share the count. The first build draws 0 and
  // the second 1, which holds only if each build draws exactly once and no colour is remembered
  // between builds.
  int next = 0;
  const auto digits = [&next] { return next++; };
  const auto first = SearchResultCellDataModalUtil::getSearchCellData("buildr", app, digits);
  const auto second = SearchResultCellDataModalUtil::getSearchCellData("buildr", app, digits);
  EXPECT_EQ(*first->textIconForResultColor, SearchKitConstants::getRandomColor(0));
  EXPECT_EQ(*second->textIconForResultColor, SearchKitConstants::getRandomColor(1));
  // "all" is a valid choice in the service list but has no row of its own, so it is refused just
  // like an unknown key.
  EXPECT_EQ(SearchResultCellDataModalUtil::getSearchCellData("all", app), nullptr);
  EXPECT_EQ(SearchResultCellDataModalUtil::getSearchCellData("unknown", app), nullptr);
  // A row of another service is never read as the key's own.
  EXPECT_EQ(SearchResultCellDataModalUtil::getSearchCellData("chartr", app), nullptr);
  // A missing row gives no cell data, even under a key that is otherwise valid.
  EXPECT_EQ(SearchResultCellDataModalUtil::getSearchCellData("buildr", nullptr), nullptr);
}

// Keys compare as exact text: the service's plist spelling or another letter case names nothing.
TEST_F(ResultCellData, FactoryKeysAreExactText) {
  // The rows are real ones of the matching services, so a refusal below can come only from the
  // key.
  const auto doc = std::make_shared<DocResultViewModel>(record<ScriboResult>({{"document_id", "d1"}}));
  const auto contact = std::make_shared<ContactResultViewModel>(record<RollaResult>({{"contact_id", "3"}}));
  const auto salix = std::make_shared<SalixResultViewModel>(record<SalixResult>({{"id", "1"}}), nullptr);
  struct Case {
    std::string key;
    std::shared_ptr<const ResultViewModel> row;
    // A test on the result instead of an expected value, because the cases differ in the class
    // they demand. dynamic_cast turns null into null, so a case that expects a class also fails
    // when nothing was built.
    std::function<bool(const SearchResultCellDataModal*)> expected;
  };
  const auto none = [](const SearchResultCellDataModal* data) { return data == nullptr; };
  // Document rows answer to "documents" and not to "scribo", and contact rows to
  // "personalContacts". "Salix" differs from the working key in one capital letter and must give
  // nothing.
  const std::vector<Case> cases = {
      {"all", salix, none},
      {"", salix, none},
      {"Salix", salix, none},
      {"scribo", doc, none},
      {"salix", salix,
       [](const SearchResultCellDataModal* data) { return dynamic_cast<const SalixSearchResultCellData*>(data); }},
      {"documents", doc,
       [](const SearchResultCellDataModal* data) { return dynamic_cast<const ScriboSearchResultCellData*>(data); }},
      {"personalContacts", contact,
       [](const SearchResultCellDataModal* data) { return dynamic_cast<const RollaSearchResultCellData*>(data); }},
  };
  // The pointer is taken from a temporary result, which lives until the end of the full
  // expression, so it is still valid while the predicate looks at it.
  for (const auto& c : cases)
    EXPECT_TRUE(c.expected(SearchResultCellDataModalUtil::getSearchCellData(c.key, c.row).get())) << c.key;
}

// A stored file's row reads every field of the client's record; absent texts fall back where the
// row shows them and stay absent where a tap reads them.
TEST_F(ResultCellData, StoredFileGettersWithAndWithoutFields) {
  // Every field has its own value, so a getter that read the wrong one would be noticed. The flag
  // for a folder arrives as the text "true" and must be read as a boolean.
  const VaultoResultViewModal full(record<VaultoResult>({{"documentId", "d9"},
                                                         {"documentName", "Plan"},
                                                         {"author", "Ann"},
                                                         {"time", std::to_string(at(lastYear))},
                                                         {"folderId", "f2"},
                                                         {"teamId", "t3"},
                                                         {"downloadURL", "https://files.kelo.test/d9"},
                                                         {"icon", "audio"},
                                                         {"isFolder", "true"},
                                                         {"type", "file"},
                                                         {"serviceType", "team"}}));
  EXPECT_EQ(full.getEntityID(), "d9");
  EXPECT_EQ(full.getTitle(), "Plan");
  EXPECT_EQ(full.getAuthor(), "Ann");
  EXPECT_EQ(full.getTime(), "02 Jan, 2025");
  // The entity id and the document id come from the same field here; they differ only when that
  // field is missing, as the bare record shows.
  EXPECT_EQ(full.getDocID(), "d9");
  EXPECT_EQ(full.getFolderID(), "f2");
  EXPECT_EQ(full.getTeamID(), "t3");
  EXPECT_EQ(full.getDownloadURL(), "https://files.kelo.test/d9");
  EXPECT_EQ(full.getIconType(), searchclient::VaultoIconType::audio);
  EXPECT_TRUE(full.IsFolder());
  EXPECT_EQ(full.getType(), "file");
  EXPECT_EQ(full.getServiceType(), "team");

  const VaultoResultViewModal bare(record<VaultoResult>(json::object()));
  // The entity id falls back to "0", while getDocID on the same record stays absent, so a caller
  // can still tell that there is no document.
  EXPECT_EQ(bare.getEntityID(), "0");
  EXPECT_EQ(bare.getTitle(), "(No title)");
  EXPECT_EQ(bare.getAuthor(), "(No subject)");
  EXPECT_EQ(bare.getDocID(), std::nullopt);
  EXPECT_EQ(bare.getFolderID(), std::nullopt);
  EXPECT_EQ(bare.getTeamID(), std::nullopt);
  EXPECT_EQ(bare.getDownloadURL(), std::nullopt);
  // An absent icon maps to the type "other", which is a real value and not an empty one, so
  // callers need no separate check for it.
  EXPECT_EQ(bare.getIconType(), searchclient::VaultoIconType::other);
  EXPECT_FALSE(bare.IsFolder());
  EXPECT_EQ(bare.getType(), std::nullopt);
  EXPECT_EQ(bare.getServiceType(), std::nullopt);
}

TEST_F(ResultCellData, WikiRowKeepsThePagesIdAndType) {
  // The two ids differ so that the test can tell them apart: the row's entity id must be the
  // page's 77, not the wiki's 4.
  const LorraResultViewModel file(record<LorraResult>({{"lorra_id", "4"}, {"page_id", "77"}, {"type", "1"}}));
  EXPECT_EQ(file.getEntityID(), "77");
  EXPECT_EQ(file.getWikiType(), 1);
  // Without a type the row reports -1, which is neither the 0 of a page nor the 1 of a file.
  const LorraResultViewModel page(record<LorraResult>({{"lorra_id", "4"}}));
  EXPECT_EQ(page.getWikiType(), -1);
}

}  // namespace
}  // namespace searchkittest
