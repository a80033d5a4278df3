#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/BugSquashKit/KALogScreenStyle.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class TextView;
}

namespace kanalytics {

// One log file's text, 1000 lines at a time: the first batch shows on the first showing, the next
// one each time a drag ends near the end. Lines of a batch are joined with ",". Main thread only.
class KASystemLogsViewController : public platform::ui::ViewController, public platform::ui::TextViewDelegate {
 public:
  static constexpr std::int32_t kBatchLimit = 1000;
  static constexpr double kEndDistance = 10;

  const std::string& fileName() const { return fileName_; }
  void setFileName(std::string name) { fileName_ = std::move(name); }
  // The whole text, handed over by the list; released once split.
  const std::optional<std::string>& logText() const { return logText_; }
  void setLogText(std::optional<std::string> text) { logText_ = std::move(text); }
  const std::vector<std::vector<std::string>>& logtextarray() const { return logtextarray_; }
  std::int32_t maxOffset() const { return maxOffset_; }
  const std::shared_ptr<platform::ui::TextView>& textView() const { return textView_; }

  // Consecutive slices of `size`, the last one shorter; none for an empty list.
  static std::vector<std::vector<std::string>> splitArrayToBatches(const std::vector<std::string>& lines,
                                                                    std::size_t withBatchSize);

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void didEndDragging(platform::ui::ScrollView& scrollView, bool willDecelerate) override;
  void goBack();
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

 private:
  void appendNextBatch();
  void applyStyles();

  KALogScreenStyle style_;
  std::string fileName_;
  std::optional<std::string> logText_;
  std::vector<std::vector<std::string>> logtextarray_;
  std::int32_t maxOffset_ = 0;
  std::int32_t limit_ = kBatchLimit;
  std::shared_ptr<platform::ui::TextView> textView_;
};

}  // namespace kanalytics
