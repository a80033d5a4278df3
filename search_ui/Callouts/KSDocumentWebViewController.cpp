#include "search_ui/Callouts/KSDocumentWebViewController.h"

#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "search_client/Callout/CalloutAPI.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ViewExtensions.h"
#include "search_ui/Utils/WebViewExtensions.h"
#include "search_ui/Views/KOSActivityIndicatorView.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

platform::ui::Color themeBackground() {
  return ThemeService::sharedInstance().theme()->viewBackGroundColor();
}

// On the download's queue: keeps the bytes and writes them into the temporary folder; true when
// the file is there afterwards.
template <class Download>
bool keep(platform::Guarded<Download>& download, platform::Data data,
          const std::optional<platform::net::HTTPURLResponse>& response) {
  const auto file =
      platform::DeviceDirectory::temporaryDirectory() / KSDocumentWebViewController::fileNameFor(response);
  const bool written = platform::AtomicFile::write(
      file, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  download.set({std::move(data), platform::URL::fileURL(file.string())});
  std::error_code error;
  return written && std::filesystem::exists(file, error);
}

}  // namespace

std::optional<platform::URL> KSDocumentWebViewController::tmpURL() const {
  return download_->with([](const Download& download) { return download.tmpURL; });
}

std::optional<platform::Data> KSDocumentWebViewController::docData() const {
  return download_->with([](const Download& download) { return download.docData; });
}

std::string KSDocumentWebViewController::fileNameFor(
    const std::optional<platform::net::HTTPURLResponse>& response) {
  if (!response) return kDefaultFileName;
  const auto suggested = response->suggestedFilename();
  // A NUL would cut the path short where the file is written.
  const auto separator = suggested.find_last_of(std::string_view("/\\\0", 3));
  auto name = separator == std::string::npos ? suggested : suggested.substr(separator + 1);
  if (name.empty() || name == "." || name == "..") return kDefaultFileName;
  return name;
}

void KSDocumentWebViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  configureWebView();
  addShareButton();
  presentPreview();
  showNavigationBar();
}

void KSDocumentWebViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  showNavigationBar();
}

void KSDocumentWebViewController::viewWillDisappear(bool animated) {
  ViewController::viewWillDisappear(animated);
  showNavigationBar();
}

void KSDocumentWebViewController::showNavigationBar() {
  const auto navigation = navigationController();
  if (!navigation) return;
  navigation->setNavigationBarHidden(false, false);
  navigation->navigationBar()->setHidden(false);
}

void KSDocumentWebViewController::configureWebView() {
  const auto root = view();
  webView = std::make_shared<KSWKWebView>(root->frame());
  webView->setBackgroundColor(themeBackground());
  webView->setTintColor(ui::Color::white());
  webView->scrollView()->setShowsHorizontalScrollIndicator(false);
  webView->scrollView()->setShowsVerticalScrollIndicator(false);
  webView->setTranslatesAutoresizingMaskIntoConstraints(false);
  webView->setUserInteractionEnabled(true);
  webView->setNavigationDelegate(sharedAs<KSDocumentWebViewController>());
  // Styles the empty page; the file loaded later does not take it.
  insertContentsOfCSSFile(*webView);
  if (const auto navigation = navigationController())
    navigation->view()->setBackgroundColor(themeBackground());
  root->addSubview(webView);
  addConstraintwithFormate(*root, "H:|[v0]|", {webView});
  addConstraintwithFormate(*root, "V:|[v0]|", {webView});
  root->setBackgroundColor(themeBackground());
  webView->scrollView()->setBackgroundColor(themeBackground());
  webView->setOpaque(false);
  activityIndicator = KOSActivityIndicatorView::make(ui::Rect(), root);
}

void KSDocumentWebViewController::addShareButton() {
  shareButton = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::action);
  shareButton->setTarget(sharedAs<KSDocumentWebViewController>(),
                         &KSDocumentWebViewController::shareButtonPressed);
  navigationItem().setRightBarButtonItem(shareButton);
  shareButton->setEnabled(false);
}

void KSDocumentWebViewController::presentPreview() {
  if (!previewURL) return showError();
  activityIndicator->startAnimating();
  if (!platform::URL::make(*previewURL)) {
    // Nothing will stop the indicator otherwise.
    activityIndicator->stopAnimating();
    return showError();
  }
  const auto api = searchclient::KeloSearchClientKit::sharedInstance()->getCalloutAPI();
  if (!api) return;
  std::weak_ptr<KSDocumentWebViewController> weak = sharedAs<KSDocumentWebViewController>();
  api->fetchAttachmentData(
      *previewURL, [weak, download = download_](std::optional<platform::Data> data,
                                                std::optional<platform::net::HTTPURLResponse> response,
                                                std::optional<searchclient::APIRequestError> error) {
        bool written = false;
        // An empty reply is as good as none: there is nothing to show.
        if (data && !data->empty() && !error) written = keep(*download, std::move(*data), response);
        performUIUpdatesOnMain([weak, written] {
          if (const auto screen = weak.lock()) screen->downloadEnded(written);
        });
      });
}

void KSDocumentWebViewController::downloadEnded(bool written) {
  activityIndicator->stopAnimating();
  const auto url = tmpURL();
  if (!written || !url) return showError();
  webView->loadFileURL(*url, *url);
  if (const auto& right = navigationItem().rightBarButtonItems(); !right.empty())
    right.front()->setEnabled(true);
}

void KSDocumentWebViewController::showError() {
  const auto root = view();
  auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, root->frame().width(), kErrorLabelHeight));
  label->setTextColor(ui::Color::gray());
  label->setText(kErrorText);
  root->addSubview(label);
  label->setCenter(root->center());
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  label->centerXAnchor().constraintEqualTo(root->centerXAnchor())->setActive(true);
  label->centerYAnchor().constraintEqualTo(root->centerYAnchor())->setActive(true);
}

void KSDocumentWebViewController::shareButtonPressed() {
  const auto download = download_->with([](const Download& current) { return current; });
  if (!download.docData || !download.tmpURL) return;
  std::error_code error;
  if (std::filesystem::exists(download.tmpURL->path(), error)) {
    return presentShareSheet(
        std::make_shared<ui::ActivityViewController>(std::vector<platform::URL>{*download.tmpURL}));
  }
  auto alert = ui::AlertController::make(kUnsupportedFileTitle, "", ui::AlertControllerStyle::alert);
  alert->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::cancel));
  present(alert, true);
  // Asked for while the alert is still being presented, so the platform refuses it.
  presentShareSheet(
      std::make_shared<ui::ActivityViewController>(std::vector<platform::Data>{*download.docData}));
}

void KSDocumentWebViewController::presentShareSheet(const std::shared_ptr<ui::ViewController>& sheet) {
  const auto& right = navigationItem().rightBarButtonItems();
  sheet->popoverPresentationController().barButtonItem = right.empty() ? shareButton : right.front();
  present(sheet, true);
}

}  // namespace searchkit
