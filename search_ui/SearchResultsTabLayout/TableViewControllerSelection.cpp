/*
 * Handles a tap on a result row: it finds the stored row behind the drawn cell and opens it the
 * way its service calls for. didSelectRow gathers what is known of the tap in a Tapped value and
 * passes it to openResult, which picks the action by the service key. An action either returns a
 * screen, which presentCalloutVC then shows, or does its work itself, such as opening another app,
 * a web page or a message, and returns null. The one mixed case is a blastr subscriber, whose card
 * is made later and shown through the Present callback.
 */
#include <functional>
#include <nlohmann/json.hpp>

#include "platform/foundation/TextMatching.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SplitViewController.h"
#include "search_client/Model/Search/MetaData/HelpaResultsMetaData.h"
#include "search_client/Model/Search/MetaData/LorraResultsMetaData.h"
#include "search_client/Model/Search/MetaData/QuilloResultsMetaData.h"
#include "search_client/Model/Search/MetaData/TriboResultsMetaData.h"
#include "search_client/Model/Search/Results/LorraResult.h"
#include "search_client/Model/Search/Results/VaultoResult.h"
#include "search_ui/Callouts/BlastrCalloutViewController.h"
#include "search_ui/Callouts/BlastrDetailViewController.h"
#include "search_ui/Callouts/BlastrListViewCallout.h"
#include "search_ui/Callouts/CalloutURLProtocol.h"
#include "search_ui/Callouts/ContactCalloutViewController.h"
#include "search_ui/Callouts/HelpPagesCalloutVC.h"
#include "search_ui/Callouts/HelpaCalloutViewController.h"
#include "search_ui/Callouts/KSDocumentWebViewController.h"
#include "search_ui/Callouts/LorraCalloutViewController.h"
#include "search_ui/Callouts/QuilloCalloutViewController.h"
#include "search_ui/Callouts/SalixCalloutViewController.h"
#include "search_ui/Callouts/StaffaCalloutViewController.h"
#include "search_ui/Callouts/TriboCalloutViewController.h"
#include "search_ui/Callouts/WebViewCalloutViewController.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/Models/ViewModel/BillrResultViewModal.h"
#include "search_ui/Models/ViewModel/BlastrResultViewModal.h"
#include "search_ui/Models/ViewModel/BuildrResultViewModal.h"
#include "search_ui/Models/ViewModel/ChartrResultViewModal.h"
#include "search_ui/Models/ViewModel/ContactResultViewModel.h"
#include "search_ui/Models/ViewModel/DocResultViewModel.h"
#include "search_ui/Models/ViewModel/HelpPagesResultViewModel.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/Models/ViewModel/JabbroResultViewModel.h"
#include "search_ui/Models/ViewModel/LedgrResultViewModal.h"
#include "search_ui/Models/ViewModel/LorraResultViewModel.h"
#include "search_ui/Models/ViewModel/QuilloResultViewModel.h"
#include "search_ui/Models/ViewModel/RereverovResultViewModal.h"
#include "search_ui/Models/ViewModel/SalixResultViewModel.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/Models/ViewModel/StaffaResultViewModel.h"
#include "search_ui/Models/ViewModel/TriboResultViewModel.h"
#include "search_ui/Models/ViewModel/VaultoResultViewModal.h"
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"
#include "search_ui/SearchResults/MultiPortalResultViewModel.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/SnackbarUtils.h"
#include "search_ui/Utils/URLExtensions.h"
#include "search_ui/Views/SearchResultsTableCells/SearchResultCell.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
namespace client = searchclient;
using State = SearchResultsViewModel;
using Preview = client::RereverovPreviewType;

// Shown in place of a callout for lorra results whose wiki type is 1.
constexpr const char* kLorraFilePreview = "Result preview is not supported.";
constexpr const char* kNoHelpPagePreview = "Preview is not available";
constexpr const char* kNoRereverovPreview = "Preview is not supported for this result item";
// Used only to ask whether the app can be opened; the URL that is then opened comes from the
// record.
constexpr const char* kBuildrAppProbe = "kelobuildr://app";
// Stands in for the first letter of a subscriber's title when the title is empty.
constexpr const char* kNoTitleLetter = "N";
// Card labels that are no person-card field: shown as they are.
constexpr const char* kTelePhoneLabel = "TelePhone No";
constexpr const char* kAddressLabel = "Address";
constexpr const char* kJobDescriptionLabel = "Job description";
// The value getEmpKUID gives for an employee without an id; it must not reach the card as text.
constexpr std::int64_t kNoKUID = -1;

