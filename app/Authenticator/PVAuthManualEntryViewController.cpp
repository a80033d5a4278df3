/*
 * Runs the form that adds an authenticator entry by hand or, in edit mode, renames one. loadView
 * builds the fields and viewDidLoad fits them to the mode; the text field callbacks then keep the
 * highlighted bar and the keyboard button's title in step with the field in use. The return key
 * and the keyboard button both go through moveOn, which walks to the next field or ends in done.
 * That checks the texts, saves, tells the delegate and closes the form; a failure shows a message
 * and leaves the form open.
 */
#include "app/Authenticator/PVAuthManualEntryViewController.h"

#include <algorithm>
#include <string_view>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/ReloadAuthCodes.h"
#include "app/Authenticator/SceneViews.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;
using Form = PVAuthManualEntryViewController;

constexpr std::int64_t kPeriod = 30;
constexpr std::int64_t kDigits = 6;
constexpr const char* kAlgorithm = "SHA1";

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiLetterOrDigit(char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9'); }

// The address rule matched in one pass: a regular expression engine recurses once per character
// and a long paste overflows the stack. No character of the domain's set is "@", and the last
// part holds no ".", so the text splits at its first "@" and its last ".".
bool isEmailAddress(std::string_view text) {
  constexpr std::size_t kShortestEnding = 2;
  constexpr std::size_t kLongestEnding = 64;
  const auto at = text.find('@');
  if (at == 0 || at == std::string_view::npos) return false;
  const auto local = text.substr(0, at);
  const auto domain = text.substr(at + 1);
  const auto inLocal = [](char c) {
    return isAsciiLetterOrDigit(c) || std::string_view("._%+-").find(c) != std::string_view::npos;
  };
  const auto inDomain = [](char c) { return isAsciiLetterOrDigit(c) || c == '.' || c == '-'; };
  // A second @ falls into the domain part and is refused here, as inDomain does not take it.
  if (!std::all_of(local.begin(), local.end(), inLocal) ||
      !std::all_of(domain.begin(), domain.end(), inDomain))
    return false;
  const auto dot = domain.rfind('.');
  // A last dot in first place would leave nothing before the ending. A trailing dot passes this
  // test but fails the next one, with an ending of length 0.
  if (dot == 0 || dot == std::string_view::npos) return false;
  const auto ending = domain.substr(dot + 1);
  return ending.size() >= kShortestEnding && ending.size() <= kLongestEnding &&
         std::all_of(ending.begin(), ending.end(), isAsciiLetter);
}

ui::Color barColor(bool selected) {
  return ui::Color::named(selected ? "PVTextFieldSelectedBG" : "PVTextFieldNonSelectedBG")
      .value_or(ui::Color::lightGray());
}

}  // namespace

void Form::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().size.width;
  auto title = addSceneView<ui::Label>(root, {{16, 40}, {width - 32, 30}});
  title->setText("Add account");
  viewTitleManualSecrets = title;
  auto closeButton = addSceneView<ui::Button>(root, {{width - 60, 40}, {44, 30}});
  closeButton->setTitle("Close");
  closeButton->addTarget(sharedAs<Form>(), &Form::close, ui::ControlEvent::touchUpInside);
  auto scroll = addSceneView<ui::ScrollView>(root, {{0, 80}, {width, 400}});
  scroll->setDelegate(sharedAs<Form>());
  fieldScrollView = scroll;
  auto fields = addSceneView<ui::View>(scroll, {{0, 0}, {width, 400}});
  viewFields = fields;
  // Makes one field with its caption and bar and sets the three outlets through the references.
  // The bar is added before the field, so it lies behind the text and works as its background.
  const auto row = [&](double y, const char* caption, std::weak_ptr<ui::Label>& captionOut,
                       std::weak_ptr<ui::Label>& barOut, std::weak_ptr<ui::TextField>& fieldOut,
                       const char* identifier) {
    auto captionLabel = addSceneView<ui::Label>(fields, {{16, y}, {width - 32, 20}});
    captionLabel->setText(caption);
    auto bar = addSceneView<ui::Label>(fields, {{16, y + 24}, {width - 32, 44}});
    auto field = addSceneView<ui::TextField>(fields, {{24, y + 24}, {width - 48, 44}});
    field->setAccessibilityIdentifier(identifier);
    field->setPlaceholder(std::string(caption));
    field->setDelegate(sharedAs<Form>());
    captionOut = captionLabel;
    barOut = bar;
    fieldOut = field;
  };
  row(0, "Account name", labelAccountName, labelDummyAccountName, fieldAccountName, "fieldAccountName");
  row(90, "Email", labelEmail, labelDummyEmail, fieldEmail, "fieldEmail");
  row(180, "Secret", labelSecret, dummyLabel, fieldSecret, "fieldSecret");
  auto doneButton = addSceneView<ui::Button>(fields, {{16, 290}, {width - 32, 48}});
  doneButton->setTitle("Done");
  doneButton->addTarget(sharedAs<Form>(), &Form::done, ui::ControlEvent::touchUpInside);
  buttonDone = doneButton;
  // The keyboard's toolbar shows a Done of its own: the form's is named by its outlet.
  registerOutlet("buttonDone", doneButton);
}

