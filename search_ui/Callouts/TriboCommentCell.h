#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/web/WebViewDelegates.h"
#include "search_ui/Callouts/KSWKWebKitContainer.h"
#include "search_ui/Callouts/TriboCommentData.h"
#include "search_ui/Suggestions/ContactImageView.h"
#include "search_ui/Views/KSLabel.h"

namespace searchkit {

class WebViewCalloutViewController;

// One comment of a post callout: the author's photo, name and time, and the comment's HTML in a web
// view that the row measures once loaded, giving its screen the row's height. Links tapped in the
// comment never navigate inside it: the application opens them when it can. Main thread only;
// build it from its nib.
class TriboCommentCell : public platform::ui::TableViewCell, public platform::web::WebNavigationDelegate {
 public:
  static constexpr const char* kNibName = "TriboCommentCell";
  // Added to the page, the name line and the stack's spacing for the row's height.
  static constexpr double kRowPadding = 20;

  using TableViewCell::TableViewCell;

  // Adds the row's nib to the kit's nibs, under its class name.
  static void registerNib();

  void awakeFromNib() override;
  void prepareForReuse() override;

  std::weak_ptr<platform::ui::StackView> nameLabelAndTimeStackView;
  std::weak_ptr<platform::ui::StackView> cellStackView;
  std::weak_ptr<ContactImageView> photo;
  std::weak_ptr<KSHeaderLabel> nameLabel;
  std::weak_ptr<KSLargeSubtitleLabel> time;
  std::weak_ptr<platform::ui::StackView> contentStackView;
  std::weak_ptr<KSWKWebKitContainer> webViewContainer;
  // The screen showing the row, which owns it.
  std::weak_ptr<WebViewCalloutViewController> parentVC;
  // The row's own height.
  std::weak_ptr<platform::ui::LayoutConstraint> commentcellHeight;
  // Set by the screen; no height is recorded for the screen without it.
  std::optional<platform::ui::IndexPath> indexPath;

  // Setting a comment fills the row and loads its page; none changes nothing.
  const std::optional<TriboCommentData>& commentData() const { return commentData_; }
  void setCommentData(std::optional<TriboCommentData> commentData);
  // The contacts server's photo of the user; none does nothing.
  const std::optional<std::int64_t>& loadImageFromKuID() const { return loadImageFromKuID_; }
  void setLoadImageFromKuID(std::optional<std::int64_t> kuid);
  // The address the photo was last asked from.
  const std::optional<std::string>& photoURL() const { return photoURL_; }

  virtual void configureCell();

  void didFinish(platform::web::WebView& webView, const platform::web::WebNavigation& navigation) override;
  void didFailProvisionalNavigation(platform::web::WebView& webView,
                                    const platform::web::WebNavigation& navigation,
                                    const platform::Error& error) override;
  void decidePolicyFor(platform::web::WebView& webView, const platform::web::WebNavigationAction& action,
                       PolicyHandler handler) override;

 private:
  // The row's height for a page `contentHeight` high, told to the screen.
  void recordContentHeight(double contentHeight);

  std::optional<TriboCommentData> commentData_;
  std::optional<std::int64_t> loadImageFromKuID_;
  std::optional<std::string> photoURL_;
};

}  // namespace searchkit
