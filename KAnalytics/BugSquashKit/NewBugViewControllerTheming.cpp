// The feedback form's look from the host's two themes; each entry only when the theme answers it.
#include "KAnalytics/BugSquashKit/KAPlaceHolderTextView.h"
#include "KAnalytics/BugSquashKit/NewBugViewController.h"
#include "KAnalytics/Theme/KAAppearanceChange.h"
#include "KAnalytics/Theme/KABarTheming.h"
#include "KAnalytics/Theme/KAFeedbackTheme.h"
#include "KAnalytics/Theme/KATheme.h"
#include "KAnalytics/Theme/KAThemeAnswer.h"
#include "KAnalytics/common/KABundle.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"

namespace kanalytics {

using platform::ui::View;

namespace {

// These are looked up by name in the kit's bundle, so they must match the image resources there.
constexpr const char* kDropDownLight = "drop_down_light";
constexpr const char* kDropDownDark = "drop_down_dark";

// Gives null when the kit's bundle can't be found, and the caller passes that on to the button as
// it is.
std::shared_ptr<const platform::ui::Image> dropDownImage(const char* name) {
  const auto bundle = KABundle::getBugSquashBundle();
  return bundle ? platform::ui::Image::named(name, *bundle) : nullptr;
}

}  // namespace

// The bar button keeps its text attributes per state, so they are set for all four; otherwise the
// title would change its look when pressed or disabled.
void NewBugViewController::setTitleTextAttributes(const platform::ui::TextAttributes& attributes,
                                                  platform::ui::BarButtonItem& forButton) {
  for (const auto state : {platform::ui::ControlState::normal, platform::ui::ControlState::highlighted,
                           platform::ui::ControlState::disabled, platform::ui::ControlState::selected}) {
    forButton.setTitleTextAttributes(attributes, state);
  }
}

void NewBugViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous) {
  ViewController::traitCollectionDidChange(previous);
  const auto current = traitCollection();
  // The navigation theme's answer decides whether anything is restyled. On false the feedback
  // theme is not told either, so the form keeps its look.
  if (!KAAppearanceChange::notify(theme_.get(), previous, current)) return;
  // Told before applyStyles so that it can answer with colours for the new appearance when it is
  // asked again. Its own result does not matter here.
  KAAppearanceChange::notify(feedbackTheme_.get(), previous, current);
  applyStyles();
}

// Safe to repeat: both parts set values outright and add nothing up, and each returns at once when
// its theme is absent. That lets an appearance change simply run it again.
void NewBugViewController::applyStyles() {
  applyNavigationTheme();
  applyFeedbackTheme();
}

void NewBugViewController::applyNavigationTheme() {
  if (!theme_) return;
  const auto navigation = navigationController();
  // The form may be shown outside a navigation controller, so the bar is handed on as a pointer
  // that can be null, while the bottom toolbar is the form's own and goes by reference.
  const auto bar = navigation ? navigation->navigationBar() : nullptr;
  KABarTheming::apply(*theme_, bar.get(), *bottomToolBar_);
  // An unanswered entry comes back empty and leaves the present colour alone; it does not reset
  // it. The same holds for the entries below.
  if (const auto tint = answeredValue(theme_->tintColor())) {
    for (const auto& tool : {arrowButton_, blurButton_, sketchButton_, undoButton_})
      tool->setTitleColor(*tint);
  }
  if (const auto barTint = answeredValue(theme_->barTintColor()))
    buttonsHolder_->setBackgroundColor(*barTint);
  themeBarItems({botCancelButton_.get(), botDeleteButton_.get()});
}

