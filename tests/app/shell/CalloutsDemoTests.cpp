#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/TokenStore.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/AtomicFile.h"
#include "search_ui/Callouts/AccountDownloads.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// The callouts demo against servers that know what the shell's own know of the sample accounts.
class CalloutsDemoTest : public DemoScriptTest {
 protected:
  CalloutsDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    localkelo::SampleSearchData::seed(kelo.searchService());
    bindAnalyticsSDK();
  }

  struct Callout {
    std::map<std::string, std::string> query;
    std::string authorization;
  };
  // Each callout request the search server got, in order.
  std::vector<Callout> callouts() {
    std::vector<Callout> asked;
    for (const auto& request : kelo.search().requests()) {
      if (request.path != localkelo::SearchService::kCalloutPath) continue;
      asked.push_back(
          {localkelo::SearchService::queryParameters(request), request.header("Authorization").value_or("")});
    }
    return asked;
  }
};

TEST_F(CalloutsDemoTest, ResultsOpenTheirCallouts) {
  const auto run = runScript("demo-callouts.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto road = run.output.substr(run.output.find("> search-server callout hold"));
  const auto asked = callouts();
  ASSERT_GE(asked.size(), 5u) << "the ticket, its failure and retry, the solution, the page";

  // The help-desk ticket: loading while the server holds the callout, then the header, the body's
  // text and the more button.
  const auto held = between(road, "row 2.0", "search-server callout release");
  EXPECT_NE(held.find("HelpaCalloutViewController"), std::string::npos) << held;
  EXPECT_EQ(held.find("Row 0."), std::string::npos) << held;
  const auto ticket = between(road, "search-server callout release", "tap \"Open in the service\"");
  for (const auto* shown :
       {"Label \"from\"\n          Label \"Elena Horvat\"\n          Label \"assigned to\"\n"
        "          Label \"Tara Singh\"",
        "Row 0.1\n          WebView \"offer audit report draft & quarterly budget ticket pipeline\nOpen in "
        "the service\"",
        "BarButton [searchsdk-more]"}) {
    EXPECT_NE(ticket.find(shown), std::string::npos) << shown << "\n" << ticket;
  }
  // One request with Asha's token and the ticket's identifiers; the body's image came with it too.
  const std::map<std::string, std::string> ticketQuery = {
      {"searchType", "helpa"}, {"portalId", "1000"}, {"id", "550000"}, {"module", "1"}, {"mode", "Email"}};
  for (const auto& [key, value] : ticketQuery) EXPECT_EQ(asked[0].query.at(key), value) << key;
  EXPECT_TRUE(asked[0].authorization.starts_with("Kelo-oauthtoken ")) << asked[0].authorization;
  const auto images = kelo.searchService().calloutImageAuthorizations();
  ASSERT_FALSE(images.empty());
  EXPECT_EQ(images.front(), asked[0].authorization);

  // A link in the body: the page stays, the phone opens the address.
  const auto link = between(road, "tap \"Open in the service\"", "back");
  EXPECT_NE(link.find("opens https://desk.kelo.test/portal/1000/550000\n"), std::string::npos) << link;
  EXPECT_NE(link.find("Row 0.1"), std::string::npos) << link;

  // The server failing: the error view, and its retry shows the ticket; both requests logged.
  const auto failing = road.substr(road.find("> search-server callout fail 503"));
  const auto failed = between(failing, "row 2.0", "tap Retry");
  EXPECT_NE(
      failed.find("Label \"Unable to process request. Please try again later.\"\n        Button \"Retry\""),
      std::string::npos)
      << failed;
  EXPECT_EQ(failed.find("Row 0."), std::string::npos) << failed;
  EXPECT_NE(between(failing, "tap Retry", "back").find("Row 0.1"), std::string::npos);
  EXPECT_EQ(asked[1].query, asked[0].query);
  EXPECT_EQ(asked[2].query, asked[0].query);

  // A solution: its own header, no more button; a wiki page: its workspace.
  const auto solution = between(road, "row 2.1", "back");
  EXPECT_NE(solution.find("Label \"created by\""), std::string::npos) << solution;
  EXPECT_EQ(solution.find("searchsdk-more"), std::string::npos) << solution;
  EXPECT_EQ(asked[3].query.at("module"), "2");
  const auto page = between(road, "row 4.0", "back");
  EXPECT_NE(page.find("LorraCalloutViewController"), std::string::npos) << page;
  EXPECT_NE(page.find("Label \"in\"\n          Label \"Handbook\""), std::string::npos) << page;
  EXPECT_EQ(asked[4].query.at("searchType"), "lorra");

  // Salix record: a lead asked for by its id and module with Asha's token; the screen shows its
  // name as the title, then the card rows (name, phone, mail), then the other fields.
  {
    const auto salix = std::find_if(asked.begin(), asked.end(), [](const Callout& callout) {
      return callout.query.at("searchType") == "salix";
    });
    ASSERT_NE(salix, asked.end()) << run.output;
    EXPECT_EQ(salix->query.at("salixMod"), "Leads");
    EXPECT_FALSE(salix->query.at("entityId").empty());
    EXPECT_TRUE(salix->authorization.starts_with("Kelo-oauthtoken ")) << salix->authorization;

    const auto waited = run.output.find("> wait", run.output.find("> row 3.0"));
    ASSERT_NE(waited, std::string::npos) << run.output;
    const auto shown = run.output.substr(waited, run.output.find("\n> ", waited) - waited);
    // The module's icon, then the record's name.
    const std::string screen = "SalixCalloutViewController\n      Table\n        Header\n          Image (unnamed 68x68)\n          Label \"";
    const auto title = shown.find(screen);
    ASSERT_NE(title, std::string::npos) << shown;
    const auto name =
        shown.substr(title + screen.size(), shown.find('"', title + screen.size()) - title - screen.size());
    EXPECT_NE(shown.find("Label \"Full Name\"\n          Label \"" + name + "\""), std::string::npos) << shown;
    const auto phone = shown.find("Label \"Phone\"");
    const auto owner = shown.find("Label \"Record Owner\"\n          Label \"Tara Singh\"");
    ASSERT_NE(phone, std::string::npos) << shown;
    ASSERT_NE(owner, std::string::npos) << shown;
    EXPECT_LT(phone, owner) << "card rows come before the other fields";
  }

  // Help article: Ravi's article asks for its page by its id and the site's portal, and the callout
  // shows the page the server answered.
  const auto article = std::find_if(asked.begin(), asked.end(), [](const Callout& callout) {
    return callout.query.at("searchType") == "website";
  });
  ASSERT_NE(article, asked.end()) << run.output;
  EXPECT_FALSE(article->query.at("aId").empty());
  EXPECT_EQ(article->query.at("portalId"), "P1");
  EXPECT_TRUE(article->authorization.starts_with("Kelo-oauthtoken ")) << article->authorization;
  const auto helpArticle = between(run.output, "row \"security office report survey status policy\"");
  EXPECT_NE(helpArticle.find("HelpPagesCalloutVC"), std::string::npos) << helpArticle;
  EXPECT_NE(helpArticle.find(localkelo::SampleSearchData::kCalloutLinkText), std::string::npos)
      << helpArticle;

  // Document preview: Ravi's first intranet file, downloaded once with his token, written under
  // its served name into his folder of the phone's temporary folder, shown, then offered to the
  // share sheet.
  std::vector<localkelo::RecordedRequest> downloads;
  for (const auto& request : kelo.search().requests()) {
    if (request.path == localkelo::SearchService::kRereverovFilePath) downloads.push_back(request);
  }
  ASSERT_EQ(downloads.size(), 1u) << run.output;
  EXPECT_EQ(downloads[0].queryItem("action"), "getFileFromStore");
  const auto token = downloads[0].header("Authorization").value_or("");
  ASSERT_TRUE(token.starts_with("Kelo-oauthtoken ")) << token;
  const auto grant =
      kelo.accountsService().tokens().grantOf(token.substr(std::string("Kelo-oauthtoken ").size()));
  ASSERT_TRUE(grant);
  EXPECT_EQ(grant->kuid, "1002");
  const auto name =
      localkelo::SampleSearchData::kDocumentNamePrefix + *downloads[0].queryItem("object_id") + ".html";
  const auto file = platform::AtomicFile::read(searchkit::AccountDownloads::folderOf(1002) / name,
                                               platform::AtomicFile::kDocumentBytes);
  ASSERT_TRUE(file) << name;
  ASSERT_TRUE(file->starts_with("<p>") && file->ends_with("</p>")) << *file;
  const auto title = file->substr(3, file->size() - 7);
  const auto shown = between(run.output, "row 0.0", "wait");
  EXPECT_NE(shown.find("KSDocumentWebViewController\n      WebView \"" + title + "\"\n"), std::string::npos)
      << shown;
  EXPECT_NE(shown.find("BarButton \"Share\"\n"), std::string::npos) << shown;
  EXPECT_NE(between(run.output, "tap Share", "swipe down").find("ShareSheet\n  File \"" + name + "\"\n"),
            std::string::npos)
      << between(run.output, "tap Share", "swipe down");

  // Person cards: Ravi's colleague's card asks whether she is in, with her id and Ravi's token, and
  // shows the green badge; its buttons and Mobile Number row open the call prompt, the mail app and
  // the chat app; her photo opens full screen and a swipe down closes it. Ravi's own card is "Out"
  // and has no chat button. The intranet's contact and department and a help-desk account open
  // contact cards; the department's group and channel buttons open their links.
  {
    const auto cards = run.output.substr(run.output.find("> install-app kelomailto"));
    // What one step printed, its command line included.
    const auto step = [&cards](const std::string& command) {
      const auto at = cards.find("> " + command + "\n");
      return at == std::string::npos ? std::string() : cards.substr(at, cards.find("\n> ", at + 1) - at);
    };
    const auto colleague = step("row \"Nisha Verma\"");
    for (const auto* shown :
         {"StaffaCalloutViewController\n      Image (unnamed",
          "Label \"Nisha Verma\"\n      Label \"Report Analyst\"", "Label \"In\"",
          "Button [searchsdk-send-mail] (picture searchsdk-send-mail)\n"
          "      Button [searchsdk-start-chat] (picture searchsdk-start-chat)\n"
          "      Button [searchsdk-start-call]",
          "Label \"Mobile Number\"\n          Label \"+91 98400 12345\"",
          "Label \"Reporting to\"\n          Label \"Tara Singh\""}) {
      EXPECT_NE(colleague.find(shown), std::string::npos) << shown << "\n" << colleague;
    }
    const std::string department = localkelo::SampleSearchData::kDepartmentTriboGroup;
    const std::pair<std::string, std::string> opened[] = {
        {"tap searchsdk-start-call", "telprompt:+919840012345"},
        {"tap \"+91 98400 12345\"", "telprompt:+919840012345"},
        {"tap searchsdk-send-mail", "kelomailto://compose?to=nisha%40kelo.test"},
        {"tap searchsdk-start-chat", "kelojabbro://contact?700101#Nisha"},
        {"tap searchsdk-service-tribo-colored", localkelo::SampleSearchData::kDepartmentTriboGroup},
        {"tap searchsdk-service-jabbro-colored", localkelo::SampleSearchData::kDepartmentJabbroChannel}};
    for (const auto& [command, url] : opened) {
      EXPECT_NE(step(command).find("\nopens " + url + "\n"), std::string::npos) << command << "\n"
                                                                                << step(command);
    }
    std::vector<std::map<std::string, std::string>> availability;
    for (const auto& request : kelo.search().requests()) {
      if (request.path != localkelo::SearchService::kServiceDataPath) continue;
      auto query = localkelo::SearchService::queryParameters(request);
      if (query["action"] != "fetchUserAvailability") continue;
      const auto token = request.header("Authorization").value_or("");
      ASSERT_TRUE(token.starts_with("Kelo-oauthtoken ")) << token;
      const auto grant =
          kelo.accountsService().tokens().grantOf(token.substr(std::string("Kelo-oauthtoken ").size()));
      ASSERT_TRUE(grant);
      EXPECT_EQ(grant->kuid, "1002");
      availability.push_back(std::move(query));
    }
    ASSERT_EQ(availability.size(), 2u) << "the colleague, then Ravi";
    EXPECT_EQ(availability[0]["kuid"], localkelo::SampleSearchData::kColleagueKUID);
    EXPECT_EQ(availability[1]["kuid"], "1002");

    EXPECT_NE(step("tap peopleImageView")
                  .find("NavigationController (presented)\n  ImagePreviewController\n    Image"),
              std::string::npos)
        << step("tap peopleImageView");
    EXPECT_EQ(step("swipe down").find("ImagePreviewController"), std::string::npos) << step("swipe down");

    const auto own = step("row 0.1");
    EXPECT_NE(own.find("Label \"Ravi Kumar\"\n      Label \"Report Lead\"\n      Label \"Sales Team\"\n      "
                       "Label \"Out\""),
              std::string::npos)
        << own;
    EXPECT_EQ(own.find("searchsdk-start-chat"), std::string::npos) << own;

    const std::pair<std::string, std::vector<std::string>> contacts[] = {
        {"row 0.4", {"Label \"Ann\"", "Label \"Mobile Number\""}},
        {"row 0.7",
         {"Label \"Engineering\"",
          "Button [searchsdk-service-tribo-colored] (picture searchsdk-service-tribo-colored)\n"
          "      Button [searchsdk-service-jabbro-colored]",
          "Label \"Tribo Group\"\n          Label \"" + department + "\""}},
        {"row 0.2", {"Label \"Email Address\"\n          Label \"Luis.Chandra@example.test\""}},
    };
    for (const auto& [command, lines] : contacts) {
      const auto card = step(command);
      EXPECT_NE(card.find("ContactCalloutViewController"), std::string::npos) << command << "\n" << card;
      for (const auto& line : lines) EXPECT_NE(card.find(line), std::string::npos) << line << "\n" << card;
    }
  }

  // Quillo and Tribo callouts: Ravi's first post and first mail, after the help article.
  {
    const auto mine =
        run.output.substr(run.output.find("> row \"security office report survey status policy\""));
    const auto post = between(mine, "row 0.0", "tap \"plan-100000.html\"");
    for (const auto* shown :
         {"TriboCalloutViewController", "Label \"posted by\"", "Header \"     Attachment(s)\"",
          "Label \"plan-100000.html\"", "Header \"     Comments\"",
          "Label \"Meera Iyer\"\n          Label \"2 hours ago\"\n          WebView \"Agreed. See the plan\"",
          "Label \"Guest\""}) {
      EXPECT_NE(post.find(shown), std::string::npos) << shown << "\n" << post;
    }
    // The post's file: downloaded under the name the server gives it and shown in the preview.
    const std::string planName = std::string(localkelo::SampleSearchData::kPostFilePrefix) + "100000.html";
    const auto plan = platform::AtomicFile::read(searchkit::AccountDownloads::folderOf(1002) / planName,
                                                 platform::AtomicFile::kDocumentBytes);
    ASSERT_TRUE(plan) << planName;
    ASSERT_TRUE(plan->starts_with("<p>") && plan->ends_with("</p>")) << *plan;
    const auto planPreview = between(mine, "tap \"plan-100000.html\"", "back");
    EXPECT_NE(planPreview.find("KSDocumentWebViewController\n"), std::string::npos) << planPreview;
    EXPECT_NE(planPreview.find("WebView \"" + plan->substr(3, plan->size() - 7) + "\"\n"), std::string::npos)
        << planPreview;
    const auto link = between(mine, "tap \"See the plan\"", "wait");
    EXPECT_NE(link.find("opens https://tribo.kelo.test/c/100000\n"), std::string::npos) << link;
    EXPECT_NE(link.find("TriboCalloutViewController"), std::string::npos) << "the post stays: " << link;

    const auto mail =
        between(mine.substr(mine.find("> tap \"See the plan\"")), "row 0.0", "tap \"More Details\"");
    for (const auto* shown :
         {"QuilloCalloutViewController", "Image searchsdk-nouser-image",
          "Label \"to\"\n          Label \"ravi@kelo.test\nmeera.iyer@kelo.test\"", "Label \"Inbox\"",
          "Button \"More Details\"", "Label \"minutes-900000.html\""}) {
      EXPECT_NE(mail.find(shown), std::string::npos) << shown << "\n" << mail;
    }
    const auto details = between(mine, "tap \"More Details\"", "wait");
    for (const auto* shown :
         {"Button \"Hide Details\" (selected)", "Label \"CC\"\n          Label \"arjun.menon@kelo.test\"",
          "Label \"Bcc\"\n          Label \"kavya.shah@kelo.test\""}) {
      EXPECT_NE(details.find(shown), std::string::npos) << shown << "\n" << details;
    }
    // The paper clip beside the subject, clear of the navigation bar, takes the finger (the road
    // went on past it) and the mail's files show.
    const auto files = between(mine, "tap attachmentButton", "wait");
    for (const auto* shown : {"Button [attachmentButton]", "Header \"     Attachment(s)\"\n        Row 1.0\n",
                              "Label \"minutes-900000.html\""}) {
      EXPECT_NE(files.find(shown), std::string::npos) << shown << "\n" << files;
    }

    // What the servers were asked: the two callouts, the post's file on the intranet's host, the
    // comment author's photo on the contacts host and the mail's file with its six parameters, each
    // with Ravi's token.
    std::map<std::string, std::string> postCallout, mailCallout, postFile, mailFile, photo;
    std::string postToken, mailToken, fileToken;
    for (const auto& request : kelo.search().requests()) {
      const auto query = localkelo::SearchService::queryParameters(request);
      if (request.path == localkelo::SearchService::kCalloutPath && query.at("searchType") == "tribo") {
        postCallout = query;
        postToken = request.header("Authorization").value_or("");
      }
      if (request.path == localkelo::SearchService::kCalloutPath && query.at("searchType") == "quillos") {
        mailCallout = query;
        mailToken = request.header("Authorization").value_or("");
      }
      if (request.path == localkelo::SearchService::kTriboAttachmentPath) postFile = query;
      if (request.path == localkelo::SearchService::kAttachmentPath) {
        mailFile = query;
        fileToken = request.header("Authorization").value_or("");
      }
      if (request.path == localkelo::SearchService::kContactPhotoPath && query.count("ID") &&
          query.at("ID") == localkelo::SampleSearchData::kCommentAuthorKUID)
        photo = query;
    }
    EXPECT_EQ(postCallout["streamId"], "100000");
    EXPECT_EQ(postCallout["networkId"], "1000");
    EXPECT_EQ(postFile, (std::map<std::string, std::string>{{"fileId", "100000"}, {"scopeID", "1000"}}));
    EXPECT_EQ(photo,
              (std::map<std::string, std::string>{
                  {"ID", localkelo::SampleSearchData::kCommentAuthorKUID}, {"fs", "thumb"}, {"t", "user"}}));
    EXPECT_EQ(mailCallout["msgId"], "900000");
    ASSERT_FALSE(mailCallout["accId"].empty());
    EXPECT_EQ(mailFile, (std::map<std::string, std::string>{{"searchType", "quillos"},
                                                            {"msgId", "900000"},
                                                            {"accId", mailCallout["accId"]},
                                                            {"accType", "1"},
                                                            {"atName", "minutes-900000.html"},
                                                            {"atIndex", "1"}}));
    const auto ravi =
        kelo.accountsService().tokens().grantOf(mailToken.substr(std::string("Kelo-oauthtoken ").size()));
    ASSERT_TRUE(ravi) << mailToken;
    EXPECT_EQ(ravi->kuid, "1002");
    EXPECT_EQ(postToken, mailToken);
    EXPECT_EQ(fileToken, mailToken);
  }

  // Blastr: Ravi's subscriber card with its sections and mail and call buttons, asked for by her
  // address; a failed callout's error view and its retry; the campaign detail with its Status and
  // the preview page in the in-app browser; the list with its four counts.
  {
    const auto blastr = run.output.substr(run.output.find("> type searchQueryBar \"newsletter\""));
    const auto card = between(blastr, "row 1.0", "back");
    for (const auto* shown :
         {"BlastrCalloutViewController", "Label \"   Contact Information\"", "Label \"Mobile Number\"",
          "Button [searchsdk-send-mail]", "Button [searchsdk-start-call]"}) {
      EXPECT_NE(card.find(shown), std::string::npos) << shown << "\n" << card;
    }
    const auto failing = blastr.substr(blastr.find("> search-server callout fail 503"));
    const auto failed = between(failing, "row 1.0", "tap Retry");
    EXPECT_NE(failed.find("Button \"Retry\""), std::string::npos) << failed;
    EXPECT_EQ(failed.find("Contact Information"), std::string::npos) << failed;
    const auto retried = between(failing, "tap Retry", "back");
    EXPECT_NE(retried.find("Label \"   Contact Information\""), std::string::npos) << retried;
    EXPECT_EQ(retried.find("Button \"Retry\""), std::string::npos) << retried;

    const auto campaign = between(blastr, "row 0.0", "tap \"Preview Campaign\"");
    const auto subject = campaign.find("Label \"Subject\"");
    const auto status = campaign.find("Label \"Status\"");
    ASSERT_NE(subject, std::string::npos) << campaign;
    ASSERT_NE(status, std::string::npos) << campaign;
    EXPECT_LT(subject, status);
    EXPECT_NE(campaign.find("Button \"Preview Campaign\""), std::string::npos) << campaign;
    const auto preview = between(blastr, "tap \"Preview Campaign\"", "swipe down");
    EXPECT_NE(preview.find("BrowserViewController \"https://campaigns.kelo.test/campaign/preview?key=7101\""),
              std::string::npos)
        << preview;

    const auto list = between(blastr, "row 2.0");
    EXPECT_NE(list.find("BlastrListViewCallout"), std::string::npos) << list;
    for (const auto* count : {"Label \"120\"", "Label \"14\"", "Label \"5\"", "Label \"3\""}) {
      EXPECT_NE(list.find(count), std::string::npos) << count << "\n" << list;
    }

    std::vector<std::map<std::string, std::string>> queries;
    for (const auto& callout : callouts()) {
      if (callout.query.at("searchType") == "blastr") queries.push_back(callout.query);
    }
    const std::map<std::string, std::string> subscriber = {{"module", "Contacts"},
                                                           {"emailid", "meera.iyer@kelo.test"}};
    const std::map<std::string, std::string> spring = {
        {"module", "Campaigns"}, {"campaignkey", "7101"}, {"version", "1"}, {"campaigntype", "regular"}};
    const std::map<std::string, std::string> readers = {{"module", "Lists"}, {"listKey", "lk301"}};
    ASSERT_EQ(queries.size(), 5u) << "the card, its failure and retry, the campaign, the list";
    const std::vector<const std::map<std::string, std::string>*> expected = {&subscriber, &subscriber,
                                                                             &subscriber, &spring, &readers};
    for (std::size_t at = 0; at < queries.size(); ++at) {
      for (const auto& [key, value] : *expected[at])
        EXPECT_EQ(queries[at].at(key), value) << at << " " << key;
    }
  }
}

}  // namespace
}  // namespace shelltest
