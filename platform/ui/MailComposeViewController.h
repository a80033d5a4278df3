#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

class MailComposeViewController;

enum class MailComposeResult { cancelled = 0, saved = 1, sent = 2, failed = 3 };

// Told when the user has finished with the composer; the composer stays up until dismissed.
class MailComposeViewControllerDelegate {
 public:
  virtual ~MailComposeViewControllerDelegate() = default;
  virtual void mailComposeControllerDidFinish(MailComposeViewController& controller, MailComposeResult result,
                                              const std::optional<Error>& error) = 0;
};

// The system's mail composer. It keeps what the app gave it (recipients, subject, body,
// attachments) for the device to show and send; `finish` stands for the user's choice.
class MailComposeViewController : public ViewController {
 public:
  struct Attachment {
    Data data;
    std::string mimeType;
    std::string fileName;
  };

  // Whether the device has a mail account that can send; the device decides, tests set it.
  static bool canSendMail() { return canSendMail_; }
  static void setCanSendMail(bool value) { canSendMail_ = value; }

  std::shared_ptr<MailComposeViewControllerDelegate> mailComposeDelegate() const { return delegate_.lock(); }
  void setMailComposeDelegate(std::weak_ptr<MailComposeViewControllerDelegate> delegate) {
    delegate_ = std::move(delegate);
  }
  const std::vector<std::string>& toRecipients() const { return toRecipients_; }
  void setToRecipients(std::vector<std::string> recipients) { toRecipients_ = std::move(recipients); }
  const std::string& subject() const { return subject_; }
  void setSubject(std::string subject) { subject_ = std::move(subject); }
  const std::string& messageBody() const { return body_; }
  bool isBodyHTML() const { return bodyIsHTML_; }
  void setMessageBody(std::string body, bool isHTML) {
    body_ = std::move(body);
    bodyIsHTML_ = isHTML;
  }
  const std::vector<Attachment>& attachments() const { return attachments_; }
  void addAttachmentData(Data data, std::string mimeType, std::string fileName) {
    attachments_.push_back({std::move(data), std::move(mimeType), std::move(fileName)});
  }

  // The user sent, saved or cancelled the mail: the delegate hears it.
  void finish(MailComposeResult result, const std::optional<Error>& error = std::nullopt);

  std::string displayName() const override { return "MailComposeViewController"; }

 private:
  static inline std::atomic<bool> canSendMail_{false};
  std::weak_ptr<MailComposeViewControllerDelegate> delegate_;
  std::vector<std::string> toRecipients_;
  std::string subject_;
  std::string body_;
  bool bodyIsHTML_ = false;
  std::vector<Attachment> attachments_;
};

}  // namespace platform::ui
