/*
 * Runs the document preview against a local search server: a test seeds a reply, pushes the
 * preview with an address and waits until the file is loaded or an error text stands. It then
 * checks the file on disk, the page, the share button and the requests the server recorded.
 * Replies can be held at the server, which lets a test look at the screen or change the user while
 * a download is under way. Other tests cover the file names taken from a response, the attachment
 * rows that lead to the preview and the badge view.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/net/NetworkRouting.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "search_client/Callout/AttachmentURLUtil.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_ui/Callouts/AccountDownloads.h"
#include "search_ui/Callouts/AttachmentCell.h"
#include "search_ui/Callouts/AttachmentData.h"
#include "search_ui/Callouts/AttachmentImageView.h"
#include "search_ui/Callouts/KSDocumentWebViewController.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Views/KOSActivityIndicatorView.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/support/BytesRead.h"
#include "tests/support/PlatformFixture.h"
#include "tests/support/ShownView.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchclient::AttachmentURLUtil;
using searchkit::AttachmentCell;
using searchkit::KSDocumentWebViewController;

constexpr const char* kPreviewToken = "preview-token";
// The two texts tell failures apart: this one stands for an address or file that can't be
// previewed and comes without Retry, while kNotDownloadedText stands for a failed download and
// comes with it.
constexpr const char* kPreviewErrorText = "File format is not supported";
constexpr const char* kNotDownloadedText = "The file could not be downloaded.";

// The address of an intranet result's stored file, as the results list makes it.
std::string documentAddress(const std::string& objectID) {
  // Only object_id varies. The fixed ksoid o1 and rereverov_id 12 must match the first and third
  // arguments the tests pass to setRereverovDocument, or the server has no file for the address.
  return "https://search.kelo.test/api/v1/rereverovs/user?action=getFileFromStore&ksoid=o1&object_id=" +
         objectID + "&field_name=pdfsource&rereverov_id=12";
}

localkelo::Response servedDocument(int status, std::string body,
                                   const std::optional<std::string>& disposition) {
  // The content type is the same for each file, so the tests tell a page from a picture or a PDF
  // by the served name alone.
  localkelo::Response reply{status, std::move(body), "application/octet-stream", {}};
  if (disposition) reply.headers.emplace_back("Content-Disposition", *disposition);
  return reply;
}

// The kit started for one user against one search server for the whole suite, which only
// wants that user's token; each test seeds files of its own.
class DocumentPreviewTest : public testsupport::PlatformFixture {
 protected:
  // FailedPreview inherits this pair, and gtest runs it for each suite, so the server is made anew
  // there. That is why the tear-down deletes the server and clears the pointer.
  static void SetUpTestSuite() { kelo = new localkelo::LocalKelo(); }
  static void TearDownTestSuite() {
    delete kelo;
    kelo = nullptr;
  }

  // The order matters: hosts are routed to the local server and its certificate authority is
  // trusted before the kit starts, and the kits are reset before initialize so that no user of an
  // earlier test remains. The window comes last, giving the preview a navigation controller on
  // screen to be pushed on.
  DocumentPreviewTest() {
    auto& routing = platform::net::NetworkRouting::shared();
    routing.reset();
    // Both hosts lead to the one local port, so intranet results and callout attachments are
    // answered by the same server.
    for (const auto* host : {localkelo::LocalKelo::kSearchHost, AttachmentURLUtilHost()}) {
      EXPECT_TRUE(routing.mapHost(host, "127.0.0.1", kelo->search().port()));
    }
    EXPECT_TRUE(routing.trustCertificateAuthority(kelo->certificateAuthorityPEM()));
    // The server is shared by the suite, so its record is emptied here. Otherwise the checks on
    // the number of requests would count those of earlier tests.
    kelo->search().clearRequests();
    kelo->searchService().requireToken(kPreviewToken);
    reset();
    auto config = std::make_shared<searchkit::SearchKitConfig>();
    config->setAuthAdapter(std::make_shared<TokenAdapter>("1001", kPreviewToken));
    searchkit::KeloSearchKit::sharedInstance()->initialize(config,
                                                           searchkit::SearchKitBuildType::unspecified);
    root = std::make_shared<ui::ViewController>();
    navigation = ui::NavigationController::withRootViewController(root);
    window = std::make_shared<ui::Window>();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    drainMain();
  }
  ~DocumentPreviewTest() override {
    // The server outlives the test: nothing it holds may wait for the next one.
    while (kelo->searchService().fileScript().releaseHeld()) {
    }
    // Work under way ends before the kits and the routing go, so that a late download doesn't run
    // on into the next test's set-up.
    waitUntilIdle();
    reset();
    platform::net::NetworkRouting::shared().reset();
  }

  static const char* AttachmentURLUtilHost() { return "circlo.kelo.test"; }

  static void reset() {
    searchkit::KeloSearchKit::reset();
    searchclient::KeloSearchClientKit::reset();
  }

  // Pushed as the results list does, with the address set first.
  std::shared_ptr<KSDocumentWebViewController> open(const std::optional<std::string>& address) {
    auto preview = std::make_shared<KSDocumentWebViewController>();
    preview->previewURL = address;
    navigation->pushViewController(preview, true);
    return preview;
  }

  // Waits for the download to end: the file loaded, or the error text.
  bool settled(KSDocumentWebViewController& preview) {
    // Loaded means three things together: the preview has a file, the web view stands at that same
    // file, and it has stopped loading. Either error text ends the wait too, so true means only
    // that the download is over, and callers still have to check which way it went. False means
    // that neither came in time.
    return pumpUntil([&] {
      const auto file = preview.tmpURL();
      const bool loaded = file && preview.webView->url() == file && !preview.webView->isLoading();
      return loaded || errorShown(preview) || errorShown(preview, kNotDownloadedText);
    });
  }

  // Looks at the direct subviews of the preview's view and wants the whole text to match, so a
  // label nested deeper would not be found.
  static bool errorShown(KSDocumentWebViewController& preview, const std::string& text = kPreviewErrorText) {
    for (const auto& view : preview.view()->subviews()) {
      const auto label = std::dynamic_pointer_cast<ui::Label>(view);
      if (label && label->text() == text) return true;
    }
    return false;
  }

  // Null when the preview has no such button, which the failure tests use to show that no retry is
  // offered.
  static std::shared_ptr<ui::Button> retryButton(KSDocumentWebViewController& preview) {
    for (const auto& view : preview.view()->subviews()) {
      const auto button = std::dynamic_pointer_cast<ui::Button>(view);
      if (button && button->currentTitle() == "Retry") return button;
    }
    return nullptr;
  }

  std::vector<localkelo::RecordedRequest> documentRequests() const {
    // Keeps only requests for the stored-file path, so that anything else the kit asks of the
    // server doesn't upset the counts.
    std::vector<localkelo::RecordedRequest> found;
    for (auto& request : kelo->search().requests()) {
      if (request.path == localkelo::SearchService::kRereverovFilePath) found.push_back(std::move(request));
    }
    return found;
  }

  static std::string fileText(const std::filesystem::path& file) {
    // A file that can't be read gives the same empty text as an empty file, so a comparison with
    // non-empty text also proves that the file exists.
    return platform::AtomicFile::read(file, platform::AtomicFile::kDocumentBytes).value_or("");
  }

  static inline localkelo::LocalKelo* kelo = nullptr;
  std::shared_ptr<ui::ViewController> root;
  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<ui::Window> window;
};

TEST_F(DocumentPreviewTest, DownloadsWithTheTokenWritesTheServedNameAndSharesOnlyOnceLoaded) {
  kelo->searchService().setRereverovDocument("o1", "5502", "12",
                                             servedDocument(200, "<p>Quarterly plan for the team</p>",
                                                            "attachment; filename=\"Quarterly plan.html\""));
  auto& downloads = kelo->searchService().fileScript();
  // The hold is set before the preview opens. Otherwise the reply could arrive before the checks
  // on the disabled button run.
  downloads.holdNext();
  const auto preview = open(documentAddress("5502"));
  // One held reply means the request has reached the server while no bytes have gone back, which
  // is the state the next checks need.
  ASSERT_TRUE(pumpUntil([&] { return downloads.heldCount() == 1; }));
  ASSERT_TRUE(preview->webView);
  EXPECT_FALSE(preview->shareButton->isEnabled());
  EXPECT_EQ(preview->navigationItem().rightBarButtonItems().front(), preview->shareButton);
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  // Before the bytes are there the share button does nothing, even when reached: it is disabled,
  // so pressed directly.
  preview->shareButtonPressed();
  EXPECT_FALSE(preview->presentedViewController());

  ASSERT_TRUE(downloads.releaseHeld());
  ASSERT_TRUE(settled(*preview));
  // The folder belongs to user 1001, the id given to TokenAdapter in the fixture, and the name is
  // the one in the Content-Disposition header, space included.
  const auto file = searchkit::AccountDownloads::folderOf(1001) / "Quarterly plan.html";
  EXPECT_EQ(fileText(file), "<p>Quarterly plan for the team</p>");
  EXPECT_EQ(preview->tmpURL(), platform::URL::fileURL(file.string()));
  EXPECT_EQ(preview->webView->url(), preview->tmpURL());
  EXPECT_EQ(preview->webView->pageText(), "Quarterly plan for the team");
  EXPECT_TRUE(preview->shareButton->isEnabled());
  EXPECT_FALSE(preview->activityIndicator->isAnimating());
  EXPECT_FALSE(errorShown(*preview));

  const auto requests = documentRequests();
  // One request in all: the web view shows the copy on disk and doesn't fetch the address a second
  // time.
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].header("Authorization"), std::string("Kelo-oauthtoken ") + kPreviewToken);
  EXPECT_EQ(requests[0].header("Accept"), "application/json; charset=utf-8");
  EXPECT_EQ(requests[0].header("Accept-Encoding"), "gzip");
  EXPECT_FALSE(requests[0].header("User-Agent").value_or("").empty());
  EXPECT_FALSE(requests[0].header("Cookie"));

  ASSERT_TRUE(testsupport::tapByName(*preview->shareButton).succeeded());
  drainMain();
  const auto sheet =
      std::dynamic_pointer_cast<ui::ActivityViewController>(preview->presentedViewController());
  ASSERT_TRUE(sheet);
  // The sheet gets the file's URL and no raw data, so what is shared carries the served name.
  EXPECT_EQ(sheet->urlItems(), std::vector<platform::URL>{*preview->tmpURL()});
  EXPECT_TRUE(sheet->dataItems().empty());
  EXPECT_EQ(sheet->popoverPresentationController().barButtonItem.lock(), preview->shareButton);
  // The sheet is dismissed first, so that the controller found as presented further down can only
  // be the alert.
  preview->dismiss(false);
  drainMain();

  // The system cleared its temporary folder: the alert, and no share sheet over it.
  std::filesystem::remove(file);
  // The button is still enabled and tmpURL may still be set, so the press itself has to notice
  // that the file is gone.
  ASSERT_TRUE(testsupport::tapByName(*preview->shareButton).succeeded());
  drainMain();
  const auto alert = std::dynamic_pointer_cast<ui::AlertController>(preview->presentedViewController());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Unsupported File!");
  EXPECT_EQ(alert->message(), "");
  ASSERT_EQ(alert->actions().size(), 1U);
  EXPECT_EQ(alert->actions()[0]->title(), "Cancel");
  EXPECT_FALSE(alert->presentedViewController());
}

TEST_F(DocumentPreviewTest, ASecondFileOfTheSameServedNameReplacesTheFirst) {
  auto& search = kelo->searchService();
  search.setRereverovDocument("o1", "5601", "12",
                              servedDocument(200, "<p>first</p>", "attachment; filename=\"same.html\""));
  search.setRereverovDocument("o1", "5602", "12",
                              servedDocument(200, "<p>second</p>", "attachment; filename=\"same.html\""));
  const auto first = open(documentAddress("5601"));
  ASSERT_TRUE(settled(*first));
  // The second preview is pushed over the first, which is still alive and still points at the same
  // path.
  const auto second = open(documentAddress("5602"));
  ASSERT_TRUE(settled(*second));
  // Both previews name one file, so the first one's URL now leads to the second body. The served
  // name is kept as it is, not numbered to make it unique.
  EXPECT_EQ(first->tmpURL(), second->tmpURL());
  EXPECT_EQ(fileText(searchkit::AccountDownloads::folderOf(1001) / "same.html"), "<p>second</p>");
  EXPECT_EQ(second->webView->pageText(), "second");
}

// A file past what the web view reads of a page (8 MiB), of each kind the preview opens: a page is
// read no further than the bound, any other file not at all, and each shows.
TEST_F(DocumentPreviewTest, EachKindOfFilePastTheViewsBoundIsReadNoFurtherThanIt) {
  constexpr std::size_t kPageBound = 8 * 1024 * 1024;
  // The body is 10 MiB, 2 MiB past the bound. Reading all of it would also exceed the limit
  // checked below, which is 8 MiB plus an allowance of 512 KiB.
  const std::string body(kPageBound + 2 * 1024 * 1024, 'a');
  for (const std::string name :
       {"minutes.html", "minutes.htm", "minutes.txt", "minutes.pdf", "minutes.png"}) {
    // The same object id is seeded again on each round, so only the served name, and with it the
    // kind of file, changes.
    kelo->searchService().setRereverovDocument(
        "o1", "5800", "12", servedDocument(200, body, "attachment; filename=\"" + name + "\""));
    // The count is a running total, so it is taken just before opening and subtracted afterwards.
    const auto before = keyvanttest::bytesReadByThisThread();
    const auto preview = open(documentAddress("5800"));
    ASSERT_TRUE(settled(*preview)) << name;
    EXPECT_LE(keyvanttest::bytesReadByThisThread() - before, kPageBound + 512 * 1024) << name;
    EXPECT_FALSE(errorShown(*preview)) << name;
    EXPECT_TRUE(preview->shareButton->isEnabled()) << name;
    navigation->popViewController(false);
    drainMain();
  }
}

// Another user signed in while the file came (a switch, a sign-out): the preview, still standing,
// shows it not, and nothing of it is kept, in the first user's folder or anywhere else.
TEST_F(DocumentPreviewTest, AFileThatEndsAfterItsUserLeftIsNeitherShownNorKept) {
  kelo->searchService().setRereverovDocument("o1", "5503", "12",
                                             servedDocument(200, "<p>Asha's plan</p>",
                                                            "attachment; filename=\"plan.html\""));
  auto& downloads = kelo->searchService().fileScript();
  downloads.holdNext();
  const auto preview = open(documentAddress("5503"));
  ASSERT_TRUE(pumpUntil([&] { return downloads.heldCount() == 1; }));
  // The new user has the same token, so the server would still accept the request. What differs is
  // the user id, 1002 in place of 1001, and that alone must keep the file from being shown.
  auto other = std::make_shared<searchkit::SearchKitConfig>();
  other->setAuthAdapter(std::make_shared<TokenAdapter>("1002", kPreviewToken));
  searchkit::KeloSearchKit::sharedInstance()->initialize(other, searchkit::SearchKitBuildType::unspecified);

  ASSERT_TRUE(downloads.releaseHeld());
  // Waits for the work to end and not for settled(), which looks for a loaded file or an error
  // text: the file must not load here, and the test doesn't ask for a text.
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(documentRequests().size(), 1U);
  EXPECT_FALSE(preview->tmpURL());
  EXPECT_FALSE(preview->webView->url());
  EXPECT_FALSE(preview->shareButton->isEnabled());
  // Walks the whole temporary folder, so a copy left under either user's folder or outside both is
  // found. Empty folders may stay, as only regular files count.
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(platform::DeviceDirectory::temporaryDirectory())) {
    EXPECT_FALSE(entry.is_regular_file()) << entry.path();
  }
}

// The temporary folder could not take the file (it filled while it was copied, or the name is
// taken by a folder): the download failed, with Retry, and no part of it stays.
TEST_F(DocumentPreviewTest, AFileTheTemporaryFolderCouldNotTakeSaysTheDownloadFailedWithRetry) {
  kelo->searchService().setRereverovDocument(
      "o1", "5900", "12",
      servedDocument(200, "<p>kept at last</p>", "attachment; filename=\"blocked.html\""));
  const auto blocked = searchkit::AccountDownloads::folderOf(1001) / "blocked.html";
  // The folder in the file's place has a folder inside it, so neither a plain remove nor a rename
  // over it can make room for the download.
  std::filesystem::create_directories(blocked / "inside");
  const auto preview = open(documentAddress("5900"));
  ASSERT_TRUE(settled(*preview));
  drainMain();
  EXPECT_TRUE(errorShown(*preview, kNotDownloadedText));
  EXPECT_FALSE(errorShown(*preview));
  EXPECT_FALSE(preview->shareButton->isEnabled());
  EXPECT_FALSE(preview->tmpURL());
  EXPECT_TRUE(std::filesystem::is_directory(blocked)) << "what was there is not ours to remove";

  // The obstacle goes before Retry is tapped, so the second attempt can write to the very path
  // that failed.
  std::filesystem::remove_all(blocked);
  const auto retry = retryButton(*preview);
  ASSERT_TRUE(retry);
  ASSERT_TRUE(testsupport::tapByName(*retry).succeeded());
  // Waits for the loaded file directly. settled() also accepts an error text, so it could return
  // at once on the one left from the first attempt.
  ASSERT_TRUE(pumpUntil([&] {
    return preview->tmpURL() && !preview->webView->isLoading() &&
           preview->webView->url() == preview->tmpURL();
  }));
  EXPECT_EQ(preview->webView->pageText(), "kept at last");
}

// An empty address stands for a preview pushed without one, and an empty reply for a file the
// server wasn't given. Cases that leave out the last field expect the text for an unsupported
// file, as EmptyBody does.
struct PreviewFailureCase {
  std::string name;
  std::optional<std::string> address;
  std::optional<localkelo::Response> served;
  bool downloads;  // whether the server is asked at all
  std::string shown = kPreviewErrorText;
};

class FailedPreview : public DocumentPreviewTest, public ::testing::WithParamInterface<PreviewFailureCase> {};

// Every failure shows its grey text, stops the indicator when it ran, leaves sharing off and writes
// nothing; a download that failed offers Retry, nothing else does.
TEST_P(FailedPreview, ShowsTheErrorTextAndSharesNothing) {
  const auto& failure = GetParam();
  // Replies are stored under object 5700 whatever the case. NotFound asks for 5799, which no test
  // here seeds, so the server has nothing to serve it.
  if (failure.served) kelo->searchService().setRereverovDocument("o1", "5700", "12", *failure.served);
  const auto preview = open(failure.address);
  ASSERT_TRUE(settled(*preview));
  drainMain();
  EXPECT_TRUE(errorShown(*preview, failure.shown));
  // Compares two truths, so it fails both when Retry is missing after a failed download and when
  // it appears after another failure.
  EXPECT_EQ(retryButton(*preview) != nullptr, failure.shown == kNotDownloadedText);
  EXPECT_FALSE(preview->activityIndicator->isAnimating());
  EXPECT_FALSE(preview->shareButton->isEnabled());
  EXPECT_FALSE(preview->tmpURL());
  // Stricter than looking for files: the temporary folder may hold no entry at all, so a failure
  // must not leave an empty account folder either.
  EXPECT_TRUE(std::filesystem::is_empty(platform::DeviceDirectory::temporaryDirectory()));
  EXPECT_EQ(documentRequests().size(), failure.downloads ? 1U : 0U);
  // Disabled after the failure: pressed directly to show it still does nothing.
  preview->shareButtonPressed();
  EXPECT_FALSE(preview->presentedViewController());
}

// EmptyBody is the case to note: the server answers 200 and was asked once, yet a reply without
// bytes counts as an unsupported file and gets no Retry. The last two cases end before any request
// goes out. Each name becomes part of the test's name, where gtest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    DocumentPreview, FailedPreview,
    ::testing::Values(PreviewFailureCase{"Unauthorised", documentAddress("5700"),
                                         servedDocument(401, "{}", std::nullopt), true, kNotDownloadedText},
                      PreviewFailureCase{"NotFound", documentAddress("5799"), std::nullopt, true,
                                         kNotDownloadedText},
                      PreviewFailureCase{"ServerError", documentAddress("5700"),
                                         servedDocument(500, "oops", std::nullopt), true, kNotDownloadedText},
                      PreviewFailureCase{"EmptyBody", documentAddress("5700"),
                                         servedDocument(200, "", "attachment; filename=\"empty.pdf\""), true},
                      PreviewFailureCase{"NoAddress", std::nullopt, std::nullopt, false},
                      PreviewFailureCase{"NotAURL", "not a url", std::nullopt, false}),
    [](const auto& info) { return info.param.name; });

// Repeats a whole string, which std::string's fill constructor can't do: it takes a single char,
// while "%C3%A9" is six and an encoded é is two.
std::string repeated(const std::string& text, std::size_t times) {
  std::string all;
  for (std::size_t time = 0; time < times; ++time) all += text;
  return all;
}

// The name is decoded before it is cut to its last component, and a backslash divides components
// as a slash does: a%2F..%2Fb.txt becomes a/../b.txt and then b.txt. Null characters are dropped,
// so cut%00short.txt gives cutshort.txt. A name that is only an extension keeps it behind
// fileName, while one with nothing usable left, such as "dir/" or "..", becomes fileName.pdf.
TEST(DocumentPreviewFileName, KeepsTheLastComponentOfTheServedNameInsideTheTemporaryFolder) {
  struct Case {
    std::string url;
    std::optional<std::string> disposition;
    std::string name;
  };
  // The long names are held to 255 bytes. 295 letters and ".html" make 300, so 250 letters stay
  // with the 5 bytes of the extension. An é takes two bytes, so 125 of them and ".pdf" make 254,
  // and one more would make 256. When the extension itself is too long it is cut as well: "m." and
  // 253 letters make 255.
  const std::vector<Case> cases = {
      {"https://kelo.test/f?id=1", "attachment; filename=\"report.pdf\"", "report.pdf"},
      {"https://kelo.test/f?id=1", "attachment; filename=\"../../etc/passwd\"", "passwd"},
      {"https://kelo.test/f?id=1", "attachment; filename=\"..\\\\..\\\\evil.txt\"", "evil.txt"},
      {"https://kelo.test/f?id=1", "attachment; filename*=UTF-8''a%2F..%2Fb.txt", "b.txt"},
      {"https://kelo.test/f?id=1", "attachment; filename*=UTF-8''cut%00short.txt", "cutshort.txt"},
      {"https://kelo.test/f?id=1", "attachment; filename*=UTF-8''%00.html", "fileName.html"},
      {"https://kelo.test/f?id=1", "attachment; filename=\".html\"", "fileName.html"},
      // Longer than a folder takes: shortened, keeping its extension, never inside a character.
      {"https://kelo.test/f?id=1", "attachment; filename=\"" + std::string(295, 'm') + ".html\"",
       std::string(250, 'm') + ".html"},
      {"https://kelo.test/f?id=1", "attachment; filename*=UTF-8''" + repeated("%C3%A9", 150) + ".pdf",
       repeated("\u00e9", 125) + ".pdf"},
      {"https://kelo.test/f?id=1", "attachment; filename=\"m." + std::string(300, 'x') + "\"",
       "m." + std::string(253, 'x')},
      {"https://kelo.test/f?id=1", "attachment; filename=\"dir/\"", "fileName.pdf"},
      {"https://kelo.test/f?id=1", "attachment; filename=\"..\"", "fileName.pdf"},
      {"https://kelo.test/f?id=1", "attachment; filename=\".\"", "fileName.pdf"},
      {"https://kelo.test/f?id=1", "attachment; filename=\"a/..\"", "fileName.pdf"},
      {"https://kelo.test/docs/plan%20B.pdf", std::nullopt, "plan B.pdf"},
      {"https://kelo.test/docs/..%2F..%2Fx.pdf", std::nullopt, "x.pdf"},
  };
  for (const auto& [url, disposition, name] : cases) {
    platform::net::HTTPHeaderFields fields;
    // Without the header the name comes from the last component of the URL's path, decoded in the
    // same way: plan%20B.pdf gives "plan B.pdf", and ..%2F..%2Fx.pdf gives x.pdf.
    if (disposition) fields.set("Content-Disposition", *disposition);
    EXPECT_EQ(KSDocumentWebViewController::fileNameFor(platform::net::HTTPURLResponse(url, 200, fields)),
              name)
        << disposition.value_or(url);
  }
  // No response at all also gives the fallback name.
  EXPECT_EQ(KSDocumentWebViewController::fileNameFor(std::nullopt), "fileName.pdf");
}

// A row of a mail or social-intranet callout opens the file behind it; other rows open nothing.
TEST_F(DocumentPreviewTest, AnAttachmentRowOpensThePreviewOfItsServicesAddress) {
  auto& search = kelo->searchService();
  search.setAttachmentReply("31", "32", "notes.html", "2",
                            servedDocument(200, "<p>mail notes</p>", "attachment; filename=\"notes.html\""));
  search.setTriboAttachmentReply(
      "41", "42", servedDocument(200, "<p>post file</p>", "attachment; filename=\"post.html\""));
  // The ids, name and number repeat those the replies were stored under above. If they differed,
  // the address built from them would find no file.
  const auto mailParams = AttachmentURLUtil::getMailAttachmentURLParams(31, 32, "notes.html", 2);
  const auto triboParams = AttachmentURLUtil::getTriboAttachmentURLParams(41, 42);
  struct Case {
    std::optional<std::string> service;
    searchclient::AttachmentURLUtil::Parameters params;
    bool withRecord;
    std::optional<std::string> opened;  // the preview's address; none when nothing opens
    std::string served;
    std::string fileName;
    std::string shown;
  };
  // The last three cases must open nothing, each for its own reason: a service that has no
  // attachment address here, no service at all, and a known service whose row was given no record
  // and so has no parameters.
  const std::vector<Case> cases = {
      {"quillos", mailParams, true, AttachmentURLUtil::getMailAttachmentURL(mailParams), "<p>mail notes</p>",
       "notes.html", "mail notes"},
      {"tribo", triboParams, true, AttachmentURLUtil::getTriboAttachmentURL(triboParams), "<p>post file</p>",
       "post.html", "post file"},
      {"salix", mailParams, true, std::nullopt, "", "", ""},
      {std::nullopt, mailParams, true, std::nullopt, "", "", ""},
      {"quillos", mailParams, false, std::nullopt, "", "", ""},
  };
  // Gives the kit the host's screen, from which a tapped row opens its preview. The end of the
  // test resets the kit and shows that a row then opens nothing.
  searchkit::KeloSearchKit::sharedInstance()->setRootViewController(root, nullptr);
  ui::ScreenDriver driver;
  for (const auto& [service, params, withRecord, opened, served, fileName, shown] : cases) {
    const auto views = ui::Nib::named(AttachmentCell::kNibName)->instantiate();
    const auto cell = std::dynamic_pointer_cast<AttachmentCell>(views.front());
    ASSERT_TRUE(cell);
    // The cell holds its outlets as weak pointers, so they can be locked only while the views made
    // from the nib are alive.
    EXPECT_TRUE(cell->downloadIconImageView.lock()->isHidden());
    if (withRecord) {
      auto record = std::make_shared<searchkit::AttachmentData>();
      record->name = "notes.html";
      record->setSize("2048");
      record->attURLParameters = params;
      record->setType(searchkit::AttachmentType::text);
      cell->setAttachmentDetails(record);
      EXPECT_EQ(cell->attachmentName.lock()->text(), "notes.html");
      // The size arrives as text in bytes and is shown in units of 1024: "2048" becomes "2 KB".
      EXPECT_EQ(cell->attachmentSize.lock()->text(), "2 KB");
      EXPECT_EQ(cell->attURLParameters, params);
    }
    // Set after the record, as the service is a field of the cell itself. It decides which kind of
    // address the tap builds from the parameters.
    cell->serviceName = service;
    // Below the navigation bar, which would take the tap.
    cell->setFrame(ui::Rect(0, 300, 375, 60));
    root->view()->addSubview(cell);
    // The tap has to land even in the cases that open nothing. Otherwise a missed tap would look
    // the same as a row that rightly did nothing.
    ASSERT_TRUE(driver.tap(cell).succeeded()) << service.value_or("none");
    const auto preview =
        std::dynamic_pointer_cast<KSDocumentWebViewController>(navigation->topViewController());
    // When nothing opened, the top controller is still the root, the cast gives null and the round
    // ends below.
    ASSERT_EQ(preview != nullptr, opened.has_value()) << service.value_or("none");
    // The rows share one frame, so each is removed before the next is added and takes the tap.
    cell->removeFromSuperview();
    if (!preview) continue;
    EXPECT_EQ(preview->previewURL, opened);
    ASSERT_TRUE(settled(*preview));
    // The bytes, name and page as served, also for a social-intranet file, whose address holds an
    // image path of the callout image protocol.
    EXPECT_EQ(fileText(preview->tmpURL()->path()), served);
    EXPECT_EQ(std::filesystem::path(preview->tmpURL()->path()).filename(), fileName);
    EXPECT_EQ(preview->webView->pageText(), shown);
    EXPECT_FALSE(errorShown(*preview));
    navigation->popViewController(false);
    drainMain();
  }

  // Without the host's screen nothing is shown.
  searchkit::KeloSearchKit::reset();
  const auto cell = std::dynamic_pointer_cast<AttachmentCell>(
      ui::Nib::named(AttachmentCell::kNibName)->instantiate().front());
  cell->setAttachmentDetails(std::make_shared<searchkit::AttachmentData>());
  cell->serviceName = "tribo";
  // A row of no screen, with no name to show: pressed to show that it opens nothing.
  cell->attachmentTapped();
  drainMain();
  // One controller is left, the root: each preview opened in the loop was popped, and this press
  // added none.
  EXPECT_EQ(navigation->viewControllers().size(), 1U);
}

// The badge places and draws itself the same whichever way it is made.
TEST(AttachmentImageView, IsATintedDiscOfItsOwnFrame) {
  const auto theme = searchkit::ThemeService::sharedInstance().theme();
  for (const auto& badge : {std::make_shared<searchkit::AttachmentImageView>(),
                            std::make_shared<searchkit::AttachmentImageView>(ui::Rect(0, 0, 20, 20))}) {
    // The second badge is made with a frame of 20 by 20 at the origin and still ends up 22 by 22
    // at x -6, so the frame passed in has no effect. The corner radius of 11 is half of 22, which
    // makes the square a disc.
    EXPECT_EQ(badge->frame(), ui::Rect(-6, 0, 22, 22));
    EXPECT_EQ(badge->layer().cornerRadius, 11);
    EXPECT_FALSE(badge->clipsToBounds());
    EXPECT_FALSE(badge->layer().masksToBounds);
    EXPECT_TRUE(badge->layer().drawsAsynchronously);
    EXPECT_EQ(badge->contentMode(), ui::ContentMode::scaleAspectFill);
    ASSERT_TRUE(badge->backgroundColor());
    // Compares the colour components, so that two separate colour objects with the same values
    // count as equal.
    EXPECT_EQ(badge->backgroundColor()->components(), theme->viewBackGroundColor().components());
    ASSERT_TRUE(badge->tintColor());
    EXPECT_EQ(badge->tintColor()->components(), theme->searchKitThemeColor().components());
    const auto image = badge->image();
    ASSERT_TRUE(image);
    // A template image is drawn in the view's tint colour, so the theme colour checked above is
    // the one the icon shows.
    EXPECT_EQ(image->renderingMode(), ui::ImageRenderingMode::alwaysTemplate);
    EXPECT_EQ(image->size(), ui::Size(22, 22));
    // The size is in points, so the image must also carry the screen's scale to be sharp: at a
    // scale of 2, 22 points are 44 pixels.
    EXPECT_EQ(image->scale(), ui::Application::shared().device().screenScale);
  }
}

}  // namespace
}  // namespace searchkittest
