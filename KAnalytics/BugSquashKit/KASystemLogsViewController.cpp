/*
 * Shows a long text in pieces so the text view need not take it whole at once. The first showing
 * splits logText_ into lines and batches, releases it and inserts the first batch; drags that end
 * near the bottom insert the following ones. maxOffset_ ties these steps together: it counts the
 * batches shown and is also the index of the next. The text has to be set before the view appears.
 */
#include "KAnalytics/BugSquashKit/KASystemLogsViewController.h"

#include "KAnalytics/Theme/KAFeedbackTheme.h"
#include "KAnalytics/Theme/KAThemeAnswer.h"
#include "KAnalytics/common/KABundle.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"

namespace kanalytics {

std::vector<std::vector<std::string>> KASystemLogsViewController::splitArrayToBatches(
    const std::vector<std::string>& lines, std::size_t withBatchSize) {
  std::vector<std::vector<std::string>> batches;
  // A size of 0 would keep start from advancing and the loop from ending.
  if (withBatchSize == 0) return batches;
  for (std::size_t start = 0; start < lines.size(); start += withBatchSize) {
    // With 2500 lines and a size of 1000 the slices hold 1000, 1000 and 500 lines.
    const auto end = std::min(lines.size(), start + withBatchSize);
    batches.emplace_back(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.begin() + static_cast<std::ptrdiff_t>(end));
  }
  return batches;
}

void KASystemLogsViewController::viewDidLoad() {
  maxOffset_ = 0;
  limit_ = kBatchLimit;
  textView_ = std::make_shared<platform::ui::TextView>(view()->bounds());
  textView_->setEditable(false);
  textView_->setTextViewDelegate(sharedAs<KASystemLogsViewController>());
  view()->addSubview(textView_);
  registerOutlet("textView", textView_);
  style_.takeThemes();
  // Reads the themes and colours the text view, so both have to exist by now.
  applyStyles();
  setTitle(fileName_.empty() ? KABundle::getInstance().bugSquashString("kanalytics.feedback.navbar.title.systemlogs")
                             : fileName_);
}

void KASystemLogsViewController::viewDidAppear(bool) {
  // The text is split once, on the first showing; later showings keep what is on screen.
  if (logText_) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
      const auto end = logText_->find('\n', start);
      // The piece after the last newline is kept even when empty: "a\nb\n" gives "a", "b" and "",
      // and an empty text gives one empty line.
      lines.push_back(logText_->substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    logtextarray_ = splitArrayToBatches(lines, static_cast<std::size_t>(limit_));
    // The empty optional marks the split as done, so a later showing does not insert the first
    // batch again.
    logText_.reset();
    if (!logtextarray_.empty()) appendNextBatch();
  }
  // Runs on later showings as well, so coming back to this screen returns to the top of the text.
  textView_->scrollRangeToVisible({0, 0});
  textView_->flashScrollIndicators();
}

void KASystemLogsViewController::didEndDragging(platform::ui::ScrollView& scrollView, bool) {
  const double remaining =
      scrollView.contentSize().height - scrollView.frame().size.height - scrollView.contentOffset().y;
  // With content 2000 high, a frame of 600 and an offset of 1395, 5 points remain and a batch is
  // added. Text shorter than the frame gives a negative remainder and passes too.
  if (remaining <= kEndDistance && maxOffset_ < static_cast<std::int32_t>(logtextarray_.size())) appendNextBatch();
}

// Does no bounds check of its own: callers make sure that maxOffset_ is below the number of
// batches.
void KASystemLogsViewController::appendNextBatch() {
  const auto& batch = logtextarray_[static_cast<std::size_t>(maxOffset_)];
  std::string joined;
  for (std::size_t index = 0; index < batch.size(); ++index) {
    if (index > 0) joined += ",";
    joined += batch[index];
  }
  // insertText works at the selection, so an empty selection is first put at the end to make the
  // batch follow the text already shown.
  textView_->setSelectedRange({textView_->text().size(), 0});
  textView_->insertText(joined);
  ++maxOffset_;
}

void KASystemLogsViewController::goBack() {
  if (const auto navigation = navigationController()) navigation->popViewController(true);
}

void KASystemLogsViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous) {
  if (style_.appearanceChanged(previous, traitCollection())) applyStyles();
}

void KASystemLogsViewController::applyStyles() {
  style_.applyNavigationStyle(*this);
  if (const auto background = style_.logBackground()) {
    view()->setBackgroundColor(*background);
    textView_->setBackgroundColor(*background);
  }
  // An answered but empty colour is passed on here, whereas the list's cells skip it.
  if (const auto colour = style_.feedbackTheme()->systemLogTextColor()) textView_->setTextColor(*colour);
}

}  // namespace kanalytics