void Form::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // A rename changes only the two names, so the secret's three views are hidden. The entry is
  // looked up by its key; if it is gone, the fields are not filled in.
  if (editMode) {
    for (const auto& hidden : {std::weak_ptr<ui::View>(fieldSecret), std::weak_ptr<ui::View>(labelSecret),
                               std::weak_ptr<ui::View>(dummyLabel)})
      if (const auto view = hidden.lock()) view->setHidden(true);
    const auto entry =
        editedEntry ? AuthenticatorDataHandler::shared()->getAuthObject(*editedEntry) : nullptr;
    if (const auto field = fieldEmail.lock(); field && entry) field->setText(entry->email.value_or(""));
    if (const auto field = fieldAccountName.lock(); field && entry)
      field->setText(entry->issuer.value_or(""));
    if (const auto title = viewTitleManualSecrets.lock())
      title->setText(Localized::string("PV_authenticator_ManualEntry_Edit"));
  }
  touch_ = std::make_shared<ui::TapGestureRecognizer>();
  touch_->addTarget(sharedAs<Form>(), &Form::dismissKeyboard);
  // Lets a tap that closes the keyboard still reach the button or field under it.
  touch_->setCancelsTouchesInView(false);
  if (const auto fields = viewFields.lock()) fields->addGestureRecognizer(touch_);
  if (const auto scroll = fieldScrollView.lock()) scroll->addGestureRecognizer(touch_);
  // Focus moves before the keyboard button exists: didBeginEditing then finds no button and
  // returns, and the button is later made with Next, the right title for this field.
  if (const auto field = fieldAccountName.lock()) field->becomeFirstResponder();
  if (const auto bar = labelDummyAccountName.lock()) bar->setBackgroundColor(barColor(true));
  addDoneButtonOnKeyboard();
}

void Form::addDoneButtonOnKeyboard() {
  auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect{{0, 0}, {view()->bounds().size.width, 50}});
  toolbar->setBarStyle(ui::BarStyle::standard);
  toolbar->setTranslucent(false);
  toolbar->setBarTintColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  button = std::make_shared<ui::Button>(ui::Rect{{0, 0}, {60, 30}});
  button->setTitle("Next");
  button->addTarget(sharedAs<Form>(), &Form::doneButtonAction, ui::ControlEvent::touchUpInside);
  toolbar->setItems({ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::flexibleSpace),
                     ui::BarButtonItem::withCustomView(button)});
  // One toolbar serves the three fields, so didBeginEditing has to set its button's title at each
  // change of field.
  for (const auto& weak : {fieldAccountName, fieldEmail, fieldSecret})
    if (const auto field = weak.lock()) field->setInputAccessoryView(toolbar);
}

// Colours the bar of the given field as selected and the others as not. Null matches none of the
// fields on screen and so clears their bars.
void Form::highlight(const ui::TextField* field) {
  const std::pair<std::weak_ptr<ui::TextField>, std::weak_ptr<ui::Label>> bars[] = {
      {fieldAccountName, labelDummyAccountName}, {fieldEmail, labelDummyEmail}, {fieldSecret, dummyLabel}};
  for (const auto& [weakField, weakBar] : bars)
    if (const auto bar = weakBar.lock()) bar->setBackgroundColor(barColor(weakField.lock().get() == field));
}

bool Form::shouldBeginEditing(ui::TextField& textField) {
  highlight(&textField);
  return true;
}

