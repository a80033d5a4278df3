#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Guarded.h"
#include "platform/foundation/URL.h"
#include "platform/net/HTTPURLResponse.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ViewController.h"
#include "platform/web/WebViewDelegates.h"
#include "search_ui/Callouts/KSWKWebView.h"

namespace platform::ui {
class Label;
}

namespace searchkit {

class KOSActivityIndicatorView;

// Shows one file: downloads the address with the user's token into that user's folder of the
// temporary folder, as it comes, under the name the server suggests, loads it and offers it to the
// share sheet. A download that ends after its screen closed, or after its user left, is not kept. A download
// that fails says so with a way to try again; a file past the download's bound says it is too
// large. Opened with `previewURL` set, pushed on the navigation showing.
class KSDocumentWebViewController : public platform::ui::ViewController,
                                    public platform::web::WebNavigationDelegate {
 public:
  static constexpr const char* kDefaultFileName = "fileName.pdf";
  static constexpr const char* kErrorText = "File format is not supported";
  static constexpr const char* kUnsupportedFileTitle = "Unsupported File!";
  static constexpr double kErrorLabelHeight = 100;

  std::shared_ptr<KSWKWebView> webView;
  std::shared_ptr<KOSActivityIndicatorView> activityIndicator;
  std::shared_ptr<platform::ui::BarButtonItem> shareButton;
  std::optional<std::string> previewURL;

  // Where the download was written; set on the download's queue, so read under its lock.
  std::optional<platform::URL> tmpURL() const;

  // The name a download is written under: the last component of the server's suggested name,
  // without slashes, backslashes or NULs, so that no name leaves the temporary folder, shortened to
  // what a folder takes, keeping its extension; a name of only an extension takes "fileName" before
  // it; no response, or nothing left of the name, gives "fileName.pdf".
  static std::string fileNameFor(const std::optional<platform::net::HTTPURLResponse>& response);

  ~KSDocumentWebViewController() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  void configureWebView();
  void addShareButton();
  void presentPreview();
  void showError();
  void shareButtonPressed();

 private:
  struct Download {
    std::optional<platform::URL> tmpURL;
    // Set as the screen goes: a download that ends later is not kept.
    bool screenClosed = false;
  };
  enum class Outcome { written, unsupported, notFetched, tooLarge };

  // On the main queue, once the download has ended.
  void downloadEnded(Outcome outcome);
  // The grey text in the middle of the screen.
  std::shared_ptr<platform::ui::Label> showMessage(const std::string& text);
  // The download failed: says so, with Retry under it, which downloads again.
  void showFetchFailure();
  void retryDownload();
  void showNavigationBar();
  // The share sheet of one kind of item, anchored to the share button.
  void presentShareSheet(const std::shared_ptr<platform::ui::ViewController>& sheet);

  // Shared with the download's completion, which keeps no screen alive on its queue.
  std::shared_ptr<platform::Guarded<Download>> download_ = std::make_shared<platform::Guarded<Download>>();
  // What the failure of the last download put on the screen, taken away by Retry.
  std::vector<std::shared_ptr<platform::ui::View>> failureViews_;
};

}  // namespace searchkit
