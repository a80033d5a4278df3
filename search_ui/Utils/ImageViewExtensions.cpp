/*
 * Loads user photos into image views that may be reused before the photo arrives. kfLoadImageView
 * shows the no-user image, takes a mark for this load and decides whether the address gets the
 * user's token; load then starts the download on the main queue. The mark travels through the
 * token request and the queue hop, so a result that comes after a newer call or a cancel finds its
 * mark outdated and is dropped. Views are held weakly on the way, so a pending load doesn't keep
 * one alive.
 */
#include "search_ui/Utils/ImageViewExtensions.h"

#include <cmath>

#include "platform/foundation/URL.h"
#include "platform/images/ImageViewLoading.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/ImageExtensions.h"
#include "search_ui/Utils/URLValidator.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using OAuthHeader = searchclient::APIRequestParamConstants::OAuthHeader;

constexpr const char* kNoUserImage = "searchsdk-nouser-image";
constexpr int kPhotoLoaderFrames = 4;
constexpr const char* kPhotoLoaderPrefix = "searchsdk-loader";
constexpr double kPhotoLoaderTurn = 0.6;
constexpr int kPhotoLoaderTurns = 20;
constexpr const char* kPlaceholderPhotoQuery = "/file/download?ID=-1&fs=thumb&t=user";

// Without a token the request goes out with no authorisation header. The view is locked only
// inside the main-queue block, so a view gone by then ends the load there.
void load(const std::weak_ptr<ui::ImageView>& weakView, std::uint64_t mark, const platform::URL& url,
          std::optional<std::string> token) {
  performUIUpdatesOnMain([weakView, mark, url, token = std::move(token)] {
    const auto view = weakView.lock();
    if (!view) return;
    platform::images::ImageLoadAdjustments options;
    if (token) {
      options.requestModifier = [header = OAuthHeader::OAuthTokenPrefix +
                                          *token](platform::net::URLRequest& request) {
        request.setValue(header, OAuthHeader::AuthHeaderName);
      };
    }
    // The photo is resized to a square in pixels, taken from the view's width alone: 40 points at
    // a screen scale of 3 give 120 by 120.
    const double side = view->frame().width() * ui::Application::shared().device().screenScale;
    options.resizeTo = ui::Size{side, side};
    // The completion comes on the main queue, where the switch belongs.
    platform::images::setImageIfStillPrepared(view, mark, url, noUserImage(), std::move(options),
                                              [](auto, auto) { ui::View::setAnimationsEnabled(true); });
  });
}

}  // namespace

std::shared_ptr<const ui::Image> noUserImage() {
  return ui::Image::named(kNoUserImage, KeloSearchKit::frameworkBundle());
}

void cancelDownloadTask(ui::ImageView& view) { platform::images::cancelImageLoad(view); }

void startPhotoLoader(ui::ImageView& view) {
  view.setAnimationImages(createImageArray(kPhotoLoaderFrames, kPhotoLoaderPrefix));
  view.setAnimationDuration(kPhotoLoaderTurn);
  // Twenty turns of 0.6 s stop the loader after 12 s, even if no photo has come.
  view.setAnimationRepeatCount(kPhotoLoaderTurns);
  view.startAnimating();
}

std::string placeholderPhotoURL() {
  return std::string("https://") + searchclient::KSAPIClient::RollaAPI::ApiHost + kPlaceholderPhotoQuery;
}

void kfLoadImageView(const std::shared_ptr<ui::ImageView>& view, const std::string& imageURL) {
  if (!view) return;
  // First, so that a reused cell never shows the previous user's photo while this one is asked for.
  view->setImage(noUserImage());
  // Also for the addresses that load nothing: an earlier load of a reused view must not land.
  const auto mark = platform::images::prepareImageLoad(*view);
  if (imageURL == placeholderPhotoURL()) return;
  const auto url = platform::URL::make(imageURL);
  if (!url) return;
  const std::weak_ptr<ui::ImageView> weakView = view;
  // The address is checked before the adapter is asked, so no token is even requested for one that
  // fails.
  if (!URLValidator::isTrustedImageURL(imageURL)) {
    load(weakView, mark, *url, std::nullopt);
    return;
  }
  const auto config = KeloSearchKit::sharedInstance()->searchKitConfig();
  const auto adapter = config ? config->getAuthAdapter() : nullptr;
  // With no configuration or no adapter the no-user image stays; the address isn't tried without a
  // token.
  if (!adapter) return;
  adapter->getOAuthToken(
      [weakView, mark, url = *url](std::optional<std::string> token, std::optional<platform::Error>) {
        // A refused token also leaves the no-user image, and the error is not passed on.
        if (token) load(weakView, mark, url, std::move(token));
      });
}

}  // namespace searchkit
