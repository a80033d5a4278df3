#include "platform/ui/ScreenRenderer.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AnimationView.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Cell.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/TransitionContainerView.h"
#include "platform/ui/internal/Utf8.h"
#include "platform/ui/internal/VisibleHierarchy.h"

namespace platform::ui {
namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// An icon font's glyphs (the private-use area, U+E000 to U+F8FF) are no text a person can read
// or name a control by.
bool isIconGlyphs(const std::string& text) {
  const auto points = Utf8::codePoints(text);
  return !points.empty() && std::all_of(points.begin(), points.end(), [](const std::string& point) {
    return point.size() == 3 && point >= "\xEE\x80\x80" && point <= "\xEF\xA3\xBF";
  });
}

// The code points of icon glyphs as a person can name them: "U+E905".
std::string glyphCodes(const std::string& glyphs) {
  std::string codes;
  for (const auto& point : Utf8::codePoints(glyphs)) {
    const unsigned code = ((static_cast<unsigned char>(point[0]) & 0x0FU) << 12) |
                          ((static_cast<unsigned char>(point[1]) & 0x3FU) << 6) |
                          (static_cast<unsigned char>(point[2]) & 0x3FU);
    char text[8];
    std::snprintf(text, sizeof text, "U+%04X", code);
    codes += (codes.empty() ? "" : " ") + std::string(text);
  }
  return codes;
}

std::string flag(bool on, const char* name) { return on ? std::string(" (") + name + ")" : std::string(); }

// The runs of a label's text on a background colour, as a search result's title marks the query's
// words: ` (marked "a", "b")`, or nothing.
std::string markedRuns(const Label& label) {
  const auto text = label.attributedText();
  std::string marked;
  for (const auto& run : text ? text->runs() : std::vector<AttributedString::Run>()) {
    if (run.attributes.backgroundColor) marked += (marked.empty() ? "" : ", ") + quoted(run.text);
  }
  return marked.empty() ? marked : " (marked " + marked + ")";
}

// A control a person cannot work: switched off, or inside a view that takes no touches. One that
// lets touches through to the row or item it stands in (a chip of a strip) is worked through it.
std::string disabledFlag(const Control& control) {
  bool takesTouches = control.isEnabled() && (control.isUserInteractionEnabled() || VisibleHierarchy::isInRow(control));
  for (auto view = control.superview(); view && takesTouches; view = view->superview()) {
    takesTouches = view->isUserInteractionEnabled();
  }
  return flag(!takesTouches, "disabled");
}

// An image by its asset name; a picture without one, such as a photo, by its size.
std::string imageName(const Image& image) {
  if (image.name()) return *image.name();
  const auto dimension = [](double points) { return std::to_string(static_cast<long long>(points)); };
  return "(unnamed " + dimension(image.size().width) + "x" + dimension(image.size().height) + ")";
}

// How many of the buttons shown in `window` show each title.
std::map<std::string, int> titleCounts(const Window& window) {
  std::map<std::string, int> counts;
  for (const auto& layer : VisibleHierarchy::layers(window)) {
    VisibleHierarchy::walk(layer, [&counts](const std::shared_ptr<View>& view) {
      if (const auto button = std::dynamic_pointer_cast<Button>(view)) {
        if (const auto title = button->currentTitle(); title && !title->empty()) ++counts[*title];
      }
      return true;
    });
  }
  return counts;
}

// A screen shown over another one, not one of its parts.
bool isPresentedOnTop(const ViewController& screen) {
  return !screen.parent() && screen.presentingViewController();
}

std::string accessoryFlag(TableViewCellAccessoryType type) {
  switch (type) {
    case TableViewCellAccessoryType::none:
      return "";
    case TableViewCellAccessoryType::disclosureIndicator:
      return " (disclosure)";
    case TableViewCellAccessoryType::detailDisclosureButton:
    case TableViewCellAccessoryType::detailButton:
      return " (detail)";
    case TableViewCellAccessoryType::checkmark:
      return " (checkmark)";
  }
  return "";
}

// How a control that shows a picture says which: ` (picture NAME)`.
std::string picture(const Image& image) { return " (picture " + imageName(image) + ")"; }

std::string actionFlags(const AlertAction& action, bool preferred) {
  return (action.image() ? picture(*action.image()) : std::string()) +
         flag(action.style() == AlertActionStyle::cancel, "cancel") +
         flag(action.style() == AlertActionStyle::destructive, "destructive") +
         flag(!action.isEnabled(), "disabled") + flag(preferred, "preferred") +
         flag(action.isChecked(), "checked");
}

class Writer {
 public:
  explicit Writer(std::map<std::string, int> titleCounts) : titleCounts_(std::move(titleCounts)) {}

