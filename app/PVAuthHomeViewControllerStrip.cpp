/*
 * Fills the strip of other accounts, loads the account photos and opens the screens for adding or
 * choosing an account. fetchUserImage first notes which account each image view should show, then
 * draws the stored photo or starts a download. drawPhoto goes by those notes when the bytes are
 * ready, so a slow answer cannot cover the photo of an account chosen since. The notes and the set
 * of running downloads are touched on the main queue only.
 */
#include <algorithm>

#include "app/KAnalyticsExtension.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAccountChooserViewController.h"
#include "app/PVAuthHomeViewController.h"
#include "app/PVUtil.h"
#include "app/UIViewControllerExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr const char* kAvatar = "avatar";
// The current account and the two pictures of the strip; the count label stands for the accounts
// beyond these.
constexpr std::size_t kStripAccounts = 3;

}  // namespace

void PVAuthHomeViewController::setupMultiAccountsView() {
  // Each card has its own photo view, so the current account's photo is requested for all four,
  // whichever card is drawn afterwards.
  const auto current = PVUserHandler::shared()->getCurrentUser();
  if (current)
    fetchUserImage(current->kuid, {imageUser, imageNoMFAProfile, imageUserRecovery, imageUserSecondary});
  auto users = PVUserHandler::shared()->getAllSavedUsers();
  if (!users) return;
  // The current account first, every other one in the order the store keeps them.
  std::stable_partition(users->begin(), users->end(), [&current](const std::shared_ptr<PVUser>& user) {
    return current && user->kuid == current->kuid;
  });
  allUsersArr = std::move(*users);
  const auto strip = viewMultiAccount.lock();
  const auto second = imageMC2.lock();
  const auto count = labelCount.lock();
  const std::size_t accounts = allUsersArr.size();
  if (accounts < 2) {
    if (strip) strip->setHidden(true);
    return;
  }
  if (strip) strip->setHidden(false);
  // Index 0 holds the current account after the reordering, so the strip starts at index 1.
  fetchUserImage(allUsersArr[1]->kuid, {imageMC1});
  if (accounts == 2) {
    if (second) second->setHidden(true);
    if (count) count->setHidden(true);
    return;
  }
  if (second) second->setHidden(false);
  fetchUserImage(allUsersArr[2]->kuid, {imageMC2});
  if (!count) return;
  // With exactly three accounts there is nothing left to count and the label hides; with five it
  // reads "+2".
  count->setHidden(accounts == kStripAccounts);
  if (accounts > kStripAccounts) count->setText("+" + std::to_string(accounts - kStripAccounts));
}

void PVAuthHomeViewController::resetAllUserImages() {
  for (const auto& outlet : {imageUser, imageNoMFAProfile, imageUserRecovery, imageMC1, imageMC2}) {
    if (const auto view = outlet.lock()) view->setImage(ui::Image::named(kAvatar));
  }
}

void PVAuthHomeViewController::fetchUserImage(const std::string& kuid,
                                              const std::vector<std::weak_ptr<ui::ImageView>>& images) {
  for (const auto& outlet : images) {
    // The raw pointer serves only as a key; the view is reached through the weak outlet stored
    // beside it. Asking again for the same view replaces its earlier account.
    if (const auto view = outlet.lock()) photoViews_[view.get()] = {kuid, outlet};
  }
  const auto user = PVUserHandler::shared()->getUser(kuid);
  if (user && user->photoData) {
    // Even a stored photo is drawn in a later turn of the main queue, so drawPhoto checks again
    // what each view wants by then.
    platform::DispatchQueue::main()->async([weak = weakSelf(), kuid, photo = user->photoData] {
      if (const auto home = weak.lock()) home->drawPhoto(kuid, photo);
    });
    return;
  }
  // One download per account at a time: it draws into every view asking for that account then.
  if (!photoDownloads_.insert(kuid).second) return;
  // The answer is moved to the main queue before it touches the store or the home's members.
  PVUtil::shared()->fetchImageOfUser(kuid, [weak = weakSelf(), kuid](std::optional<platform::Data> photo) {
    platform::DispatchQueue::main()->async([weak, kuid, photo = std::move(photo)] {
      // Only a photo that draws is kept; the record is read again here, so what a launch sync
      // stored meanwhile stays.
      const bool drawable = photo && ui::Image::fromData(*photo);
      if (drawable) {
        // Saving does not depend on the home: the photo is stored even if this screen has gone by
        // now.
        if (const auto stored = PVUserHandler::shared()->getUser(kuid)) {
          stored->photoData = photo;
          stored->save();
        }
      }
      const auto home = weak.lock();
      if (!home) return;
      // Removed after a failed download too, or this account's photo would not be requested again
      // while this home lives.
      home->photoDownloads_.erase(kuid);
      home->drawPhoto(kuid, drawable ? photo : std::nullopt);
    });
  });
}

void PVAuthHomeViewController::drawPhoto(const std::string& kuid,
                                         const std::optional<platform::Data>& bytes) {
  // A view asked for another account since keeps that one's photo.
  for (const auto& [view, asked] : photoViews_) {
    if (asked.first != kuid) continue;
    if (const auto shown = asked.second.lock()) setImage(shown, bytes);
  }
}

void PVAuthHomeViewController::setImage(const std::shared_ptr<ui::ImageView>& imageView,
                                        const std::optional<platform::Data>& data) {
  if (!imageView) return;
  // Missing, empty or undecodable bytes all end in the avatar, so a view does not keep the photo
  // of the account before.
  const auto image = data && !data->empty() ? ui::Image::fromData(*data) : nullptr;
  imageView->setImage(image ? image : ui::Image::named(kAvatar));
}

void PVAuthHomeViewController::showMultiAccounts() { performSegue("PVAuthHomeAccountsController"); }

void PVAuthHomeViewController::addNewAccount() {
  KAnalytics::trackEvent(KAEventType::AUTHENTICATION_ADD_ACCOUNT_CLICKED);
  const auto users = PVUserHandler::shared()->getAllSavedUsers();
  if (!users) return;
  // With two or more saved accounts the chooser opens; with one or none it goes straight to the
  // login screen.
  if (users->size() >= 2) {
    KAnalytics::trackEvent(KAEventType::SETTINGS_ADD_ACCOUNT);
    return showManageAccount();
  }
  UIViewControllerExtension::presentLoginScreen(sharedAs<PVAuthHomeViewController>());
}

void PVAuthHomeViewController::showManageAccount() {
  KAnalytics::trackEvent(KAEventType::AUTHENTICATION_ACCOUNT_CHOOSER_CLICKED);
  // Without a storyboard, or if the scene is of another class, nothing is presented.
  const auto scenes = storyboard();
  if (!scenes) return;
  const auto chooser = std::dynamic_pointer_cast<PVAccountChooserViewController>(
      scenes->instantiateViewController("PVAccountChooserViewController"));
  if (chooser) present(chooser, false);
}

}  // namespace keyvant