// Done shows where moveOn would save: at the secret, or in edit mode at the email, as the secret
// is hidden then. The two methods must agree on this.
void Form::didBeginEditing(ui::TextField& textField) {
  if (!button) return;
  const bool isSecret = &textField == fieldSecret.lock().get();
  const bool savesHere = isSecret || (editMode && &textField == fieldEmail.lock().get());
  button->setTitle(savesHere ? "Done" : "Next");
}

bool Form::shouldReturn(ui::TextField& textField) {
  // Clears the bars first: moveOn may focus the next field, whose shouldBeginEditing highlights
  // its own bar, and clearing afterwards would undo that.
  highlight(nullptr);
  moveOn(textField);
  return true;
}

void Form::doneButtonAction() {
  for (const auto& weak : {fieldAccountName, fieldEmail, fieldSecret}) {
    // Returns at the first match. Without that the loop would find the next field focused by
    // moveOn and go on from there, from the account name through to saving in one tap.
    if (const auto field = weak.lock(); field && field->isFirstResponder()) return moveOn(*field);
  }
}

void Form::moveOn(const ui::TextField& from) {
  if (&from == fieldAccountName.lock().get()) {
    if (const auto field = fieldEmail.lock()) field->becomeFirstResponder();
    return;
  }
  if (&from == fieldEmail.lock().get() && !editMode) {
    if (const auto field = fieldSecret.lock()) field->becomeFirstResponder();
    return;
  }
  // Reached from the last field of the mode. The keyboard goes away before done shows a message or
  // closes the form.
  view()->endEditing(true);
  if (const auto field = fieldSecret.lock()) field->resignFirstResponder();
  done();
}

void Form::dismissKeyboard() {
  view()->resignFirstResponder();
  view()->endEditing(true);
}

void Form::didScroll(ui::ScrollView& scrollView) {
  const auto offset = scrollView.contentOffset();
  // Holds the form to vertical scrolling. The test for 0 also ends the matter if setting the
  // offset reports a scroll again.
  if (offset.x != 0) scrollView.setContentOffset({0, offset.y});
}

// Returns the first failure's text, or nothing when the input passes. Empty fields are reported
// before a malformed address: with a@b and no secret, a new entry is told to fill the secret.
std::optional<std::string> Form::validationFailure(const std::string& accountName, const std::string& email,
                                                   const std::string& secretText, bool editMode) {
  if (accountName.empty()) return "Please enter account name";
  if (email.empty()) return "Please enter a valid email";
  if (!editMode && secretText.empty()) return "Please fill the secret";
  if (!isEmailAddress(email)) return "Please enter a valid email";
  return std::nullopt;
}

void Form::done() {
  const auto textOf = [](const std::weak_ptr<ui::TextField>& weak) {
    const auto field = weak.lock();
    return field ? field->text() : std::string();
  };
  const auto accountName = textOf(fieldAccountName);
  const auto email = textOf(fieldEmail);
  const auto typedSecret = textOf(fieldSecret);
  if (const auto failure = validationFailure(accountName, email, typedSecret, editMode))
    return showMessage(*failure);
  if (!checkModeAndContinue(accountName, editMode ? secret.value_or("") : typedSecret, email))
    return showMessage(Localized::string("PV_authenticator_save_failure"));
  // Comes after the save, so the list reloads with the change already made.
  if (delegate) delegate->reloadCodes();
  dismiss(true);
}

void Form::close() { dismiss(true); }

bool Form::checkModeAndContinue(const std::string& accountName, const std::string& secretString,
                                const std::string& email) {
  // An entry that is gone has nothing to rename.
  if (editMode)
    return !editedEntry ||
           AuthenticatorDataHandler::shared()->renameAuthObject(*editedEntry, accountName, email);
  // A new entry gets this form's fixed period, algorithm and digits, as there is no field to type
  // them in.
  const auto store = AuthenticatorDataHandler::shared();
  return store->addAuthSecret(
      store->createAuthenticatorObject(accountName, secretString, email, kPeriod, kAlgorithm, kDigits));
}

void Form::showMessage(const std::string& message) {
  UIViewControllerExtension::showPopUpAlert(sharedAs<Form>(), std::nullopt, message, nullptr,
                                            Localized::string("Common_ok"), std::nullopt, {}, {});
}

}  // namespace keyvant