  std::string text() const { return text_; }

  void layer(const std::shared_ptr<View>& view) {
    if (std::dynamic_pointer_cast<TransitionContainerView>(view)) {
      children(*view, 0);
    } else if (view->owningViewController()) {
      node(view, 0);
    } else if (VisibleHierarchy::isShown(*view)) {
      line(0, "Overlay");
      node(view, 1);
    }
  }

 private:
  void line(int depth, const std::string& text) {
    text_ += std::string(static_cast<std::size_t>(depth) * 2, ' ') + text + "\n";
  }

  void children(View& view, int depth) {
    auto subviews = view.subviews();
    for (const auto& subview : subviews) node(subview, depth);
  }

  // One view and what is inside it.
  void node(const std::shared_ptr<View>& view, int depth) {
    if (!view || !VisibleHierarchy::isShown(*view) || VisibleHierarchy::isBesideShownPage(*view)) return;
    if (auto screen = view->owningViewController()) {
      if (auto alert = std::dynamic_pointer_cast<AlertController>(screen)) return writeAlert(*alert, depth);
      if (auto sheet = std::dynamic_pointer_cast<ActivityViewController>(screen)) {
        return writeShareSheet(*sheet, depth);
      }
      line(depth, screen->displayName() + flag(isPresentedOnTop(*screen), "presented"));
      // A screen whose view is a table shows as one, like a table inside a screen.
      return contents(view, depth + 1);
    }
    contents(view, depth);
  }

  // What a view shows, below any screen it is the view of.
  void contents(const std::shared_ptr<View>& view, int depth) {
    if (auto leaf = describe(*view)) {
      line(depth, *leaf);
      if (auto field = std::dynamic_pointer_cast<TextField>(view)) writeSideViews(*field, depth + 1);
      return;
    }
    if (auto bar = std::dynamic_pointer_cast<NavigationBar>(view)) return writeNavigationBar(*bar, depth);
    if (auto toolbar = std::dynamic_pointer_cast<Toolbar>(view)) return writeToolbar(*toolbar, depth);
    if (auto tabBar = std::dynamic_pointer_cast<TabBar>(view)) return writeTabBar(*tabBar, depth);
    if (auto table = std::dynamic_pointer_cast<TableView>(view)) return writeTable(*table, depth);
    if (auto picker = std::dynamic_pointer_cast<PickerView>(view)) return writePicker(*picker, depth);
    if (auto segments = std::dynamic_pointer_cast<SegmentedControl>(view)) return writeSegments(*segments, depth);
    if (auto collection = std::dynamic_pointer_cast<CollectionView>(view)) {
      return writeCollection(*collection, depth);
    }
    children(*view, depth);
  }

