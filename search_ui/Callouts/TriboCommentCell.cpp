/*
 * Assembles a comment row from views built in code and gives it the height of its HTML page. The
 * factory in registerNib makes the view tree, setCommentData fills the labels and starts the page
 * load, and didFinish measures the page and hands the result to recordContentHeight. That last
 * step resizes the web view and the row, notes the total in the screen's height map and has the
 * table lay itself out again. The screen must have set parentVC and indexPath by then, or its map
 * gets no entry.
 */
#include "search_ui/Callouts/TriboCommentCell.h"

#include <vector>

#include "platform/ui/NibRegistry.h"
#include "search_ui/Callouts/WebBodyCalloutTable.h"
#include "search_ui/Callouts/WebViewCalloutViewController.h"
#include "search_ui/Suggestions/SuggestionTerm.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ImageViewExtensions.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/Utils/WebViewExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
namespace web = platform::web;

constexpr double kCommentWidth = 375;
constexpr double kCommentStartHeight = 120;
constexpr double kCommentPhotoSide = 36;
constexpr double kCommentNameLineHeight = 40;
constexpr double kCommentSpacing = 8;

}  // namespace

void TriboCommentCell::registerNib() {
  // The outlets assigned at the end are weak, so each view has to be in the cell's tree before the
  // factory returns; one left out would be destroyed with the local pointer that made it.
  ui::NibRegistry::shared().registerNib(kNibName, [](const std::shared_ptr<ui::Responder>&) {
    auto cell = std::make_shared<TriboCommentCell>(ui::TableViewCellStyle::standard, kNibName);
    cell->setFrame(ui::Rect(0, 0, kCommentWidth, kCommentStartHeight));
    auto stack = std::make_shared<ui::StackView>(ui::Rect(0, 0, kCommentWidth, kCommentStartHeight));
    stack->setAxis(ui::View::Axis::vertical);
    stack->setSpacing(kCommentSpacing);
    auto nameLine = std::make_shared<ui::StackView>(ui::Rect(0, 0, kCommentWidth, kCommentNameLineHeight));
    nameLine->setAxis(ui::View::Axis::horizontal);
    nameLine->setSpacing(kCommentSpacing);
    auto photo = std::make_shared<ContactImageView>(ui::Rect(0, 0, kCommentPhotoSide, kCommentPhotoSide));
    auto name = KSLabel::make<KSHeaderLabel>();
    auto time = KSLabel::make<KSLargeSubtitleLabel>();
    nameLine->addArrangedSubview(photo);
    nameLine->addArrangedSubview(name);
    nameLine->addArrangedSubview(time);
    // The page starts with what the name line leaves: 120 - 40 - 8 = 72 points, until it is
    // measured.
    auto content = std::make_shared<ui::StackView>(
        ui::Rect(0, 0, kCommentWidth, kCommentStartHeight - kCommentNameLineHeight - kCommentSpacing));
    auto container = std::make_shared<KSWKWebKitContainer>(content->bounds());
    content->addArrangedSubview(container);
    stack->addArrangedSubview(nameLine);
    stack->addArrangedSubview(content);
    cell->contentView()->addSubview(stack);
    auto height = cell->heightAnchor().constraintEqualToConstant(kCommentStartHeight);
    height->setActive(true);
    cell->addConstraint(height);
    cell->nameLabelAndTimeStackView = nameLine;
    cell->cellStackView = stack;
    cell->photo = photo;
    cell->nameLabel = name;
    cell->time = time;
    cell->contentStackView = content;
    cell->webViewContainer = container;
    cell->commentcellHeight = height;
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

void TriboCommentCell::awakeFromNib() {
  TableViewCell::awakeFromNib();
  configureCell();
}

// The row is its own navigation delegate, so this has to run before a comment loads; otherwise
// didFinish is not called and the row keeps its starting height.
void TriboCommentCell::configureCell() {
  setSelectionStyle(ui::TableViewCellSelectionStyle::none);
  if (const auto container = webViewContainer.lock()) {
    container->webView()->setNavigationDelegate(
        std::static_pointer_cast<web::WebNavigationDelegate>(sharedAs<TriboCommentCell>()));
  }
}

void TriboCommentCell::prepareForReuse() {
  TableViewCell::prepareForReuse();
  if (const auto view = photo.lock()) {
    // The loop works on a copy of the list, so removing views does not shift the indexes. It
    // starts at 1 to keep the first subview, and an empty list is left alone.
    const auto subviews = view->subviews();
    for (std::size_t index = 1; index < subviews.size(); ++index) subviews[index]->removeFromSuperview();
  }
  // Zero is a value, not none, so this goes on to ask for a photo and replaces photoURL_; passing
  // none would leave the previous address in place.
  setLoadImageFromKuID(0);
  commentData_.reset();
  if (const auto label = nameLabel.lock()) label->setText(std::nullopt);
  if (const auto label = time.lock()) label->setText(std::nullopt);
}

void TriboCommentCell::setCommentData(std::optional<TriboCommentData> commentData) {
  if (!commentData) return;
  commentData_ = std::move(commentData);
  setLoadImageFromKuID(commentData_->kuid);
  if (const auto label = nameLabel.lock()) label->setText(commentData_->name);
  if (const auto label = time.lock()) label->setText(commentData_->time);
  if (const auto container = webViewContainer.lock()) {
    // Loading is asynchronous: the row's height is settled only when didFinish arrives for this
    // page.
    loadHTML(*container->webView(), commentData_->content, WebBodyCalloutTable::kBodyColorHEX,
             ThemeService::sharedInstance().theme()->fontName(), WebBodyCalloutTable::kBodyFontSize);
  }
}

void TriboCommentCell::setLoadImageFromKuID(std::optional<std::int64_t> kuid) {
  // None clears the stored id but leaves photoURL_ and the picture as they were.
  loadImageFromKuID_ = kuid;
  if (!kuid) return;
  photoURL_ = SuggestionTerm::photoURL(*kuid);
  kfLoadImageView(photo.lock(), *photoURL_);
}

void TriboCommentCell::didFinish(web::WebView&, const web::WebNavigation&) {
  const auto container = webViewContainer.lock();
  if (!container) return;
  // The height comes back through a callback, which holds the row weakly so that a row destroyed
  // in the meantime is simply skipped.
  measurePageHeight(
      container->webView(),
      [weakSelf = std::weak_ptr<TriboCommentCell>(sharedAs<TriboCommentCell>())](double height) {
        if (const auto self = weakSelf.lock()) self->recordContentHeight(height);
      });
}

void TriboCommentCell::recordContentHeight(double contentHeight) {
  if (const auto container = webViewContainer.lock())
    container->webViewHeightConstraint()->setConstant(contentHeight);
  const auto nameLine = nameLabelAndTimeStackView.lock();
  const auto stack = cellStackView.lock();
  // For a page 200 high, a name line of 40 and spacing of 8, the total is 200 + 40 + 8 + 20 = 268.
  // A missing name line or stack counts as 0.
  const double total = contentHeight + (nameLine ? nameLine->frame().height() : 0) +
                       (stack ? stack->spacing() : 0) + kRowPadding;
  const auto screen = parentVC.lock();
  // The map is written before the table update below, so that heights asked for during the update
  // can already use the new total.
  if (screen && indexPath) screen->commentcellHeight[*indexPath] = total;
  if (const auto height = commentcellHeight.lock()) height->setConstant(total);
  if (!screen || !screen->tableView) return;
  // An empty update pair makes the table ask for its row heights again without reloading the
  // cells.
  screen->tableView->beginUpdates();
  screen->tableView->endUpdates();
}

void TriboCommentCell::didFailProvisionalNavigation(web::WebView&, const web::WebNavigation&,
                                                    const platform::Error& error) {
  // A failed load is only logged; no height is recorded here, so the row keeps the one it has.
  SearchKitLogger::debugLog("CalloutWebView Loading Failed: " + error.localizedDescription());
}

void TriboCommentCell::decidePolicyFor(web::WebView&, const web::WebNavigationAction& action,
                                       PolicyHandler handler) {
  decideCalloutNavigationPolicy(action, handler);
}

}  // namespace searchkit
