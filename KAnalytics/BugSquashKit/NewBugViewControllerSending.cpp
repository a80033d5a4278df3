// The feedback form's Send and Close: validation, the hand-over to the upload, and the closing
// that tells the kit.
#include <algorithm>
#include <memory>
#include <optional>

#include "KAnalytics/BugSquashKit/DrawViewControllerDelegate.h"
#include "KAnalytics/BugSquashKit/KAArrowCanvasView.h"
#include "KAnalytics/BugSquashKit/KABugNetworkManager.h"
#include "KAnalytics/BugSquashKit/KADragBlurView.h"
#include "KAnalytics/BugSquashKit/KADrawingView.h"
#include "KAnalytics/BugSquashKit/KAPlaceHolderTextView.h"
#include "KAnalytics/BugSquashKit/KAPresenter.h"
#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/BugSquashKit/NewBugViewController.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KACustomHandlerManager.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/TextMatching.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextField.h"

namespace kanalytics {

namespace {

// The sideways shake of a field that fails its check.
const platform::ui::KeyframeAnimation& shakeAnimation() {
  // Built once, on first use, and shared by both fields; callers get a const reference and cannot
  // alter it for each other.
  static const platform::ui::KeyframeAnimation animation = [] {
    platform::ui::KeyframeAnimation shake;
    shake.keyPath = "position.x";
    // Because the animation is additive, these are offsets from where the field stands, not
    // positions, and the closing 0 brings it back exactly. Each value pairs with the key time at
    // the same place, so the two lists must stay equally long: over 0.4 seconds the field is 10 to
    // the right at about 0.07, 5 to the left at 0.2 and 5 to the right at about 0.33.
    shake.values = {0, 10, -5, 5, 0};
    shake.keyTimes = {0, 1.0 / 6, 3.0 / 6, 5.0 / 6, 1};
    shake.duration = 0.4;
    shake.isAdditive = true;
    return shake;
  }();
  return animation;
}

// Text made only of spaces and line breaks becomes empty, which is how validateFeedback turns it
// down.
std::string trimmed(const std::string& text) {
  return std::string(platform::TextMatching::trimming(text, platform::WhitespaceSet::whitespacesAndNewlines));
}

// The thanks for a sent report come once the form has closed and the report's files have each
// been tried, whichever is last, so that they say what went. Main queue only.
class SentThanks {
 public:
  void formClosed() {
    closed_ = true;
    showWhenDue();
  }
  void filesTried(const KABugNetworkManager::FilesTried& tried) {
    tried_ = tried;
    showWhenDue();
  }

 private:
  void showWhenDue() {
    // Both events call this and the first finds the other still missing, so the alert waits for
    // the second in whichever order they come. If one never arrives, no thanks are shown.
    if (closed_ && tried_) NewBugViewController::sentSuccessfullyAlert(*tried_);
  }

