/*
 * Feeds JSON replies to the callout parsers and compares the records they return with expected
 * values. The fixture first starts the client with a scripted adapter that maps one host to
 * another, which the Tribo body tests rely on. The tests separate three outcomes: a field of the
 * wrong type is left empty, a list or map holding a wrong value is dropped whole, and a reply that
 * is not an object gives no record but reaches the error listener and the console.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Callout/CalloutReplyParser.h"
#include "search_client/Model/Callout/TriboCalloutContent.h"
#include "tests/search_client/ScriptedAuthAdapter.h"
#include "tests/search_client/SearchClientFixture.h"

namespace searchclienttest {
namespace {

using nlohmann::json;
using searchclient::BlastrCalloutProperties;
using searchclient::CalloutReplyParser;
using searchclient::QuilloAttachment;
using searchclient::SalixFieldData;
using searchclient::TriboAttachment;
using searchclient::TriboComment;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The parsers tell the facade's error listener, and the Tribo body asks the adapter for its host.
class CalloutRecords : public SearchClientFixture {
 protected:
  static constexpr const char* kMappedTriboHost = "https://circlo-eu.kelo.test";

  CalloutRecords() {
    // The mapping is in place before the client starts with this adapter. The mapped host differs
    // from the plain one, so a body that skipped the adapter would fail the comparison.
    adapter->rewrites["https://circlo.kelo.test"] = kMappedTriboHost;
    startClient(adapter);
  }

  // Initialised before the constructor body despite standing below it, which is why the body can
  // fill in its rewrites.
  std::shared_ptr<ScriptedAuthAdapter> adapter = std::make_shared<ScriptedAuthAdapter>();
};

TEST_F(CalloutRecords, QuilloBodyRecipientsAndAttachments) {
  // Recipients carry HTML entities, one of them numeric: 66 is the code of B, so "&#66;o" must
  // decode to "Bo". The bcc is a number, not text.
  const auto callout = CalloutReplyParser::quilloCalloutFromResponse(json::parse(R"({
    "content": "<img src=\"/mail/ImageDisplay?id=1\"><img src=\"/ImageDisplay\">",
    "to": "Ann &lt;ann@kelo.test&gt;", "cc": "&#66;o", "bcc": 5,
    "attach_info": [{"i": "0", "n": "a+b.pdf", "s": "1024"}, {"n": "no index.txt"}, {"i": "x1", "n": "bad"},
                    {"i": "2"}]})"));
  ASSERT_NE(callout, nullptr);
  // Both image paths gain the ForMobile ending, with or without a leading folder, and the query
  // "?id=1" survives.
  EXPECT_EQ(callout->content,
            R"(<img src="/mail/ImageDisplayForMobile?id=1"><img src="/ImageDisplayForMobile">)");
  EXPECT_EQ(callout->toAddresses, "Ann <ann@kelo.test>");
  EXPECT_EQ(callout->ccAddresses, "Bo");
  EXPECT_EQ(callout->bccAddresses, std::nullopt);
  // An index that is missing or not a number, such as "x1", leaves only that field empty; the
  // attachment itself stays in the list and in its place.
  EXPECT_THAT(callout->attachments, ElementsAre(QuilloAttachment{0, "a+b.pdf", "1024"},
                                                QuilloAttachment{std::nullopt, "no index.txt", std::nullopt},
                                                QuilloAttachment{std::nullopt, "bad", std::nullopt},
                                                QuilloAttachment{2, std::nullopt, std::nullopt}));
}

TEST_F(CalloutRecords, QuilloAttachmentListWithOneNonTextValueOrOfAnotherShapeIsEmpty) {
  // The first case has a valid entry followed by one whose size is the number 20, and the valid
  // one is lost too. The others are an empty array, an object, an array of texts and null.
  for (const auto* attachInfo :
       {R"([{"i": "0", "n": "a"}, {"i": "1", "s": 20}])", R"([])", R"({"i": "0"})", R"(["a"])", R"(null)"}) {
    // The fragment is spliced in as raw JSON text, so each one must be a complete JSON value.
    const auto reply = json::parse(std::string(R"({"attach_info": )") + attachInfo + "}");
    EXPECT_THAT(CalloutReplyParser::quilloCalloutFromResponse(reply)->attachments, IsEmpty()) << attachInfo;
  }
  // A reply without the key behaves like one with an unusable list.
  EXPECT_THAT(CalloutReplyParser::quilloCalloutFromResponse(json::object())->attachments, IsEmpty());
}

// One reply, the module it was requested with, and the three fields that depend on that module. An
// empty optional means that the record must leave the field unset.
struct HelpaCase {
  std::string name;
  std::string reply;
  std::optional<std::int64_t> module;
  std::optional<std::string> content;
  std::optional<std::string> ownerName;
  std::optional<std::string> modifiedBy;
};

class HelpaRecord : public CalloutRecords, public ::testing::WithParamInterface<HelpaCase> {};

TEST_P(HelpaRecord, IsFilledByTheRequestsModule) {
  // The module comes from the caller, not from the reply, so the same JSON can fill different
  // fields.
  const auto callout =
      CalloutReplyParser::helpaCalloutFromResponse(json::parse(GetParam().reply), GetParam().module);
  ASSERT_NE(callout, nullptr);
  EXPECT_EQ(callout->content, GetParam().content);
  EXPECT_EQ(callout->ownerName, GetParam().ownerName);
  EXPECT_EQ(callout->modifiedBy, GetParam().modifiedBy);
  // This holds for all cases, even though the shared record has an "email" text inside its result
  // object.
  EXPECT_EQ(callout->email, std::nullopt);
}

// Holds the keys of tickets and solutions at once, so a parser that read the wrong module's keys
// would pick up a visible, wrong text.
constexpr const char* kHelpaRecord = R"({"actualContent": "full", "result": {"Description": "short",
    "Case Owner": "Olga", "Answer": "A", "Department": "Support", "Created By": "Cy", "email": "e@kelo.test"}})";

// Module 1 prefers actualContent and falls back to Description when the former is not text, as
// with the number 3. Its content does not need a result object, but the owner does. Module 2 takes
// Answer as content, Department as owner and Created By as modifier. Modules 3 and 4, or none,
// still give a record, with these fields unset.
INSTANTIATE_TEST_SUITE_P(
    CalloutRecords, HelpaRecord,
    ::testing::Values(
        HelpaCase{"TicketTakesActualContent", kHelpaRecord, 1, "full", "Olga", std::nullopt},
        HelpaCase{"TicketFallsBackToDescription",
                  R"({"actualContent": 3, "result": {"Description": "short"}})", 1, "short", std::nullopt,
                  std::nullopt},
        HelpaCase{"TicketWithoutResultObject", R"({"actualContent": "full", "result": "x"})", 1, "full",
                  std::nullopt, std::nullopt},
        HelpaCase{"SolutionOwnerIsTheDepartment", kHelpaRecord, 2, "A", "Support", "Cy"},
        HelpaCase{"ContactsModuleIsEmpty", kHelpaRecord, 3, std::nullopt, std::nullopt, std::nullopt},
        HelpaCase{"AccountsModuleIsEmpty", kHelpaRecord, 4, std::nullopt, std::nullopt, std::nullopt},
        HelpaCase{"NoModuleIsEmpty", kHelpaRecord, std::nullopt, std::nullopt, std::nullopt, std::nullopt}),
    [](const auto& info) { return info.param.name; });

TEST_F(CalloutRecords, HelpPageAndLorraCopyTheirTexts) {
  // The numeric oURL is not converted to "7"; the field stays empty while the answer is still
  // read.
  const auto page =
      CalloutReplyParser::helpPageCalloutFromResponse(json::parse(R"({"answer": "Yes", "oURL": 7})"));
  EXPECT_EQ(page->content, "Yes");
  EXPECT_EQ(page->openingURL, std::nullopt);
  const auto lorra = CalloutReplyParser::lorraCalloutFromResponse(
      json::parse(R"({"actualContent": "<p>x</p>", "wsName": "Ops"})"));
  EXPECT_EQ(lorra->content(), "<p>x</p>");
  EXPECT_EQ(lorra->workSpaceName(), "Ops");
  // An empty object still counts as a valid reply: the parser returns a record without content
  // rather than a null pointer.
  const auto bare = CalloutReplyParser::lorraCalloutFromResponse(json::object());
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->content(), std::nullopt);
}

TEST_F(CalloutRecords, TriboAttachmentsThenImagesAndCommentsWithTheirIdentifiers) {
  // The JSON escape in the last part of Ann's comment is a real line break followed by a space,
  // and the body has a double space, so both texts exercise the condensing of whitespace.
  const auto callout = CalloutReplyParser::triboCalloutFromResponse(json::parse(R"({
    "content": "plain  text",
    "attachments": [{"fileId": "1", "name": "a.pdf", "size": "1 KB"}, {"name": "no id"}],
    "images": [{"fileId": "x3", "name": "c.png", "size": "3 KB"}],
    "comment": [{"id": "10", "name": "Ann", "kuid": "42", "time": "now", "content": "hi\n there"},
                {"name": "Bo"}, {"id": "1.5", "kuid": "k"}]})"));
  ASSERT_NE(callout, nullptr);
  EXPECT_EQ(callout->content, "plain text");
  // Images are appended after the attachments as entries of the same type. The file identifier
  // "x3" is no number, so the image keeps its name and size but loses its identifier.
  EXPECT_THAT(callout->attachments, ElementsAre(TriboAttachment{1, "a.pdf", "1 KB"},
                                                TriboAttachment{std::nullopt, "no id", std::nullopt},
                                                TriboAttachment{std::nullopt, "c.png", "3 KB"}));
  // A comment's kuid has two distinct empty forms: -1 when the key is missing, as for Bo, and no
  // value when its text is not an integer, as for "k". An id that is missing or reads "1.5" has no
  // value either way.
  EXPECT_THAT(callout->comments, ElementsAre(TriboComment{10, "Ann", 42, "now", "hi there"},
                                             TriboComment{std::nullopt, "Bo", -1, std::nullopt, std::nullopt},
                                             TriboComment{std::nullopt, std::nullopt, std::nullopt,
                                                          std::nullopt, std::nullopt}));
  EXPECT_THAT(callout->categoeries, IsEmpty());
  EXPECT_THAT(callout->links, IsEmpty());
}

TEST_F(CalloutRecords, TriboListWithANumberIsIgnoredAsAWhole) {
  // The size 30 is a number instead of text, which makes the images list unusable.
  const auto callout = CalloutReplyParser::triboCalloutFromResponse(json::parse(R"({
    "attachments": [{"fileId": "1"}, {"fileId": "2"}], "images": [{"fileId": "3", "size": 30}],
    "comment": []})"));
  // Only the list with the bad value is lost; the two attachments, parsed from their own list,
  // remain.
  EXPECT_THAT(callout->attachments, ElementsAre(TriboAttachment{1, std::nullopt, std::nullopt},
                                                TriboAttachment{2, std::nullopt, std::nullopt}));
  EXPECT_THAT(callout->comments, IsEmpty());
}

// An HTML body and the exact text it must become; the name turns into the test's suffix.
struct BodyCase {
  std::string name;
  std::string body;
  std::string expected;
};

class TriboBody : public CalloutRecords, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(TriboBody, LinksAndImagesBecomeAbsoluteOnTheMappedHost) {
  EXPECT_EQ(searchclient::TriboCalloutContent::formateTriboCalloutContent(GetParam().body),
            GetParam().expected);
}

// Image.do becomes ImageApi.do, and viewFile.do and viewTempFile.do both become
// /circlo/viewFileApi.do, with the query untouched. Images get the mapped host, also in place of
// an older absolute one, and so do portal anchors. An anchor to a viewed file has its path changed
// but stays relative. Whitespace runs shrink to one space, as in the anchor split over two lines,
// and are trimmed at the ends.
INSTANTIATE_TEST_SUITE_P(
    CalloutRecords, TriboBody,
    ::testing::Values(BodyCase{"PortalAnchorSplitOverLines", "<a\n  href=\"/portal/p?id=1\">P</a>",
                               "<a href=\"https://circlo-eu.kelo.test/portal/p?id=1\">P</a>"},
                      BodyCase{"RelativeImage", "<img src=\"/Image.do?id=2&t=s\">",
                               "<img src=\"https://circlo-eu.kelo.test/ImageApi.do?id=2&t=s\">"},
                      BodyCase{"ImageOnTheOlderHost", "<img src=\"https://tribo.kelo.test/Image.do?id=3\">",
                               "<img src=\"https://circlo-eu.kelo.test/ImageApi.do?id=3\">"},
                      BodyCase{"TemporaryFileKeepsItsQuery", "<img src=\"/tribo/viewTempFile.do?f=4&s=1\">",
                               "<img src=\"https://circlo-eu.kelo.test/circlo/viewFileApi.do?f=4&s=1\">"},
                      BodyCase{"ViewedFileImageBecomesAbsolute", "<img\tsrc=\"/tribo/viewFile.do?f=5\">",
                               "<img src=\"https://circlo-eu.kelo.test/circlo/viewFileApi.do?f=5\">"},
                      BodyCase{"ViewedFileAnchorStaysRelative", "<a href=\"/tribo/viewFile.do?f=6\">f</a>",
                               "<a href=\"/circlo/viewFileApi.do?f=6\">f</a>"},
                      BodyCase{"NoPatternOnlyCondensed", "  one\r\n\r\n two  ", "one two"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CalloutRecords, SalixSkipsEmptyValuesAndIgnoresAMapWithANumber) {
  // Phone is empty text, which drops just that entry, whereas the number 90 for Probability costs
  // extraFields its valid Stage as well.
  const auto callout = CalloutReplyParser::salixCalloutFromResponse(json::parse(R"({
    "impFields": {"Phone": "", "Deal Name": "Big", "Amount": "5"}, "extraFields": {"Stage": "Won", "Probability": 90}})"));
  ASSERT_NE(callout, nullptr);
  // The matcher checks order too: fields come out sorted by key, Amount before Deal Name, although
  // the reply lists them the other way round.
  EXPECT_THAT(callout->impFields,
              ElementsAre(SalixFieldData{"Amount", "5"}, SalixFieldData{"Deal Name", "Big"}));
  EXPECT_THAT(callout->extraFields, IsEmpty());
}

// Needs no fixture, since the lookup is a static call on a module name with no reply or client
// involved.
TEST(SalixCallout, TitleFieldByExactModuleName) {
  // The last two entries show the limits of the match: a different case or an unlisted name such
  // as "Potentials" gives an empty text, not an error.
  const std::map<std::string, std::string> titles = {{"Accounts", "Account Name"},
                                                     {"Contacts", "Full Name"},
                                                     {"Leads", "Full Name"},
                                                     {"Campaigns", "Campaign Name"},
                                                     {"Deals", "Potential Name"},
                                                     {"Solutions", "Solution Title"},
                                                     {"Notes", "Note Title"},
                                                     {"Tasks", "Subject"},
                                                     {"Events", "Title"},
                                                     {"Calls", "Subject"},
                                                     {"Cases", "Subject"},
                                                     {"accounts", ""},
                                                     {"Potentials", ""}};
  // The module is streamed into the message because the title alone, shared by several modules,
  // would not tell which entry failed.
  for (const auto& [module, title] : titles)
    EXPECT_EQ(searchclient::SalixCallout::getTitleFieldName(module), title) << module;
}

TEST_F(CalloutRecords, BlastrSubscriberSkipsNullAndEmptyAndTakesATextScore) {
  // With CS as text, the reply describes a subscriber and the value is kept as the score. The text
  // "null" counts as missing, just like an empty one, and the number under PH is skipped without
  // affecting the other keys.
  const auto callout = CalloutReplyParser::blastrCalloutFromResponse(json::parse(R"({
    "MO": "null", "NO": "", "CE": "ann@kelo.test", "CS": "87", "PH": 5, "ES": "Hello", "MT": "1700000000000",
    "LMT": "1700000001000", "PURL": "https://blastr.kelo.test/p/1"})"));
  ASSERT_NE(callout, nullptr);
  // Six of the nine keys remain. Times stay as the digits received, with no conversion to a date.
  const std::map<BlastrCalloutProperties, std::string> expected = {
      {BlastrCalloutProperties::Contact_Email, "ann@kelo.test"},
      {BlastrCalloutProperties::Campaign_Score, "87"},
      {BlastrCalloutProperties::Email_Subject, "Hello"},
      {BlastrCalloutProperties::Campaign_Create_Time, "1700000000000"},
      {BlastrCalloutProperties::Last_Modified_time, "1700000001000"},
      {BlastrCalloutProperties::PreviewURL, "https://blastr.kelo.test/p/1"}};
  EXPECT_EQ(callout->calloutFeilds, expected);
}

TEST_F(CalloutRecords, BlastrListKeepsZeroCountsAndSkipsOtherTypes) {
  // With CS as an object, its members are read as counts instead. Here whole numbers are wanted
  // and text is not, the reverse of the subscriber's fields.
  const auto callout = CalloutReplyParser::blastrCalloutFromResponse(json::parse(R"({
    "CS": {"no_of_active": 12, "no_of_bounce": 0, "schedule_count": "3", "sent_count": 2.5, "no_of_unsub": 1}})"));
  // Counts are stored as decimal text. Zero is a real count and is kept, while "3" is skipped for
  // being text and 2.5 for not being whole.
  const std::map<BlastrCalloutProperties, std::string> expected = {
      {BlastrCalloutProperties::No_Of_Active_Contacts, "12"},
      {BlastrCalloutProperties::No_Of_Bounces, "0"},
      {BlastrCalloutProperties::No_Of_Unsubscribers, "1"}};
  EXPECT_EQ(callout->calloutFeilds, expected);
}

TEST(BlastrCalloutProperties, RawValuesAreExact) {
  // The raw value is matched letter for letter with this spelling, so the usual spelling and a
  // lower-case form both give nothing.
  EXPECT_EQ(searchclient::blastrCalloutPropertyFromRawValue("Cotact Email"),
            BlastrCalloutProperties::Contact_Email);
  EXPECT_EQ(searchclient::blastrCalloutPropertyFromRawValue("Contact Email"), std::nullopt);
  EXPECT_EQ(searchclient::blastrCalloutPropertyFromRawValue("cotact email"), std::nullopt);
  EXPECT_EQ(searchclient::rawValue(BlastrCalloutProperties::No_Of_Unsubscribers), "UnSubScribers");
  EXPECT_EQ(searchclient::rawValue(BlastrCalloutProperties::PreviewURL), "previewURL");
}

// The service serves three times: as test suffix, as the name the listener must receive, and as
// the label of the case.
struct NotAnObjectCase {
  std::string service;
  // Reduces parsers with different record types to one signature that tells only whether a record
  // came back.
  std::function<bool(const json&)> parse;
  std::string logLine;
};

class CalloutReplyNotAnObject : public CalloutRecords,
                                public ::testing::WithParamInterface<NotAnObjectCase> {};

TEST_P(CalloutReplyNotAnObject, GivesNoRecordAfterAnErrorLineAndOneListenerCall) {
  // An array, a text and null are each valid JSON but not objects, so the failure comes from the
  // reply's shape and not from parsing.
  for (const auto& reply : {json::array(), json("text"), json(nullptr)}) {
    EXPECT_FALSE(GetParam().parse(reply));
  }
  // The match is exact in number and order: one event for each of the three replies, and nothing
  // else reported.
  EXPECT_THAT(listener->events(), ElementsAre("invalidCalloutResponse " + GetParam().service,
                                              "invalidCalloutResponse " + GetParam().service,
                                              "invalidCalloutResponse " + GetParam().service));
  // Only the ending of interest is compared, as a substring of the latest line, so whatever the
  // console puts before it does not matter.
  EXPECT_THAT(consoleLines().back(), ::testing::HasSubstr(GetParam().logLine));
}

// The lambdas also hide that the Helpa parser takes a module, fixed at 1 here. The messages are
// not uniform: the Lorra one ends differently, and the listener's name can differ from the logged
// one, as with "website" and Help Page.
INSTANTIATE_TEST_SUITE_P(
    CalloutRecords, CalloutReplyNotAnObject,
    ::testing::Values(
        NotAnObjectCase{"quillos",
                        [](const json& r) { return !!CalloutReplyParser::quilloCalloutFromResponse(r); },
                        " Quillo callout response is not in valid Form"},
        NotAnObjectCase{"tribo",
                        [](const json& r) { return !!CalloutReplyParser::triboCalloutFromResponse(r); },
                        " Tribo callout response is not in valid Form"},
        NotAnObjectCase{"helpa",
                        [](const json& r) { return !!CalloutReplyParser::helpaCalloutFromResponse(r, 1); },
                        " Helpa callout response is not in valid Form"},
        NotAnObjectCase{"lorra",
                        [](const json& r) { return !!CalloutReplyParser::lorraCalloutFromResponse(r); },
                        " Lorra callout response is not valid"},
        NotAnObjectCase{"salix",
                        [](const json& r) { return !!CalloutReplyParser::salixCalloutFromResponse(r); },
                        " Salix callout response is not in valid Form"},
        NotAnObjectCase{"blastr",
                        [](const json& r) { return !!CalloutReplyParser::blastrCalloutFromResponse(r); },
                        " Blastr callout response is not in valid Form"},
        NotAnObjectCase{"website",
                        [](const json& r) { return !!CalloutReplyParser::helpPageCalloutFromResponse(r); },
                        " Help Page callout response is not in valid Form"}),
    [](const auto& info) { return info.param.service; });

}  // namespace
}  // namespace searchclienttest
