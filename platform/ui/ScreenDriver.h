#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ActionResult.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Point.h"
#include "platform/ui/ViewQuery.h"

namespace platform::ui {

class CellListView;
class TextField;
class View;
class ViewController;
class Window;

// Drives the key window the way a person does, for tests and the device shell: finds what is
// visible (presented screens first; of a pager, the page it is turned to), taps, long-presses,
// types, toggles, picks rows and alert actions, goes back, and reads the screen. Every action
// answers success or a failure that says why, never crashes, and runs the main queue until it is
// idle. Main thread only.
class ScreenDriver {
 public:
  // How many actions the drivers of this process have taken: a test's closing look at the screen
  // is for the tests that drove one.
  static std::uint64_t actionsTaken();

  // The front-most visible view that matches; none when there is none.
  std::shared_ptr<View> find(const ViewQuery& query) const;
  template <class T>
  std::shared_ptr<T> find(const ViewQuery& query) const {
    return std::dynamic_pointer_cast<T>(find(query));
  }
  // The deepest presented screen, then the showing child of navigation and tab containers.
  std::shared_ptr<ViewController> topMostScreen() const;
  // The texts of labels, buttons, fields and bars, layer by layer from the back, each layer top
  // to bottom and left to right. Secure fields show bullets.
  std::vector<std::string> visibleTexts() const;

  // A tap at the view's centre: gesture recognisers there hear it first, then the control or
  // table row under the finger. Bar button items and tabs are found by title too.
  ActionResult tap(const ViewQuery& query);
  ActionResult tap(const std::shared_ptr<View>& view);
  // The tab of that title in the front-most tab bar showing one, also where a bar button of the
  // same title would take a tap by title.
  ActionResult tapTab(const std::string& title);
  // A tap on the screen presented on top beside what it holds (a sheet's card, a panel): on the
  // screen's own backdrop or what its presentation laid behind it, as a person closes such a sheet.
  // With no screen presented, a tap on the backdrop a screen raised around a panel it laid over
  // itself (a view raised by z position that takes taps).
  ActionResult tapBesidePresented();
  // Whether a tap at the view's centre would reach it, without tapping: success, or why not.
  ActionResult reachability(const std::shared_ptr<View>& view) const;
  // Where a finger acting on a place of the screen lands (a list pulled or scrolled, a pager
  // swiped): of the views in sight that `wanted` picks, presented screens and overlays first, the
  // front-most one a finger reaches; else the front-most one, with why it is out of reach, named
  // `name`. No view when none is in sight.
  struct Place {
    std::shared_ptr<View> view;
    ActionResult reach = ActionResult::success();
  };
  Place placeOf(const std::function<bool(const View&)>& wanted, const std::string& name) const;
  // The name a tap by name reaches `view` by and no other view: its accessibility identifier, else
  // an outlet a screen holding it keeps it in; in a row, the name a tap in that row reaches it by.
  // None when each of its names reaches another view first.
  std::optional<std::string> nameReaching(const View& view) const;
  ActionResult longPress(const ViewQuery& query);
  // Taps the field and lets what the tap set off run, then types one character at a time, each where
  // the caret is as it is pressed: the tap may hand the caret to another field, and a field may hand
  // it on after a key, as a code's digit boxes do. Fails, saying what was typed and what was not,
  // once the caret is in no field that takes keys; characters a field's delegate refuses are left
  // out, as on the device.
  ActionResult typeText(const ViewQuery& field, const std::string& text);
  // Typing stops between two keys, as a failure, once `stop` holds: the process is being ended.
  void stopTypingWhen(std::function<bool()> stop) { stopTyping_ = std::move(stop); }
  ActionResult toggleSwitch(const ViewQuery& query);
  // Scrolls the row into view and taps it; the table is the front-most one that has the row unless
  // named. A row another view covers (a sheet presented over it) cannot be tapped, as with every
  // action here: a row only a covered table has is covered, not missing.
  ActionResult tapRow(const IndexPath& indexPath, const std::optional<ViewQuery>& table = std::nullopt);
  // Taps the row (or item) that shows the text, at that text: of several views that show it, one in
  // a row, and of those the one a finger reaches (a section's header showing the value of one of its
  // rows is no row).
  ActionResult tapRowShowing(const std::string& rowText);
  // Whether a row (or item) shows the text.
  bool showsRow(const std::string& rowText) const { return rowShowing(rowText).has_value(); }
  // Scrolls the item of the front-most collection into view and taps it.
  ActionResult tapItem(const IndexPath& indexPath);
  // Turns the front-most picker's first wheel to the row at `row`, or to the first row titled
  // `title`.
  ActionResult pickRow(int row);
  ActionResult pickRow(const std::string& title);
  // A tap on a segment of the front-most segmented control, by its place or its title.
  ActionResult tapSegment(int segment);
  ActionResult tapSegment(const std::string& title);
  // Turns the front-most date wheel to the day `day` ("D-M-YYYY" in the device's zone, as the
  // screen prints it), at the time of day it shows; a day it greys out cannot be picked.
  ActionResult turnDateWheel(const std::string& day);
  // An action of the alert or action sheet on top.
  ActionResult tapAlertAction(const std::string& title);
  // The back button of the navigation stack showing; one under a presented screen is covered.
  ActionResult goBack();
  // A finger dragged down the presented screen on top by half its height: a recogniser of
  // downward swipes in it takes it, else the screen's own pan recognisers follow it; without
  // either, the system drags a sheet away from system 13 on.
  ActionResult swipeDown();
  // The keyboard's return key, in the text field being edited.
  ActionResult pressReturn();
  // The keyboard's backspace in the text field being edited, also when it is empty.
  ActionResult pressBackspace();
  // Types `text` as the keyboard does, starting in the text field being edited, each key where the
  // caret is as it is pressed (as typeText does).
  ActionResult typeInEditedField(const std::string& text);
  // Taps the view `query` names inside the visible table row that shows the text `rowText`, for
  // controls that every row repeats.
  ActionResult tapInRow(const ViewQuery& query, const std::string& rowText);
  // A finger put down on the view at the first of `points` (in the view's own coordinates), moved
  // through the others and lifted. The view under the finger feels the touches; the first pan
  // recogniser there or above it that takes the touch follows it (a navigation stack's back swipe
  // only from the screen's left edge), and once it has begun the view feels no more moves when the
  // recogniser cancels them.
  ActionResult drag(const ViewQuery& query, const std::vector<Point>& points);
  // A full swipe to the left on a row of the front-most table, by its place or a text it shows:
  // deletes it where the table lets it.
  ActionResult swipeRow(const IndexPath& indexPath);
  ActionResult swipeRow(const std::string& rowText);
  // A press held on a row of the front-most table, by its place or a text it shows, at the row's
  // centre once it is scrolled into sight.
  ActionResult longPressRow(const IndexPath& indexPath);
  ActionResult longPressRow(const std::string& rowText);
  // A tap on the editing control of a row of the front-most table in edit mode.
  ActionResult tapEditingControl(const IndexPath& indexPath);
  // Moves a row of the front-most table by its reorder control (in edit mode), or an item of the
  // front-most grid by pressing it and moving the finger onto the item at `destination`: the
  // grid's own press recogniser takes it, else its drag and drop.
  ActionResult moveRow(const IndexPath& source, const IndexPath& destination);
  ActionResult moveRow(const std::string& rowText, const IndexPath& destination);