  // A view that shows as a single line; none for the others.
  std::optional<std::string> describe(View& view) const {
    if (auto label = dynamic_cast<Label*>(&view)) {
      auto text = label->text();
      if (!text || text->empty()) return std::nullopt;
      return "Label " + quoted(*text) + markedRuns(*label);
    }
    if (auto button = dynamic_cast<Button*>(&view)) {
      auto title = button->currentTitle();
      const bool titled = title && !title->empty();
      const bool glyphs = titled && isIconGlyphs(*title);
      const auto named = titled && !glyphs ? std::optional<std::string>() : untitled(*button);
      // A name a person never sees says what the button shows instead, so a missing picture shows.
      std::string shown = named    ? *named + (glyphs ? " (glyph " + glyphCodes(*title) + ")" : pictureFlag(*button))
                          : titled ? quoted(*title)
                                   : buttonImageName(*button);
      // Buttons of one title are told apart by the names that reach them.
      if (titled && !glyphs && titleCounts_.count(*title) && titleCounts_.at(*title) > 1) {
        if (const auto name = ScreenDriver().nameReaching(*button)) shown = "[" + *name + "] " + shown;
      }
      return "Button " + shown + disabledFlag(*button) +
             flag(button->isSelected(), "selected");
    }
    if (auto field = dynamic_cast<TextField*>(&view)) {
      const auto text = VisibleHierarchy::shownText(*field);
      // The name `type` takes it by, then what it shows.
      const auto name = untitled(*field);
      std::string shown = field->text().empty() && field->placeholder() && !field->placeholder()->empty()
                              ? "placeholder " + quoted(*field->placeholder())
                          : text.empty() && name ? std::string()
                                                 : quoted(text);
      if (name) shown = *name + (shown.empty() ? "" : " " + shown);
      return "TextField " + shown + flag(field->isSecureTextEntry(), "secure") +
             flag(field->isEditing(), "editing") + disabledFlag(*field);
    }
    if (auto area = dynamic_cast<TextView*>(&view)) {
      const auto& name = area->accessibilityIdentifier();
      const std::string shown =
          area->text().empty() && !name.empty() ? "[" + name + "]" : quoted(area->text());
      return "TextView " + shown + flag(area->isFirstResponder(), "editing") +
             flag(!area->isEditable(), "read-only");
    }
    if (auto toggle = dynamic_cast<Switch*>(&view)) {
      // Named the way a person taps it.
      const auto& name = toggle->accessibilityIdentifier();
      return "Switch " + (name.empty() ? std::string() : quoted(name) + " ") + (toggle->isOn() ? "on" : "off") +
             disabledFlag(*toggle);
    }
    if (auto imageView = dynamic_cast<ImageView*>(&view)) {
      // An animation of frames shows its frames, by the first, while it has no still picture.
      const auto& frames = imageView->animationImages();
      const auto picture = imageView->image() ? imageView->image() : frames.empty() ? nullptr : frames.front();
      if (!picture) return std::nullopt;
      return "Image " + imageName(*picture) + flag(imageView->isAnimating(), "animating");
    }
    if (auto animation = dynamic_cast<AnimationView*>(&view)) {
      if (!animation->animationName()) return std::nullopt;
      return "Animation " + *animation->animationName() + flag(animation->isAnimationPlaying(), "playing");
    }
    if (auto wheel = dynamic_cast<DatePicker*>(&view)) {
      const auto mode = wheel->datePickerMode();
      const auto limit = [mode](const char* which, const std::optional<std::int64_t>& date) {
        return date ? std::string(" (") + which + " " + VisibleHierarchy::shownDate(*date, mode) + ")" : std::string();
      };
      return "DatePicker " + VisibleHierarchy::shownDate(wheel->date(), mode) + limit("earliest", wheel->minimumDate()) +
             limit("latest", wheel->maximumDate()) + disabledFlag(*wheel);
    }
    if (auto spinner = dynamic_cast<ActivityIndicatorView*>(&view)) {
      return "ActivityIndicator" + flag(spinner->isAnimating(), "animating");
    }
    if (auto pages = dynamic_cast<PageControl*>(&view)) {
      return "PageControl " + std::to_string(pages->currentPage() + 1) + " of " +
             std::to_string(pages->numberOfPages());
    }
    if (auto refresh = dynamic_cast<RefreshControl*>(&view)) {
      if (!refresh->isRefreshing()) return std::nullopt;
      return "RefreshControl (refreshing)";
    }
    if (const auto& value = view.accessibilityValue()) {
      const auto& name = view.accessibilityIdentifier();
      return (name.empty() ? std::string("View") : name) + " " + quoted(*value);
    }
    return std::nullopt;
  }

  // A control that shows no text, by the name a person taps it by: its accessibility identifier,
  // in brackets; none when it has none.
  static std::optional<std::string> untitled(const Control& control) {
    if (control.accessibilityIdentifier().empty()) return std::nullopt;
    return "[" + control.accessibilityIdentifier() + "]";
  }

  // What a button named by its identifier shows: ` (picture NAME)` or ` (no picture)`.
  static std::string pictureFlag(const Button& button) {
    const auto image = button.currentImage();
    return image ? picture(*image) : " (no picture)";
  }

  // A button without a title or a name, by its image's name, in brackets.
  static std::string buttonImageName(const Button& button) {
    const auto image = button.currentImage();
    return "[" + (image && image->name() ? *image->name() : std::string()) + "]";
  }

  // The controls at a field's edges (a password's eye, a search field's microphone), each by the
  // name a person taps it by.
  void writeSideViews(const TextField& field, int depth) {
    for (const auto& side : {field.leftView(), field.rightView()}) writeSideView(side, depth);
  }

  void writeSideView(const std::shared_ptr<View>& view, int depth) {
    if (!view || !VisibleHierarchy::isShown(*view)) return;
    if (!dynamic_cast<Control*>(view.get()) && !view->accessibilityIdentifier().empty() && takesTaps(*view)) {
      line(depth, "View [" + view->accessibilityIdentifier() + "]");
      ++depth;
    } else if (auto leaf = describe(*view)) {
      return line(depth, *leaf);
    }
    for (const auto& subview : view->subviews()) writeSideView(subview, depth);
  }

