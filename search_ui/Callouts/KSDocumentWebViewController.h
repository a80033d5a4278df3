#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/URL.h"
#include "platform/net/HTTPURLResponse.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ViewController.h"
#include "search_ui/Callouts/KSWKWebView.h"
#include "platform/web/WebViewDelegates.h"

namespace searchkit {

class KOSActivityIndicatorView;

// Shows one file: downloads the address with the user's token, writes it into the temporary
// folder under the name the server suggests, loads it and offers it to the share sheet. Opened
// with `previewURL` set, pushed on the navigation showing.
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

  // Where the download was written, and its bytes; set on the download's queue, so read under
  // their lock.
  std::optional<platform::URL> tmpURL() const;
  std::optional<platform::Data> docData() const;

  // The name a download is written under: the last component of the server's suggested name,
  // without slashes or backslashes, so that no name leaves the temporary folder; no response, or
  // nothing left of the name, gives "fileName.pdf".
  static std::string fileNameFor(const std::optional<platform::net::HTTPURLResponse>& response);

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
    std::optional<platform::Data> docData;
    std::optional<platform::URL> tmpURL;
  };

  // On the main queue, once the download has ended: the file written, or the error.
  void downloadEnded(bool written);
  void showNavigationBar();
  // The share sheet of one kind of item, anchored to the share button.
  void presentShareSheet(const std::shared_ptr<platform::ui::ViewController>& sheet);

  // Shared with the download's completion, which keeps no screen alive on its queue.
  std::shared_ptr<platform::Guarded<Download>> download_ = std::make_shared<platform::Guarded<Download>>();
};

}  // namespace searchkit