// A tapped result row: where, what and under which service.
struct Tapped {
  // The row's real position in the table, kept so that a callout can refer back to its cell.
  ui::IndexPath at;
  // The callout request's position: section 0 on the All tab.
  ui::IndexPath calloutAt;
  // The service key as taken from the drawn cell; openResult compares it exactly.
  std::string service;
  // Shared ownership keeps the row alive for the callout even if a new search replaces the stored
  // results.
  std::shared_ptr<ResultViewModel> row;
  std::shared_ptr<client::SearchResultsMetaData> metaData;
  // The results list the row belongs to.
  std::weak_ptr<TableViewController> table;
};

// Person-card rows: a value becomes a row only when it has text.
class CardRows {
 public:
  // Most getters return text that may be empty; dropping it here saves a check at each call. Rows
  // appear in the order they are added.
  void add(const std::string& label, const std::optional<std::string>& value) {
    if (value && !value->empty()) always(label, *value);
  }
  void add(CallOutFields field, const std::optional<std::string>& value) { add(field.description(), value); }
  // Adds the row even when the value is empty, and does not look for an earlier row with the same
  // label.
  void always(const std::string& label, const std::string& value) { rows_.keyValuepair.push_back({label, value}); }
  void always(CallOutFields field, const std::string& value) { always(field.description(), value); }
  const CallOutResult& result() const { return rows_; }

 private:
  // Filled only through the methods above and handed out as a const reference; personCard passes
  // it on to the card.
  CallOutResult rows_;
};

// Builds a person card from its storyboard scene and ties it to the tapped row. The table is
// handed over as a weak pointer, so an open card does not keep the results list alive.
template <typename Card>
std::shared_ptr<Card> personCard(const Tapped& tapped, const CardRows& rows) {
  auto card = Card::vcInstanceFromStoryboard();
  if (!card) return nullptr;
  card->setCallOutResult(rows.result());
  card->serviceName = tapped.service;
  card->searchResult = tapped.row;
  card->searchResultTableView = tapped.table;
  card->resultCellIndexPath = tapped.at;
  return card;
}

// Builds a callout that loads its content from the server. Screen is the callout class and
// MetaData the class of search metadata that it expects.
template <typename Screen, typename MetaData>
std::shared_ptr<Screen> webCallout(const Tapped& tapped) {
  auto screen = Screen::vcInstanceFromStoryboard();
  // Without its scene there is no screen, and nothing to ask the server for.
  if (!screen) return nullptr;
  // The request uses calloutAt, while resultCellIndexPath below keeps the real table position; on
  // the All tab the two differ.
  screen->calloutVCData = CalloutVCData::make(tapped.calloutAt, tapped.metaData, tapped.service, tapped.row);
  screen->searchResult = tapped.row;
  // The cast serves only as a type check: metadata of another service's class becomes null here,
  // while the request data above receives it unchecked.
  screen->resultMetaData = std::dynamic_pointer_cast<MetaData>(tapped.metaData) ? tapped.metaData : nullptr;
  screen->searchResultTableView = tapped.table;
  screen->resultCellIndexPath = tapped.at;
  return screen;
}

std::shared_ptr<ui::ViewController> staffaCard(const Tapped& tapped, const StaffaResultViewModel& staffa) {
  CardRows rows;
  rows.add(CallOutFields::employeeId, staffa.getEmpID());
  rows.add(CallOutFields::mobileNumber, staffa.getMobileNum());
  rows.add(CallOutFields::emailId, staffa.getEmailAddress());
  rows.add(CallOutFields::seatLocation, staffa.getSeatLocation());
  rows.add(CallOutFields::extensionNumber, staffa.getExtensionNum());
  rows.add(CallOutFields::name, staffa.getFullName());
  // The id is a number, so the empty-text test in add would not catch a missing one, and the card
  // would show "-1".
  if (staffa.getEmpKUID() != kNoKUID) rows.add(CallOutFields::kuid, std::to_string(staffa.getEmpKUID()));
  rows.add(CallOutFields::photoURL, staffa.getPhotoURL());
  rows.add(CallOutFields::departmentName, staffa.getDepartmentName());
  rows.add(CallOutFields::designation, staffa.getDesignation());
  rows.add(CallOutFields::departmentEmail, staffa.getTeamEmailAddress());
  rows.add(CallOutFields::reportingTo, staffa.getReportingToName());
  auto card = personCard<StaffaCalloutViewController>(tapped, rows);
  // Left unset when there is no manager id, so the card's own default stays in place.
  if (!staffa.getReportingToPKID().empty()) card->peoplePKID = staffa.getReportingToPKID();
  return card;
}

