#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Data.h"
#include "platform/foundation/URL.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

// The system's share targets an app can leave out of the sheet.
namespace ActivityType {
inline constexpr const char* saveToCameraRoll = "saveToCameraRoll";
}  // namespace ActivityType

// The system's share sheet, with no activities of the app's own, for items of one kind: texts,
// addresses (a file URL shares the file) or bytes. The subject is the subject line for targets
// that have one (mail).
class ActivityViewController : public ViewController {
 public:
  explicit ActivityViewController(std::vector<std::string> activityItems)
      : items_(std::move(activityItems)) {}
  explicit ActivityViewController(std::vector<URL> urlItems) : urlItems_(std::move(urlItems)) {}
  explicit ActivityViewController(std::vector<Data> dataItems) : dataItems_(std::move(dataItems)) {}

  // The text items.
  const std::vector<std::string>& activityItems() const { return items_; }
  const std::vector<URL>& urlItems() const { return urlItems_; }
  const std::vector<Data>& dataItems() const { return dataItems_; }
  const std::optional<std::string>& subject() const { return subject_; }
  void setSubject(std::optional<std::string> subject) { subject_ = std::move(subject); }
  // Share targets the sheet does not offer.
  const std::vector<std::string>& excludedActivityTypes() const { return excludedActivityTypes_; }
  void setExcludedActivityTypes(std::vector<std::string> types) { excludedActivityTypes_ = std::move(types); }

 private:
  std::vector<std::string> items_;
  std::vector<URL> urlItems_;
  std::vector<Data> dataItems_;
  std::optional<std::string> subject_;
  std::vector<std::string> excludedActivityTypes_;
};

}  // namespace platform::ui