  bool closed_ = false;
  std::optional<KABugNetworkManager::FilesTried> tried_;
};

// "1 picture, 2 logs": the files of a kind, counted.
std::string countedFiles(std::size_t pictures, std::size_t logs) {
  // The text for one file has its number written in, so it takes no argument; 0 never gets here,
  // since the callers below test for it.
  const auto counted = [](std::size_t count, const char* one, const char* many) {
    return count == 1 ? bugSquashText(one) : bugSquashText(many, {std::to_string(count)});
  };
  std::string text;
  if (pictures > 0) text = counted(pictures, "kanalytics.feedback.files.picture", "kanalytics.feedback.files.pictures");
  if (logs > 0) {
    if (!text.empty()) text += ", ";
    text += counted(logs, "kanalytics.feedback.files.log", "kanalytics.feedback.files.logs");
  }
  // Empty when there are neither pictures nor logs, which sentText reads as nothing to add.
  return text;
}

}  // namespace

bool NewBugViewController::isValidEmail(const std::optional<std::string>& text) {
  return KBugSquashKit::isValidEmail(text);
}

void NewBugViewController::shake(platform::ui::View& view, const std::string& key) {
  view.layer().addAnimation(shakeAnimation(), key);
}

bool NewBugViewController::validateEmail(const std::string& text) {
  if (isValidEmail(text)) return true;
  shake(*emailTextField_, "shakeEmail");
  return false;
}

bool NewBugViewController::validateFeedback() {
  if (!trimmed(feedbackTextView_->text()).empty()) return true;
  animateFeedback();
  return false;
}

void NewBugViewController::animateFeedback() { shake(*feedbackTextView_, "shakefeedback"); }

// The checks stop at the first failure, so only one field shakes at a time, the email before the
// text. An anonymous sender needs no email, and a screenshot form needs no text because the
// picture speaks for itself.
bool NewBugViewController::validateFields() {
  if (isAnonymouse_) return !isAttachmentKind() || validateFeedback();
  if (!validateEmail(trimmed(emailTextField_->text()))) return false;
  return !isAttachmentKind() || validateFeedback();
}

// A screenshot form sends at most one picture. An attachment form sends its records in list order,
// the annotated version before the plain one, and leaves out a record with neither, so the result
// can be shorter than the list.
std::vector<std::shared_ptr<const platform::ui::Image>> NewBugViewController::imagesToSend() const {
  std::vector<std::shared_ptr<const platform::ui::Image>> images;
  if (!isAttachmentKind()) {
    if (bugToUpload_) images.push_back(bugToUpload_);
    return images;
  }
  for (const auto& record : *arrImage_) {
    if (const auto& image = record->editedImage ? record->editedImage : record->mainImage)
      images.push_back(image);
  }
  return images;
}

bool NewBugViewController::holdsUnsentInput() const {
  // Without the text view the form's views are not there yet, so nothing can have been entered,
  // and the parts used below would not be there to ask.
  if (!feedbackTextView_) return false;
  // The log and diagnostics switches count once turned off, but anonymity is compared with how the
  // form opened, since it can open either way.
  return feedbackTextView_->holdsTypedText() || (arrImage_ && !arrImage_->empty()) || bugToUpload_ ||
         annotated() || isAnonymouse_ != openedAnonymous_ || !isLogEnabled_ || !isDiagnoEnabled_;
}

// A blur counts as soon as it is there. The arrow and sketch layers can be present with nothing
// drawn, so they are asked whether they hold anything; other layers do not count.
bool NewBugViewController::annotated() const {
  const auto layers = drawingOverlayView_->subviews();
  return std::any_of(layers.begin(), layers.end(), [](const std::shared_ptr<platform::ui::View>& layer) {
    if (std::dynamic_pointer_cast<KADragBlurView>(layer)) return true;
    if (const auto arrows = std::dynamic_pointer_cast<KAArrowCanvasView>(layer))
      return !arrows->arrowsArray().empty();
    const auto sketch = std::dynamic_pointer_cast<KADrawingView>(layer);
    return sketch && !sketch->empty();
  });
}

void NewBugViewController::sendPressed(const std::shared_ptr<platform::ui::BarButtonItem>& sender) {
  // Disabled before anything else so that a second tap cannot send the report twice. Each way out
  // that leaves the form open has to enable it again.
  sender->setEnabled(false);
  if (!validateFields()) {
    sender->setEnabled(true);
    return;
  }
  // An anonymous report carries an empty address even if one is still typed in the field.
  const std::string email = isAnonymouse_ ? std::string() : trimmed(emailTextField_->text());
  const auto images = imagesToSend();
  resignBothFields();
  KACustomHandlerManager::sendFeedbackBegan();
  // The upload may outlast the form and its button, so the answers hold both weakly. The thanks
  // object is owned by the answers themselves and lives until the last of them is gone.
  const std::weak_ptr<NewBugViewController> weak = self();
  const std::weak_ptr<platform::ui::BarButtonItem> item = sender;
  const auto thanks = std::make_shared<SentThanks>();
  // The answers come on the network's thread; the screen changes on the main queue.
  auto onSuccess = [weak, item, thanks](bool) {
    KACustomHandlerManager::sendFeedbackEndWithSuccess();
    platform::DispatchQueue::main()->async([weak, item, thanks] {
      if (const auto send = item.lock()) send->setEnabled(true);
      // The thanks hear of the closing through the dismissal's completion. If the form has already
      // gone, that never runs and no alert appears.
      if (const auto form = weak.lock()) form->dismissCardViewWithZoom([thanks] { thanks->formClosed(); });
    });
  };
  auto onFilesTried = [thanks](const KABugNetworkManager::FilesTried& tried) {
    // The counts are copied into the block, as the reference may not last until the main queue
    // runs it.
    platform::DispatchQueue::main()->async([thanks, tried] { thanks->filesTried(tried); });
  };
  // A failure leaves the form open with all its input, so the user can press Send again.
  auto onFailure = [item](bool) {
    KACustomHandlerManager::sendFeedbackEndWithFailure();
    platform::DispatchQueue::main()->async([item] {
      if (const auto send = item.lock()) send->setEnabled(true);
    });
  };
  KABugNetworkManager::sharedManager().sendFeedback(
      feedbackTextView_->text(), images, topViewControllername_, email, isLogEnabled_, isDiagnoEnabled_,
      actionType_, feedbackType_, KACustomHandlerManager::setFeedbackTag(), std::move(onSuccess),
      std::move(onFailure), std::move(onFilesTried));
}

void NewBugViewController::goBack() {
  resignBothFields();
  dismissCardViewWithZoom();
}

// Both Close and a successful Send end here, Send with a function to run after the dismissal. The
// handler is told before the form starts to leave; the notification, the restart of monitoring and
// the caller's function wait until it has left.
void NewBugViewController::dismissCardViewWithZoom(std::function<void()> closed) {
  resignBothFields();
  KACustomHandlerManager::feedbackScreenWillClose();
  // Sent, the form closes under whatever came over it during the upload; that stays.
  dismissItself(true, [closed = std::move(closed)] {
    platform::NotificationCenter::defaultCenter().post(KABugNetworkManager::bClosedScreenNotification);
    KBugSquashKit::listener().startMonitoring();
    if (closed) closed();
  });
  // The kit hears of the closing at once, whether or not anything was sent.
  if (const auto kit = delegate()) kit->didFinishEditing(true);
}

// Starts from a general sentence and adds one for each group that is not empty. With 1 picture
// waiting and 2 logs dropped, it gives the general text, the pending text with "1 picture" and the
// dropped text with "2 logs", joined by spaces.
std::string NewBugViewController::sentText(const KABugNetworkManager::FilesTried& tried) {
  if (tried.allTaken()) return bugSquashText("kanalytics.feedback.success.alert.description");
  auto text = bugSquashText("kanalytics.feedback.sent.alert.description");
  if (const auto waiting = countedFiles(tried.picturesWaiting, tried.logsWaiting); !waiting.empty())
    text += " " + bugSquashText("kanalytics.feedback.pending.alert.description", {waiting});
  if (const auto dropped = countedFiles(tried.picturesDropped, tried.logsDropped); !dropped.empty())
    text += " " + bugSquashText("kanalytics.feedback.dropped.alert.description", {dropped});
  return text;
}

// Needs no form instance, because by now the form has closed; that is also why the alert goes
// through KAPresenter instead of being presented by the form.
void NewBugViewController::sentSuccessfullyAlert(const KABugNetworkManager::FilesTried& tried) {
  auto alert = createAlertView(bugSquashText(""), sentText(tried));
  alert->addAction(platform::ui::AlertAction::make(
      bugSquashText("kanalytics.feedback.common.button.title.ok"), platform::ui::AlertActionStyle::standard));
  KAPresenter().showAlert(alert);
}

}  // namespace kanalytics