// Needs no server request: all four rows come from the search result itself and are skipped when
// empty.
std::shared_ptr<ui::ViewController> contactCard(const Tapped& tapped, const ContactResultViewModel& contact) {
  CardRows rows;
  rows.add(CallOutFields::photoURL, contact.getContactPhotoURL());
  rows.add(CallOutFields::emailId, contact.getContactEmailAddress());
  rows.add(CallOutFields::name, contact.getFullName());
  rows.add(CallOutFields::mobileNumber, contact.getContactPhoneNumber());
  return personCard<ContactCalloutViewController>(tapped, rows);
}

std::shared_ptr<ui::ViewController> helpaAction(const Tapped& tapped, const HelpaResultViewModel& helpa) {
  const auto module = helpa.getModuleID();
  // Modules 1 and 2 open as web callouts and 3 and 4 as person cards with rows. Any other module
  // gets a person card without rows.
  if (module == 1 || module == 2) return webCallout<HelpaCalloutViewController, client::HelpaResultsMetaData>(tapped);
  CardRows rows;
  if (module == 3 || module == 4) {
    // The name row is added even when the title is empty, unlike the email row below it.
    rows.always(CallOutFields::name, helpa.getHelpaTitle());
    rows.add(CallOutFields::emailId, helpa.getSubtitleOne());
    // Takes the first number that has text and stops, so the card has at most one mobile row. With
    // an empty second subtitle, phone 100 and mobile 200, the row shows 100.
    for (const auto& mobile : {helpa.getSubtitleTwo(), helpa.getPhoneNum(), helpa.getMobileNum()}) {
      if (mobile.empty()) continue;
      rows.always(CallOutFields::mobileNumber, mobile);
      break;
    }
  }
  auto card = personCard<ContactCalloutViewController>(tapped, rows);
  // Passes the typed result on as well, since the card's searchResult holds it only as the general
  // row type.
  card->helpaResult = std::dynamic_pointer_cast<HelpaResultViewModel>(tapped.row);
  return card;
}

// One record class serves two kinds of card: a person's, which returns early, and a department's,
// which has support contacts, channels and a description.
std::shared_ptr<ui::ViewController> rereverovCard(const Tapped& tapped, const RereverovResultViewModal& record,
                                                  bool department) {
  CardRows rows;
  if (!department) {
    rows.add(CallOutFields::emailId, record.getEmailID());
    rows.add(kTelePhoneLabel, record.getTelePhoneNumber());
    rows.add(CallOutFields::name, record.getContactName());
    rows.add(CallOutFields::mobileNumber, record.getMobileNumber());
    rows.add(CallOutFields::departmentName, record.getDepartmentName());
    rows.add(CallOutFields::extensionNumber, record.getExtension());
    rows.add(kAddressLabel, record.getLocation());
    return personCard<ContactCalloutViewController>(tapped, rows);
  }
  rows.add(CallOutFields::name, record.getTitle());
  rows.add(CallOutFields::departmentName, record.getDeptEmail());
  rows.add(CallOutFields::emailId, record.getDeptEmail());
  rows.add(CallOutFields::supportEmail, record.getSupportMail());
  rows.add(CallOutFields::supportExtension, record.getExtension());
  rows.add(CallOutFields::jabbroChannel, record.getJabbroGroup());
  rows.add(CallOutFields::triboGroup, record.getTriboGroup());
  rows.add(kTelePhoneLabel, record.getTelePhoneNumber());
  rows.add(CallOutFields::mobileNumber, record.getMobileNumber());
  const auto summary = record.getSummary();
  // A summary made of blanks alone gets no row. Trimming is only for this test; the row shows the
  // summary as it was stored.
  if (!platform::TextMatching::trimming(summary, platform::WhitespaceSet::whitespaces).empty()) {
    rows.always(CallOutFields::descriptionText, summary);
  }
  rows.add(kJobDescriptionLabel, record.getJobDescription());
  auto card = personCard<ContactCalloutViewController>(tapped, rows);
  // A department has no photo row, so a fixed image is named for its card.
  card->profileImageName = SearchKitConstants::ImageNameConstants::StaffaDepartmentImage;
  return card;
}