// Reads the theme entry by entry, so a host can answer a few and leave the others. Background
// entries may stand in for one another, while text, font and switch entries have no fallback.
void NewBugViewController::applyFeedbackTheme() {
  if (!feedbackTheme_) return;
  const auto& theme = *feedbackTheme_;
  const auto viewBG = answeredValue(theme.viewBGColor());
  const auto content = answeredValue(theme.contentBGColor());
  // The content colour wins and the general view colour fills in for it. A theme that answers only
  // viewBGColor therefore colours the text, email and table areas with that one colour; with
  // neither answered they are not touched.
  if (const auto color = content ? content : viewBG) {
    // The three parts are of different classes, so the list's type is spelled out to turn each
    // pointer into a plain View pointer; a bare braced list would not compile.
    for (const std::shared_ptr<View>& part : std::initializer_list<std::shared_ptr<View>>{
             feedbackTextView_, emailHolderView_, attachmentsTable_}) {
      part->setBackgroundColor(*color);
    }
  }
  const auto picker = answeredValue(theme.pickerViewBGColor());
  // The same fallback for the screenshot area: the picker's own colour first, then the general
  // one.
  if (const auto color = picker ? picker : viewBG) {
    screenShotHolder_->setBackgroundColor(*color);
    imageCliperView_->setBackgroundColor(*color);
  }
  // The holder behind everything takes the general colour alone, never the content or picker
  // colour, so it can differ from the areas lying on it.
  if (viewBG) contentHolderView_->setBackgroundColor(*viewBG);
  if (const auto appearance = theme.keyboardAppearance()) {
    emailTextField_->setKeyboardAppearance(*appearance);
    feedbackTextView_->setKeyboardAppearance(*appearance);
  }
  if (const auto color = answeredValue(theme.accessoryViewBGColor()))
    inputAccessoryView_->setBackgroundColor(*color);
  if (const auto color = answeredValue(theme.textFieldTextColor())) {
    emailTextField_->setTextColor(*color);
    anonymousLabel_->setTextColor(*color);
  }
  if (const auto font = answeredValue(theme.textFieldFont())) {
    emailTextField_->setFont(*font);
    anonymousLabel_->setFont(*font);
  }
  if (const auto color = answeredValue(theme.textFieldPlaceholderColor())) {
    platform::ui::TextAttributes attributes;
    attributes.foregroundColor = *color;
    // A plain placeholder has no colour of its own to set, so its present text is wrapped again
    // with the colour as an attribute. A field without a placeholder gets an empty one.
    emailTextField_->setAttributedPlaceholder(
        platform::ui::AttributedString(emailTextField_->placeholder().value_or(""), attributes));
  }
  if (const auto color = answeredValue(theme.textViewTextColor())) feedbackTextView_->setTextColor(*color);
  if (const auto color = answeredValue(theme.textViewPlaceholderColor()))
    feedbackTextView_->setPlaceholderColor(*color);
  if (const auto font = answeredValue(theme.textViewFont())) {
    feedbackTextView_->setFont(*font);
    // The placeholder is drawn by a separate label that does not follow the text view's font, and
    // it would differ in size from the typed text if left out. The label can be missing, hence the
    // check.
    if (const auto& label = feedbackTextView_->placeHolderLabel()) label->setFont(*font);
  }
  for (const auto& toggle : {enableEmailSwitch_, attachLogSwitch_, attachDiagnoSwitch_}) {
    if (const auto color = answeredValue(theme.switchOnTintColor())) toggle->setOnTintColor(*color);
    if (const auto color = answeredValue(theme.switchThumbTintColor())) toggle->setThumbTintColor(*color);
    if (const auto color = answeredValue(theme.switchTintColor())) toggle->setTintColor(*color);
    // One factor for both directions keeps the switch's proportions. The transform is replaced,
    // not multiplied, so a scale of 0.8 is still 0.8 after the styles are applied again.
    if (const auto scale = theme.switchScale())
      toggle->setTransform(platform::ui::AffineTransform::scale(*scale, *scale));
    // The switch has no setting for its off colour here, so the colour goes on the background
    // behind it. Half the height as corner radius gives round ends, such as 15 for a height of 30,
    // and keeps the background from showing as a rectangle.
    if (const auto color = answeredValue(theme.switchOffTintColor())) {
      toggle->setBackgroundColor(*color);
      toggle->layer().cornerRadius = toggle->frame().height() / 2;
    }
  }
  for (const auto& header : {logsHeaderLabel_, diagnoHeaderLabel_}) {
    if (const auto color = answeredValue(theme.accessoryHeaderTextColor())) header->setTextColor(*color);
    if (const auto font = answeredValue(theme.keyboardAccessoryHeaderFont())) header->setFont(*font);
  }
  // Despite their names these two are buttons, so colour and font are set on the title.
  for (const auto& viewButton : {logsSubLabel_, diagnoSubLabel_}) {
    if (const auto color = answeredValue(theme.accessorySubHeaderTextColor()))
      viewButton->setTitleColor(*color);
    if (const auto font = answeredValue(theme.keyboardAccessorySubHeaderFont()))
      viewButton->setTitleFont(*font);
  }
  // The table draws its own lines between rows, so it is given the colour apart from the three
  // separator views.
  if (const auto color = answeredValue(theme.separatorColor())) {
    for (const auto& separator : {separator1_, separator2_, separator3_})
      separator->setBackgroundColor(*color);
    attachmentsTable_->setSeparatorColor(*color);
  }
  if (const auto color = answeredValue(theme.attachmentTableHeaderTextColor()))
    attachmentsLabel_->setTextColor(*color);
  if (const auto font = answeredValue(theme.attachmentTableHeaderTextFont()))
    attachmentsLabel_->setFont(*font);
  // The theme's answer beats the system's appearance. An answer of 0 is still an answer and picks
  // the dark image, while another number picks the light one; only a missing answer moves on to
  // the next branch.
  if (const auto light = theme.dropDownImage()) {
    dropDownButton_->setImage(dropDownImage(*light != 0 ? kDropDownLight : kDropDownDark));
  } else if (platform::ui::SystemVersion::isAtLeast(12)) {
    // Light and dark styles are told apart from system version 12 on. On an older system with no
    // answer from the theme, the button keeps the image it has.
    const bool dark = traitCollection().userInterfaceStyle == platform::ui::UserInterfaceStyle::dark;
    dropDownButton_->setImage(dropDownImage(dark ? kDropDownDark : kDropDownLight));
  }
}

}  // namespace kanalytics
