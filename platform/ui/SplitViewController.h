#pragma once

#include <memory>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

class SplitViewControllerDelegate;

// How the columns of a split view show; the raw values are the platform's.
enum class SplitViewDisplayMode { automatic = 0, primaryHidden = 1, allVisible = 2, primaryOverlay = 3 };

// A primary column beside a detail column. On a phone, or in a view narrower than a pad's
// regular width, the split view is collapsed: only the primary shows, and the delegate says
// whether the detail goes.
class SplitViewController : public ViewController {
 public:
  // A column width the split view picks itself.
  static constexpr double kAutomaticDimension = -1;
  static constexpr double kCompactWidthLimit = 500;

  // The primary, then the detail when there is one.
  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return children(); }
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
  // Puts `controller` in the detail column in place of the one there; collapsed, the delegate is
  // asked about it at once.
  void showDetailViewController(const std::shared_ptr<ViewController>& controller);

  SplitViewDisplayMode preferredDisplayMode() const { return preferredDisplayMode_; }
  // The delegate hears the display mode that follows before it changes.
  void setPreferredDisplayMode(SplitViewDisplayMode mode);
  // The one bar item that shows and hides the primary column, for a detail's navigation item.
  const std::shared_ptr<BarButtonItem>& displayModeButtonItem();
  // The preferred mode, with automatic as all-visible; primary-hidden while collapsed.
  SplitViewDisplayMode displayMode() const;
  bool isCollapsed() const { return collapsed_; }

  double minimumPrimaryColumnWidth() const { return minimumPrimaryColumnWidth_; }
  void setMinimumPrimaryColumnWidth(double width) { minimumPrimaryColumnWidth_ = width; }
  double maximumPrimaryColumnWidth() const { return maximumPrimaryColumnWidth_; }
  void setMaximumPrimaryColumnWidth(double width) { maximumPrimaryColumnWidth_ = width; }
  // 40 % of the view's width, within the minimum and maximum that are set; the whole width
  // while collapsed.
  double primaryColumnWidth() const;

  std::shared_ptr<SplitViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SplitViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  void loadView() override;
  void viewDidLayoutSubviews() override;

 private:
  // Collapses or expands by the current width and idiom; `columnsChanged` collapses new columns
  // even when the split view was collapsed already.
  void updateCollapse(bool columnsChanged = false);
  void installColumnViews();
  // Takes a column's screen out, its view with it, so that nothing of it stays over the columns.
  static void removeColumn(const std::shared_ptr<ViewController>& column);

  SplitViewDisplayMode displayModeFor(SplitViewDisplayMode preferred) const;

  SplitViewDisplayMode preferredDisplayMode_ = SplitViewDisplayMode::automatic;
  std::shared_ptr<BarButtonItem> displayModeButtonItem_;
  double minimumPrimaryColumnWidth_ = kAutomaticDimension;
  double maximumPrimaryColumnWidth_ = kAutomaticDimension;
  bool collapsed_ = false;
  // A detail the delegate kept through a collapse.
  std::shared_ptr<ViewController> heldSecondary_;
  std::weak_ptr<SplitViewControllerDelegate> delegate_;
};

}  // namespace platform::ui