  static bool takesTaps(const View& view) {
    const auto& recognizers = view.gestureRecognizers();
    return std::any_of(recognizers.begin(), recognizers.end(), [](const auto& recognizer) {
      return std::dynamic_pointer_cast<TapGestureRecognizer>(recognizer) != nullptr;
    });
  }

  // An item that shows nothing, or only in a colour no one sees, is not on the bar for a person.
  static bool isShown(const BarButtonItem& item) {
    if (item.tintColor() && item.tintColor()->components().alpha < VisibleHierarchy::kVisibleAlpha) return false;
    return item.customView() || item.systemItem() || item.image() || item.displayTitle().value_or("") != "";
  }

  void writeBarItem(const BarButtonItem& item, int depth) {
    if (item.customView()) return node(item.customView(), depth);
    if (item.isSpace() || !isShown(item)) return;
    auto title = item.displayTitle();
    std::string shown = title
                            ? quoted(*title)
                            : "[" + (item.image() && item.image()->name() ? *item.image()->name() : "") + "]";
    line(depth, "BarButton " + shown + flag(!item.isEnabled(), "disabled"));
  }

  void writeNavigationBar(NavigationBar& bar, int depth) {
    auto top = bar.topItem();
    line(depth, "NavigationBar" + (top && top->title() ? " " + quoted(*top->title()) : std::string()));
    if (top && top->titleView()) node(top->titleView(), depth + 1);
    if (auto back = bar.backButtonTitle()) line(depth + 1, "BackButton " + quoted(*back));
    if (!top) return;
    for (const auto& item : top->leftBarButtonItems()) writeBarItem(*item, depth + 1);
    for (const auto& item : top->rightBarButtonItems()) writeBarItem(*item, depth + 1);
  }

  void writeToolbar(Toolbar& toolbar, int depth) {
    line(depth, "Toolbar");
    for (const auto& item : toolbar.items()) writeBarItem(*item, depth + 1);
  }

  void writePicker(PickerView& picker, int depth) {
    line(depth, "Picker");
    for (int row = 0; row < picker.numberOfRows(0); ++row) {
      line(depth + 1, "PickerRow " + std::to_string(row) + " " + quoted(picker.title(row, 0).value_or("")) +
                          flag(picker.selectedRow(0) == row, "selected"));
    }
  }

  // Each segment by the place `segment` takes.
  void writeSegments(const SegmentedControl& control, int depth) {
    const auto name = untitled(control);
    line(depth, "SegmentedControl" + (name ? " " + *name : std::string()) + disabledFlag(control));
    for (int segment = 0; segment < control.numberOfSegments(); ++segment) {
      line(depth + 1, "Segment " + std::to_string(segment) + " " + quoted(control.titleForSegment(segment)) +
                          flag(control.selectedSegmentIndex() == segment, "selected"));
    }
  }

  void writeTabBar(TabBar& tabBar, int depth) {
    line(depth, "TabBar");
    for (const auto& item : tabBar.items()) {
      std::string badge = item->badgeValue() ? " badge " + quoted(*item->badgeValue()) : "";
      line(depth + 1, "Tab " + quoted(item->title().value_or("")) + badge +
                          flag(item == tabBar.selectedItem(), "selected"));
    }
  }

  void writeTable(TableView& table, int depth) {
    line(depth, "Table");
    node(table.refreshControl(), depth + 1);
    // Like the rows, the headers and footers show while they are in the table's sight; one without
    // a size of its own shows with the table.
    const auto inSight = [&table](const std::shared_ptr<View>& view) {
      const bool outOfSight = view && !view->frame().isEmpty() && !view->frame().intersects(table.bounds());
      return outOfSight ? nullptr : view;
    };
    node(inSight(table.tableHeaderView()), depth + 1);
    const auto visible = table.indexPathsForVisibleRows();
    const auto selected = table.indexPathsForSelectedRows();
    for (int section = 0; section < table.numberOfSections(); ++section) {
      writeSupplementary(inSight(table.headerView(section)), "Header", depth + 1);
      for (const auto& indexPath : visible) {
        if (indexPath.section != section) continue;
        auto cell = table.cellForRow(indexPath);
        const bool isSelected = std::find(selected.begin(), selected.end(), indexPath) != selected.end();
        line(depth + 1,
             "Row " + place(indexPath) + accessoryFlag(cell->accessoryType()) + flag(isSelected, "selected"));
        children(*cell, depth + 2);
      }
      writeSupplementary(inSight(table.footerView(section)), "Footer", depth + 1);
    }
    node(inSight(table.tableFooterView()), depth + 1);
    // What else the screen put into the table, such as a note that it is empty.
    std::vector<std::shared_ptr<View>> written = {table.refreshControl(), table.tableHeaderView(),
                                                  table.tableFooterView()};
    for (int section = 0; section < table.numberOfSections(); ++section) {
      written.push_back(table.headerView(section));
      written.push_back(table.footerView(section));
    }
    auto subviews = table.subviews();
    for (const auto& subview : subviews) {
      const bool isCell = std::dynamic_pointer_cast<Cell>(subview) != nullptr;
      if (!isCell && std::find(written.begin(), written.end(), subview) == written.end()) {
        node(subview, depth + 1);
      }
    }
  }