using Present = std::function<void(std::shared_ptr<ui::ViewController>)>;

std::shared_ptr<ui::ViewController> helpArticle(const Tapped& tapped,
                                                const std::shared_ptr<HelpPagesResultViewModel>& page) {
  auto screen = HelpPagesCalloutVC::vcInstanceFromStoryboard();
  if (!screen) return nullptr;
  screen->helpPageResultItem = page;
  // Only a page with an article id has content to ask the server for. The other cases below are
  // dealt with on the spot, and the prepared screen is dropped.
  if (const auto article = page->getArticleID(); article && !article->empty()) {
    screen->calloutVCData =
        CalloutVCData::make(tapped.calloutAt, tapped.metaData, tapped.service, tapped.row);
    return screen;
  }
  if (page->isCalloutSupportedPage()) {
    // An address that does not form a valid URL opens nothing and shows no message.
    if (const auto url = platform::URL::make(page->getCalloutURL())) openInSafariExtension(*url);
  } else {
    SnackbarUtils::showMessageWithDismiss(kNoHelpPagePreview);
  }
  return nullptr;
}

// Campaigns and lists return their screen at once. A subscriber returns null, because its card
// reaches the table through present instead; an unknown module opens nothing.
std::shared_ptr<ui::ViewController> blastrAction(const Tapped& tapped, const std::shared_ptr<BlastrResultViewModal>& blastr,
                                                 const Present& present) {
  switch (blastr->moduleType()) {
    case BlastrModuleType::campaign: {
      auto screen = std::make_shared<BlastrDetailViewController>();
      screen->resultCellIndexPath = tapped.at;
      screen->searchResultTableView = tapped.table;
      screen->blastrResultViewModal = blastr;
      return screen;
    }
    case BlastrModuleType::subscriber:
      // The card is made one turn later and shown one turn after that.
      performUIUpdatesOnMain([blastr, present] {
        // The hand-off comes first: the card takes its subscriber when it is made.
        BlastrCalloutViewController::blastrResultViewModal = blastr;
        auto card = BlastrCalloutViewController::vcInstanceFromStoryboard();
        // Without the scene nothing is presented, and the tap ends without a callout.
        if (!card) return;
        const auto title = blastr->getTitle();
        // The first letter of the title names the image: "Spring" gives "S", and an empty title
        // gives "N".
        card->letterImageName = title.empty() ? kNoTitleLetter : std::string(platform::TextMatching::firstCharacter(title));
        present(card);
      });
      return nullptr;
    case BlastrModuleType::list: {
      auto screen = std::make_shared<BlastrListViewCallout>();
      screen->blastrResultViewModal = blastr;
      return screen;
    }
    case BlastrModuleType::unknown:
      break;
  }
  return nullptr;
}

// Document previews are pushed on the table's navigation, never shown beside the results.
void pushDocumentPreview(ui::ViewController& table, const std::optional<platform::URL>& url) {
  auto preview = std::make_shared<KSDocumentWebViewController>();
  // Without a URL the preview is still pushed, with its previewURL left unset.
  if (url) preview->previewURL = url->absoluteString();
  if (const auto navigation = table.navigationController()) navigation->pushViewController(preview, true);
}

// Only contacts and departments return a card to be shown. The other types open something
// themselves and return null, so that didSelectRow presents nothing more.
std::shared_ptr<ui::ViewController> rereverovAction(const Tapped& tapped, const RereverovResultViewModal& record,
                                                    ui::ViewController& table) {
  const auto url = record.getCalloutURL();
  switch (record.getPreViewType()) {
    case Preview::contact:
      return rereverovCard(tapped, record, false);
    case Preview::department:
      return rereverovCard(tapped, record, true);
    case Preview::intranetTool:
      if (url) openInSafariExtension(*url);
      break;
    case Preview::buildrApp: {
      if (!url) break;
      auto& application = ui::Application::shared();
      const auto probe = platform::URL::make(kBuildrAppProbe);
      // The app gets the record's URL only if the system can open the app's scheme; otherwise the
      // same URL goes to the browser view.
      if (probe && application.canOpenURL(*probe)) {
        application.open(*url, nlohmann::json::object());
      } else {
        openInSafariExtension(*url);
      }
      break;
    }
    case Preview::unsupported:
      // A type without a preview of its own still opens as a document when it has a URL; the
      // message is only for records with none.
      if (!url) {
        SnackbarUtils::showMessageWithDismiss(kNoRereverovPreview);
        break;
      }
      pushDocumentPreview(table, url);
      break;
    // These four types share the document preview and, unlike the unsupported type, push it even
    // when the record has no URL.
    case Preview::storedFile1:
    case Preview::wikiPage:
    case Preview::storedFile4:
    case Preview::storedFile6:
      pushDocumentPreview(table, url);
      break;
  }
  return nullptr;
}

