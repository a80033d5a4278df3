/*
 * Declares a view that is prepared before it is shown. make() builds it, the setters store
 * details, texts and handlers, and entering a superview turns them into texts, colours and frames.
 * The constraints link the steps: fillData() and didMoveToSuperview() write their constants, and
 * layoutSubviews() reads them. Handlers are optional, and an empty one is skipped on a tap.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
class LayoutConstraint;
class TextView;
}

namespace kanalytics {

class KAAppUpdateConsentTheme;

// The SDK's update screen: banner, title, description and offered version, and the buttons update
// now, remind me later and skip (with a read-more control), filled from the server's update
// details and texts, themed by the update theme. It never presents itself: the alert container
// holds it and closes it through the close handler. Main thread only.
class KAAppUpdateAlert : public platform::ui::View {
 public:
  using Handler = std::function<void()>;
  // The banner's distance from the top edge, added to the safe-area inset where there is one.
  static constexpr double kBannerTopMargin = 24;

  static std::shared_ptr<KAAppUpdateAlert> make(platform::ui::Rect frame);
  // Leaves the controls null, and layoutSubviews() uses them unchecked; create alerts through
  // make().
  explicit KAAppUpdateAlert(platform::ui::Rect frame);
  // Defined in the source file because the unique pointers below hold a JSON type that is only
  // forward-declared here, and deleting it needs the full type.
  ~KAAppUpdateAlert() override;

  // The update details ("updatedetails") and their texts ("popupinfo").
  void setUpdateInfo(const nlohmann::json& info);
  // Stored only; the labels and buttons change with the next fillData().
  void setLocaleInfo(const nlohmann::json& info);
  const nlohmann::json& updateInfo() const { return *updateInfo_; }
  const nlohmann::json& localeInfo() const { return *localeInfo_; }
  // Stays 0 until fillData() has read the update details.
  std::int64_t option() const { return option_; }
  // This and the description are empty until fillData(), then hold the text actually shown,
  // fallback included.
  const std::string& titleString() const { return titleString_; }
  const std::string& descriptionString() const { return descriptionString_; }

  // Set the handlers before a tap can happen; a later call replaces the earlier handler.
  void setUpdateNowHandler(Handler handler) { updateNowHandler_ = std::move(handler); }
  void setRemindLaterHandler(Handler handler) { remindLaterHandler_ = std::move(handler); }
  void setSkipHandler(Handler handler) { skipHandler_ = std::move(handler); }
  // Setting it does not reveal the read-more control, which loadContent() hides.
  void setReadMoreHandler(Handler handler) { readMoreHandler_ = std::move(handler); }
  void setCloseHandler(Handler handler) { closeHandler_ = std::move(handler); }

  void didMoveToSuperview() override;
  // Lays the screen out in its bounds, each button as tall as its height constraint says.
  void layoutSubviews() override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;
  // Needs the controls from loadContent(). It changes constants and texts but requests no layout
  // itself, so a caller outside didMoveToSuperview() has to do that.
  void fillData();
  void setTheme();

  void updateNowbuttonTap();
  void remindLaterbuttonTap();
  void skipbuttonTap();
  void openReadMoreTap();
  void closeAlert();

  // The layout's outlets.
  const std::shared_ptr<platform::ui::ImageView>& bannerImageView() const { return bannerImageView_; }
  const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<platform::ui::TextView>& descriptionTextView() const { return descriptionTextView_; }
  const std::shared_ptr<platform::ui::Label>& descriptionLabel() const { return descriptionLabel_; }
  const std::shared_ptr<platform::ui::Label>& versionLabel() const { return versionLabel_; }
  const std::shared_ptr<platform::ui::Button>& updateNowButton() const { return updateNowButton_; }
  const std::shared_ptr<platform::ui::Button>& reminderButton() const { return reminderButton_; }
  const std::shared_ptr<platform::ui::Button>& skipButton() const { return skipButton_; }
  const std::shared_ptr<platform::ui::Button>& readMoreButton() const { return readMoreButton_; }
  const std::shared_ptr<platform::ui::LayoutConstraint>& remindLaterButtonHeight() const {
    return remindLaterButtonHeight_;
  }
  const std::shared_ptr<platform::ui::LayoutConstraint>& skipButtonHeight() const { return skipButtonHeight_; }
  const std::shared_ptr<platform::ui::LayoutConstraint>& skipBButtonBottom() const { return skipBButtonBottom_; }
  const std::shared_ptr<platform::ui::LayoutConstraint>& bannerImageTop() const { return bannerImageTop_; }

 private:
  void loadContent();
  // Takes the handler by value, so the running function does not depend on the member it came
  // from.
  static void runHandler(Handler handler);

  // Never null: the constructor creates the object and the setter replaces its content, which is
  // why updateInfo() may dereference it.
  std::unique_ptr<nlohmann::json> updateInfo_;
  std::unique_ptr<nlohmann::json> localeInfo_;
  std::int64_t option_ = 0;
  std::string titleString_;
  std::string descriptionString_;
  Handler updateNowHandler_;
  Handler remindLaterHandler_;
  Handler skipHandler_;
  Handler readMoreHandler_;
  // Runs after the tapped button's own handler, and not at all for update now when the update is
  // forced.
  Handler closeHandler_;
  // May be null; setTheme() then leaves the plain look from loadContent().
  std::shared_ptr<KAAppUpdateConsentTheme> customAlertTheme_;
  // The white background that fills the alert and holds all the controls as its subviews.
  std::shared_ptr<platform::ui::View> view_;
  std::shared_ptr<platform::ui::ImageView> bannerImageView_;
  std::shared_ptr<platform::ui::Label> titleLabel_;
  std::shared_ptr<platform::ui::TextView> descriptionTextView_;
  std::shared_ptr<platform::ui::Label> descriptionLabel_;
  std::shared_ptr<platform::ui::Label> versionLabel_;
  std::shared_ptr<platform::ui::Button> updateNowButton_;
  std::shared_ptr<platform::ui::Button> reminderButton_;
  std::shared_ptr<platform::ui::Button> skipButton_;
  std::shared_ptr<platform::ui::Button> readMoreButton_;
  // A constant of 0 means that the button is not offered.
  std::shared_ptr<platform::ui::LayoutConstraint> remindLaterButtonHeight_;
  std::shared_ptr<platform::ui::LayoutConstraint> updateNowButtonHeight_;
  std::shared_ptr<platform::ui::LayoutConstraint> skipButtonHeight_;
  // Holds the bottom safe-area inset alone; the edge margin is added during layout.
  std::shared_ptr<platform::ui::LayoutConstraint> skipBButtonBottom_;
  // Unlike the bottom distance, this constant already includes its margin.
  std::shared_ptr<platform::ui::LayoutConstraint> bannerImageTop_;
};

}  // namespace kanalytics