  void writeSupplementary(const std::shared_ptr<View>& view, const char* kind, int depth) {
    if (!view || !VisibleHierarchy::isShown(*view)) return;
    // A header or footer the table gives no height is not seen, whatever it holds.
    if (view->frame().height() <= 0 && view->frame().width() > 0) return;
    if (auto label = std::dynamic_pointer_cast<Label>(view)) {
      return line(depth, std::string(kind) + " " + quoted(label->text().value_or("")));
    }
    if (auto titled = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view);
        titled && titled->hasTextLabel()) {
      return line(depth, std::string(kind) + " " + quoted(titled->textLabel()->text().value_or("")));
    }
    line(depth, kind);
    children(*view, depth + 1);
  }

  void writeCollection(CollectionView& collection, int depth) {
    line(depth, "Collection");
    const auto selected = collection.indexPathsForSelectedItems();
    for (const auto& indexPath : collection.indexPathsForVisibleItems()) {
      const bool isSelected = std::find(selected.begin(), selected.end(), indexPath) != selected.end();
      line(depth + 1, "Item " + place(indexPath) + flag(isSelected, "selected"));
      children(*collection.cellForItem(indexPath), depth + 2);
    }
  }

  void writeAlert(AlertController& alert, int depth) {
    const char* kind = alert.preferredStyle() == AlertControllerStyle::alert ? "Alert" : "ActionSheet";
    line(depth, kind + (alert.title() ? " " + quoted(*alert.title()) : std::string()));
    if (alert.message()) line(depth + 1, "Message " + quoted(*alert.message()));
    // A screen of the alert's own shows above the fields and the actions, as on the device.
    if (const auto& content = alert.contentViewController()) node(content->viewIfLoaded(), depth + 1);
    for (const auto& field : alert.textFields()) node(field, depth + 1);
    for (const auto& action : alert.actions()) {
      line(depth + 1, "Action " + quoted(action->title().value_or("")) +
                          actionFlags(*action, action == alert.preferredAction()));
    }
  }

  // A file shows by its name, so that the printout does not depend on where the file lies.
  void writeShareSheet(const ActivityViewController& sheet, int depth) {
    line(depth, "ShareSheet" + (sheet.subject() ? " " + quoted(*sheet.subject()) : std::string()));
    for (const auto& text : sheet.activityItems()) line(depth + 1, "Text " + quoted(text));
    for (const auto& url : sheet.urlItems()) {
      if (url.scheme() != "file") {
        line(depth + 1, "URL " + quoted(url.absoluteString()));
        continue;
      }
      const auto path = url.path();
      line(depth + 1, "File " + quoted(path.substr(path.find_last_of('/') + 1)));
    }
    for (const auto& data : sheet.dataItems())
      line(depth + 1, "Data " + std::to_string(data.size()) + " bytes");
  }

  static std::string place(const IndexPath& indexPath) {
    return std::to_string(indexPath.section) + "." + std::to_string(indexPath.row);
  }

  // How many shown buttons show each title.
  const std::map<std::string, int> titleCounts_;
  std::string text_;
};

}  // namespace

std::string ScreenRenderer::render(Window& window) {
  window.layoutIfNeeded();
  Writer writer(titleCounts(window));
  for (const auto& layer : VisibleHierarchy::layers(window)) writer.layer(layer);
  return writer.text();
}

std::string ScreenRenderer::renderKeyWindow() {
  auto window = Application::shared().keyWindow();
  return window ? render(*window) : std::string();
}

}  // namespace platform::ui