// The service's action for the row; a callout to show is handed back.
std::shared_ptr<ui::ViewController> openResult(const Tapped& tapped, ui::ViewController& table, const Present& present) {
  const auto& service = tapped.service;
  const auto& row = tapped.row;
  // Each action takes the row only as the service's own class; any other row opens nothing.
  const auto as = [&row]<typename Model>() { return std::dynamic_pointer_cast<Model>(row); };
  if (service == "jabbro") {
    if (const auto chat = as.operator()<JabbroResultViewModel>()) {
      KeloAppsDeepLinkUtil::openInChatApp(chat->getEntityID(), chat->getMsgTimeStamp());
    }
  } else if (service == "tribo") {
    if (as.operator()<TriboResultViewModel>()) {
      // Done before the callout is made, so that clearing cannot affect what the new screen loads.
      CalloutURLProtocol::clearURLs();
      return webCallout<TriboCalloutViewController, client::TriboResultsMetaData>(tapped);
    }
  } else if (service == "documents") {
    if (const auto document = as.operator()<DocResultViewModel>()) {
      KeloAppsDeepLinkUtil::openInScriboApp(document->getEntityID());
    }
  } else if (service == "quillos") {
    if (as.operator()<QuilloResultViewModel>()) {
      CalloutURLProtocol::clearURLs();
      return webCallout<QuilloCalloutViewController, client::QuilloResultsMetaData>(tapped);
    }
  } else if (service == "helpa") {
    if (const auto helpa = as.operator()<HelpaResultViewModel>()) return helpaAction(tapped, *helpa);
  } else if (service == "salix") {
    if (auto record = as.operator()<SalixResultViewModel>()) {
      auto screen = SalixCalloutViewController::vcInstanceFromStoryboard();
      if (!screen) return nullptr;
      // Moving gives up only this local pointer; tapped.row still owns the same record.
      screen->salixResult = std::move(record);
      screen->searchResultTableView = tapped.table;
      screen->resultCellIndexPath = tapped.at;
      return screen;
    }
  } else if (service == "staffa") {
    if (const auto staffa = as.operator()<StaffaResultViewModel>()) return staffaCard(tapped, *staffa);
  } else if (service == "personalContacts") {
    if (const auto contact = as.operator()<ContactResultViewModel>()) return contactCard(tapped, *contact);
  } else if (service == "lorra") {
    if (const auto page = as.operator()<LorraResultViewModel>()) {
      // Wiki type 1 has no callout and only shows the message; every other type opens the web
      // callout.
      if (page->lorraResult->getWikiType() != 1) {
        return webCallout<LorraCalloutViewController, client::LorraResultsMetaData>(tapped);
      }
      SnackbarUtils::showMessageWithDismiss(kLorraFilePreview);
    }
  } else if (service == "website") {
    if (const auto page = as.operator()<HelpPagesResultViewModel>()) return helpArticle(tapped, page);
  } else if (service == "buildr") {
    if (const auto app = as.operator()<BuildrResultViewModal>()) {
      KeloAppsDeepLinkUtil::openInBuildrApp(app->getAutherName(), app->getAppLink());
    }
  } else if (service == "chartr") {
    if (const auto view = as.operator()<ChartrResultViewModal>()) KeloAppsDeepLinkUtil::openInChartrApp(view->getViewID());
  } else if (service == "vaulto") {
    if (const auto file = as.operator()<VaultoResultViewModal>()) {
      const auto id = file->vaultoResult->getDocID();
      // The id goes in the first argument for a folder and in the second for a file, and the other
      // one stays empty. This position is all that tells the two apart.
      if (file->vaultoResult->IsFolder()) {
        KeloAppsDeepLinkUtil::openVaultoApp(id, std::nullopt);
      } else {
        KeloAppsDeepLinkUtil::openVaultoApp(std::nullopt, id);
      }
    }
  } else if (service == "blastr") {
    if (const auto blastr = as.operator()<BlastrResultViewModal>()) return blastrAction(tapped, blastr, present);
  } else if (service == "rereverov") {
    if (const auto record = as.operator()<RereverovResultViewModal>()) return rereverovAction(tapped, *record, table);
  } else if (service == "ledgr") {
    if (const auto record = as.operator()<LedgrResultViewModal>()) {
      KeloAppsDeepLinkUtil::openInLedgrApp(record->getOrgID(), record->getModuleType(), record->getModuleID());
    }
  } else if (service == "billr") {
    if (const auto record = as.operator()<BillrResultViewModal>()) {
      KeloAppsDeepLinkUtil::openInBillrApp(record->getOrgID(), record->getModuleType(), record->getModuleID());
    }
  }
  // Reached for an unknown service key, a row of an unexpected class, and actions that have
  // already opened something themselves.
  return nullptr;
}

}  // namespace

