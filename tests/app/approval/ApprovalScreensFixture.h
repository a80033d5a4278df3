#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RoutingQuery.h"
#include "localkelo/LocalKelo.h"
#include "platform/ui/ViewController.h"
#include "tests/app/signout/SignOutFixture.h"

namespace platform::ui {
class AlertController;
}

namespace approvaltest {

inline const std::string kAccounts = "https://accounts.kelo.test";
inline const std::string kServiceSecret = "JBSWY3DPEHPK3PXP";

// Counts the store-review prompts besides what the shell's recorder keeps.
class ReviewCountingAnalytics : public shelltest::RecordingAnalytics {
 public:
  void staticStoreReviewPrompt() override { ++reviewPrompts; }
  int reviewPrompts = 0;
};

// The app's window beside the local servers with two accounts approving by push: "1001" (current)
// and "2002". A screen shown here counts its `onComplete` calls and what the toasts said by then.
class ApprovalScreensFixture : public signouttest::SignOutFixture {
 protected:
  ApprovalScreensFixture();
  ~ApprovalScreensFixture() override;

  // A pending attempt on the server, answerable by this phone.
  void startAttempt(const std::string& kuid, const std::string& tokenId,
                    std::optional<localkelo::ServiceEntry> service = std::nullopt);
  std::optional<localkelo::SignInAttempt> attempt(const std::string& tokenId) { return server().attempts().find(tokenId); }
  // The answers the accounts server got from this phone, for any account.
  std::size_t answersSent();

  // The scene, given its request by `configure`, presented over the window's root in place of
  // the screen shown there before.
  template <class Screen, class Configure>
  std::shared_ptr<Screen> show(const std::string& scene, Configure&& configure) {
    const auto screen = instantiate(scene);
    const auto typed = std::dynamic_pointer_cast<Screen>(screen);
    if (!typed) return nullptr;
    configure(*typed);
    if constexpr (requires { typed->onComplete; }) typed->onComplete = [this] { completed(); };
    present(screen);
    return typed;
  }
  // The alert presented over `screen`, if any.
  static std::shared_ptr<platform::ui::AlertController> alertOver(
      const std::shared_ptr<platform::ui::ViewController>& screen);
  bool overlayShown() const;
  // Waits until everything set off has ended, on every thread.
  void settle();
  // The owner check waits until the test answers it.
  static void ownerAnswersWhenAsked();

  int completions = 0;
  // The toasts shown when `onComplete` ran last.
  std::vector<std::string> toastsAtCompletion;
  std::shared_ptr<ReviewCountingAnalytics> reviews = std::make_shared<ReviewCountingAnalytics>();

 private:
  static std::shared_ptr<platform::ui::ViewController> instantiate(const std::string& scene);
  void present(const std::shared_ptr<platform::ui::ViewController>& screen);
  void dismissShown();
  void completed();
};

// Whether `screen` is presented.
bool isShown(const std::shared_ptr<platform::ui::ViewController>& screen);

// A request dictionary as a sign-in push carries it.
keyvant::RoutingQuery::RequestDictionary pushRequest(const std::string& kuid, const std::string& tokenId);

}  // namespace approvaltest
