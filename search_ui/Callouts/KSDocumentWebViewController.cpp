#include "search_ui/Callouts/KSDocumentWebViewController.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/PrivateFolder.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "search_client/Callout/CalloutAPI.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestErrorCode.h"
#include "search_ui/Callouts/AccountDownloads.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/RequestUser.h"
#include "search_ui/Utils/ViewExtensions.h"
#include "search_ui/Utils/WebViewExtensions.h"
#include "search_ui/Views/KOSActivityIndicatorView.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

platform::ui::Color themeBackground() {
  return ThemeService::sharedInstance().theme()->viewBackGroundColor();
}

constexpr double kRetryWidth = 120;
constexpr double kRetryHeight = 40;

// The longest name a folder takes, in bytes.
constexpr std::size_t kMaxNameBytes = 255;
// Longer, what follows the last dot is no extension to keep but part of the name.
constexpr std::size_t kMaxExtensionBytes = 32;

// `text` cut to at most `bytes`, never inside a character.
std::string cutAtCharacter(std::string text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

// On the download's queue, before the downloaded file goes: moves it into `folder`, the folder of
// the user it was downloaded for, replacing one of the same name; true when it is there afterwards.
// A download whose screen has closed is not kept: nobody will see it. A copy the folder could not
// take whole (it filled) is removed: part of a file is no file to show.
template <class Download>
bool keep(platform::Guarded<Download>& download, const std::filesystem::path& downloaded,
          const std::optional<platform::net::HTTPURLResponse>& response, const std::filesystem::path& folder) {
  return download.with([&](Download& state) {
    if (state.screenClosed) return false;
    std::error_code error;
    platform::PrivateFolder::create(folder, error);
    const auto file = folder / KSDocumentWebViewController::fileNameFor(response);
    std::filesystem::rename(downloaded, file, error);
    // Another file system: copied instead, while the download's own file still stands.
    if (error) {
      std::error_code ignored;
      // Whatever stands at the name goes first, so that the copy never writes through a link.
      if (std::filesystem::is_symlink(file, ignored)) std::filesystem::remove(file, ignored);
      std::filesystem::copy_file(downloaded, file, std::filesystem::copy_options::overwrite_existing, error);
      if (error && std::filesystem::is_regular_file(file, ignored)) std::filesystem::remove(file, ignored);
    }
    if (error) return false;
    state.tmpURL = platform::URL::fileURL(file.string());
    return std::filesystem::exists(file, error);
  });
}

// On the main queue: the kept file of a download nobody is shown, with its user's folder when it is
// left empty.
template <class Download>
void discard(platform::Guarded<Download>& download) {
  const auto kept = download.with([](Download& state) { return std::exchange(state.tmpURL, std::nullopt); });
  if (!kept) return;
  const std::filesystem::path file = kept->path();
  std::error_code error;
  std::filesystem::remove(file, error);
  std::filesystem::remove(file.parent_path(), error);
}

bool isEmptyFile(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  return error || size == 0;
}

}  // namespace

KSDocumentWebViewController::~KSDocumentWebViewController() {
  download_->with([](Download& state) { state.screenClosed = true; });
}

std::optional<platform::URL> KSDocumentWebViewController::tmpURL() const {
  return download_->with([](const Download& download) { return download.tmpURL; });
}

std::string KSDocumentWebViewController::fileNameFor(
    const std::optional<platform::net::HTTPURLResponse>& response) {
  if (!response) return kDefaultFileName;
  auto suggested = response->suggestedFilename();
  // A NUL would cut the path short where the file is written: it holds no part of the name.
  std::erase(suggested, '\0');
  const auto separator = suggested.find_last_of("/\\");
  auto name = separator == std::string::npos ? suggested : suggested.substr(separator + 1);
  if (name.empty() || name == "." || name == "..") return kDefaultFileName;
  const auto dot = name.rfind('.');
  auto extension =
      dot == std::string::npos || name.size() - dot > kMaxExtensionBytes ? std::string() : name.substr(dot);
  auto stem = name.substr(0, name.size() - extension.size());
  // Only an extension: the file would be hidden and taken for one of no kind.
  if (stem.empty()) stem = std::filesystem::path(kDefaultFileName).stem().string();
  // Longer than the folder takes, it could not be written though it came whole.
  return cutAtCharacter(std::move(stem), kMaxNameBytes - extension.size()) + extension;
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
  // The file is the user's the screen was opened for, and kept in that user's folder alone.
  const auto user = RequestUser::current();
  const auto account = user.kuid();
  if (!account) {
    activityIndicator->stopAnimating();
    return showFetchFailure();
  }
  std::weak_ptr<KSDocumentWebViewController> weak = sharedAs<KSDocumentWebViewController>();
  api->fetchAttachmentData(
      *previewURL, [weak, download = download_, user, folder = AccountDownloads::folderOf(*account)](std::optional<std::filesystem::path> location,
                                                             std::optional<platform::net::HTTPURLResponse> response,
                                                             std::optional<searchclient::APIRequestError> error) {
        // An empty file is as good as none: there is nothing to show.
        auto outcome = Outcome::unsupported;
        if (error) {
          outcome = error->getErrorCode() == searchclient::APIRequestErrorCode::RESPONSE_TOO_LARGE
                        ? Outcome::tooLarge
                        : Outcome::notFetched;
        } else if (location && !isEmptyFile(*location)) {
          // It came whole; where it could not be kept, the download has to be made again.
          outcome = keep(*download, *location, response, folder) ? Outcome::written : Outcome::notFetched;
        }
        performUIUpdatesOnMain([weak, download, user, outcome] {
          const auto screen = weak.lock();
          // Its screen gone, or its user no longer the one signed in: shown to nobody, kept for nobody.
          if (!screen || !user.isStillCurrent()) return discard(*download);
          screen->downloadEnded(outcome);
        });
      });
}