void TableViewController::didSelectRow(ui::TableView& /*tableView*/, const IndexPath& indexPath) {
  const auto table = tableView();
  // Clears the highlight at once, before it is known whether the row will open anything.
  table->deselectRow(indexPath, false);
  std::string service;
  // The service is read from the cell on screen, not worked out from the section, so it matches
  // what the user saw. With no result cell at that position it stays empty, and nothing opens.
  if (const auto cell = std::dynamic_pointer_cast<SearchResultCell>(table->cellForRow(indexPath))) {
    if (cell->serviceName) {
      service = *cell->serviceName;
    } else if (cell->searchResultDataModal) {
      service = cell->searchResultDataModal->serviceName;
    }
  }
  const bool allTab = isAllTab();
  const auto portal = MultiPortalUtil::getSelectedPortalFor(service, indexPath.section, allTab);
  // Only a row that is still stored where it was drawn opens: the table reloads a turn after the
  // state changes, so a tap can meet a state that no longer fits. Any other tap only deselects.
  const auto section = service.empty() ? nullptr : storedSection(service, portal);
  // The bounds are checked against the results as they are now: if the list has shrunk from 10
  // rows to 4, a tap on row 6 opens nothing.
  if (section && indexPath.row >= 0 && indexPath.row < static_cast<int>(section->searchResults().size())) {
    Tapped tapped{indexPath,
                  allTab ? IndexPath{0, indexPath.row} : indexPath,
                  service,
                  section->searchResults()[static_cast<std::size_t>(indexPath.row)],
                  section->searchResultsMetaData(),
                  weakSelf()};
    // Holds the table weakly, because a subscriber's card calls this later, when the results list
    // may be gone.
    const auto present = [weak = weakSelf()](std::shared_ptr<ui::ViewController> callout) {
      if (const auto self = weak.lock()) self->presentCalloutVC(callout);
    };
    // A null result means that the action has finished on its own or that its callout will come
    // through present.
    if (auto callout = openResult(tapped, *this, present)) presentCalloutVC(callout);
  }
  // On devices other than a pad, a row that is still selected after the action is deselected with
  // animation.
  if (ui::Application::shared().traitCollection().userInterfaceIdiom != ui::UserInterfaceIdiom::pad) {
    if (const auto selected = table->indexPathForSelectedRow()) table->deselectRow(*selected, true);
  }
}

// Shows a callout on a later main-queue turn. The block owns the callout but holds the table
// weakly, so a results list closed in the meantime shows nothing.
void TableViewController::presentCalloutVC(const std::shared_ptr<ui::ViewController>& calloutVC) {
  performUIUpdatesOnMain([weak = weakSelf(), calloutVC] {
    const auto table = weak.lock();
    if (!table) return;
    if (const auto split = table->splitViewController()) {
      const auto& screens = split->viewControllers();
      const auto navigation = screens.empty() ? nullptr : std::dynamic_pointer_cast<ui::NavigationController>(screens[0]);
      // In a split view the callout appears only while the search results are on top of the first
      // column. If the user has moved on to another screen there, it is dropped.
      if (navigation && std::dynamic_pointer_cast<SearchResultsViewController>(navigation->topViewController())) {
        // Each callout gets a new navigation controller, so it replaces the detail side rather
        // than piling up on earlier callouts.
        auto detail = std::make_shared<ui::NavigationController>();
        detail->setViewControllers({calloutVC}, false);
        split->showDetailViewController(detail);
      }
      // Returns even when nothing was shown: inside a split view the callout is never pushed over
      // the results list.
      return;
    }
    // Without a split view the callout goes onto the table's own navigation, so going back leads
    // to the results.
    if (const auto navigation = table->navigationController()) navigation->pushViewController(calloutVC, true);
  });
}

}  // namespace searchkit