 private:
  // The front-most view of the kind in sight, as placeOf finds it.
  template <class Kind>
  std::shared_ptr<Kind> frontMost() const;
  // The front-most list of the kind in sight that holds the place, as placeOf finds it: a row
  // printed beneath a panel is covered, not missing. None when no list in sight holds it.
  template <class Kind>
  std::shared_ptr<Kind> frontMostHolding(const IndexPath& indexPath) const;
  // Why frontMostHolding found none: no list of the kind shows, or `place` is in none of them.
  template <class Kind>
  ActionResult noListHolding(const std::string& place, const std::string& kindName) const;
  // The list showing a row (or item) with a label of that text, and its place.
  struct ShownRow {
    std::shared_ptr<CellListView> list;
    IndexPath indexPath;
    // The view in the row that shows the text, where a tap on the row lands; none for a row by place.
    std::shared_ptr<View> shown;
  };
  std::optional<ShownRow> rowShowing(const std::string& text) const;
  // The window's root screen and the ones presented over it, the top one first.
  static std::vector<std::shared_ptr<ViewController>> presentedFromTop();
  // The showing child of navigation and tab containers, down from `screen`.
  static std::shared_ptr<ViewController> showingIn(std::shared_ptr<ViewController> screen);
  ActionResult swipe(const ShownRow& row);
  ActionResult pressRow(const ShownRow& row);
  // A press held at the view's centre, heard by the first long-press recogniser there or above.
  ActionResult pressAndHold(const std::shared_ptr<View>& view, const std::string& name);
  ActionResult move(const ShownRow& row, const IndexPath& destination);
  // Types each key where the caret is as it is pressed; `name` is the field the typing began in.
  ActionResult typeWhereTheCaretIs(const std::string& text, const std::string& name);
  // A key of the keyboard, pressed in the text field being edited.
  ActionResult onEditedField(const std::function<void(TextField&)>& key);
  // Success, or why the driver cannot act now.
  static ActionResult ready();
  static std::shared_ptr<Window> keyWindow();
  static void settle();
  // Settles after a key; false once the typing is to stop.
  std::function<bool()> betweenKeys() const;
  // A failure for a view that matched but cannot be acted on (hidden, disabled), or that did not match.
  ActionResult unusable(const ViewQuery& query) const;
  // A view that matches, and whether a tap at it would miss it: one a tap reaches when any does.
  struct Match {
    std::shared_ptr<View> view;
    bool outOfReach = false;
  };
  // `shownOnly` leaves out hidden views; the kinds of "any" are tried in order.
  Match locate(const ViewQuery& query, bool shownOnly) const;
  Match findIn(const ViewQuery& query, ViewQuery::Kind kind, bool shownOnly) const;
  ActionResult deliverTap(const std::shared_ptr<View>& target, const std::string& name);
  // The first point of a backdrop laid over a screen, tapped.
  ActionResult tapBackdrop(Window& window);
  // A tap at `point` of the window, which lands on `hit`: its recognisers, then the control or row there.
  ActionResult deliverTouch(const std::shared_ptr<View>& hit, Point point, const std::string& name);
  // The bar item (or back button, or tab) titled `title` a finger reaches, tapped; none when no
  // such item is in reach, and then `coveredMatch` says why of the first one covered, if any.
  std::optional<ActionResult> tapBarItem(const std::string& title, std::optional<ActionResult>& coveredMatch);
  template <class Action>
  ActionResult act(Action&& action);
  // Runs `action` on the front-most view of the kind, once a finger can reach it.
  template <class Kind, class Action>
  ActionResult onFrontMost(const std::string& kindName, Action&& action);
  template <class Choose>
  ActionResult pickIn(Choose&& choose, const std::string& missing);
  template <class Choose>
  ActionResult tapSegmentIn(Choose&& choose, const std::string& missing);

  std::function<bool()> stopTyping_;
};

}  // namespace platform::ui