void KSDocumentWebViewController::downloadEnded(Outcome outcome) {
  activityIndicator->stopAnimating();
  const auto url = tmpURL();
  switch (outcome) {
    case Outcome::written:
      if (!url) return showError();
      webView->loadFileURL(*url, *url);
      if (const auto& right = navigationItem().rightBarButtonItems(); !right.empty())
        right.front()->setEnabled(true);
      return;
    case Outcome::unsupported:
      return showError();
    case Outcome::notFetched:
      return showFetchFailure();
    case Outcome::tooLarge:
      showMessage(I18NUtil::ErrorMessages::FileTooLarge());
      return;
  }
}

void KSDocumentWebViewController::showError() { showMessage(kErrorText); }

std::shared_ptr<ui::Label> KSDocumentWebViewController::showMessage(const std::string& text) {
  const auto root = view();
  auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, root->frame().width(), kErrorLabelHeight));
  label->setTextColor(ui::Color::gray());
  label->setText(text);
  root->addSubview(label);
  label->setCenter(root->center());
  label->setTranslatesAutoresizingMaskIntoConstraints(false);
  label->centerXAnchor().constraintEqualTo(root->centerXAnchor())->setActive(true);
  label->centerYAnchor().constraintEqualTo(root->centerYAnchor())->setActive(true);
  return label;
}

void KSDocumentWebViewController::showFetchFailure() {
  const auto root = view();
  const auto label = showMessage(I18NUtil::ErrorMessages::FileNotDownloaded());
  auto retry = std::make_shared<ui::Button>(
      ui::Rect(root->center().x - kRetryWidth / 2, label->frame().maxY(), kRetryWidth, kRetryHeight));
  retry->setTitle(I18NUtil::ErrorMessages::Retry());
  retry->setTintColor(ThemeService::sharedInstance().theme()->searchKitThemeColor());
  retry->addAction(
      [weak = std::weak_ptr<KSDocumentWebViewController>(sharedAs<KSDocumentWebViewController>())](
          ui::Control&) {
        if (const auto screen = weak.lock()) screen->retryDownload();
      },
      ui::ControlEvent::touchUpInside);
  root->addSubview(retry);
  retry->setTranslatesAutoresizingMaskIntoConstraints(false);
  retry->centerXAnchor().constraintEqualTo(root->centerXAnchor())->setActive(true);
  retry->topAnchor().constraintEqualTo(label->bottomAnchor())->setActive(true);
  failureViews_ = {label, retry};
}

void KSDocumentWebViewController::retryDownload() {
  for (const auto& shown : failureViews_) shown->removeFromSuperview();
  failureViews_.clear();
  presentPreview();
}

void KSDocumentWebViewController::shareButtonPressed() {
  const auto file = tmpURL();
  if (!file) return;
  std::error_code error;
  if (std::filesystem::exists(file->path(), error)) {
    return presentShareSheet(std::make_shared<ui::ActivityViewController>(std::vector<platform::URL>{*file}));
  }
  // The file went to disk as it came: with it gone there are no bytes left to share.
  auto alert = ui::AlertController::make(kUnsupportedFileTitle, "", ui::AlertControllerStyle::alert);
  alert->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::cancel));
  present(alert, true);
}

void KSDocumentWebViewController::presentShareSheet(const std::shared_ptr<ui::ViewController>& sheet) {
  const auto& right = navigationItem().rightBarButtonItems();
  sheet->popoverPresentationController().barButtonItem = right.empty() ? shareButton : right.front();
  present(sheet, true);
}

}  // namespace searchkit
