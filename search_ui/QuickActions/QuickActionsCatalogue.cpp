/*
 * Works out which quick actions a search result row offers, and gives each action its title and
 * icon. getQuickActionsForService looks the row up in the stored sections of its service and
 * portal, puts it in a new model and runs the rule registered for the service. The rule casts the
 * row to the class it expects, then appends actions and writes the property values those actions
 * need into the same model. A missing section, row or rule yields a model without actions instead
 * of an error. getActionName and getImage later work from an action and the model's service name
 * alone. The stored sections are static state shared with the results screens and are only read
 * here.
 */
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "platform/foundation/URL.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/Search/Results/RereverovPreviewType.h"
#include "search_ui/Config/SearchKitURLConfig.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/KeloSearchKit.h"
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
#include "search_ui/Models/ViewModel/QuilloResultViewModel.h"
#include "search_ui/Models/ViewModel/RereverovResultViewModal.h"
#include "search_ui/Models/ViewModel/SalixResultViewModel.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/Models/ViewModel/StaffaResultViewModel.h"
#include "search_ui/Models/ViewModel/TriboResultViewModel.h"
#include "search_ui/Models/ViewModel/VaultoResultViewModal.h"
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"
#include "search_ui/QuickActions/QuickActionsUtil.h"
#include "search_ui/SearchResults/MultiPortalResultViewModel.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/SearchResults/ServiceIconUtils.h"
#include "search_ui/SearchResultsTabLayout/TableViewController.h"
#include "search_ui/Utils/ImageExtensions.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/Utils/StringExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using Services = searchclient::KSClientServiceNameConstants;
using Preview = searchclient::RereverovPreviewType;

// Stands in for the chat partner's name when a post's author name is empty.
constexpr const char* kNamelessAuthor = "Name";
constexpr const char* kFileStorageScheme = "https://";
constexpr const char* kFolderPath = "/folder/";
constexpr const char* kFilePath = "/file/";
// Equals the default of QuickActionProperties::userKUID, so an id that was never filled in is
// treated as no person.
constexpr std::int64_t kNobody = -1;
// The share symbol is drawn into this box, then padded on every side.
constexpr ui::Size kShareSymbolBox{18, 28};
constexpr ui::Size kShareIconPadding{24, 10};
// Half of the padding in each direction, 12 of 24 and 5 of 10, which keeps the symbol centred when
// the padding is the total added. Change the two together.
constexpr ui::Point kShareSymbolOrigin{12, 5};

// What one service's rule reads: the model to fill and the signed-in user's id, absent when it is
// no number (then nobody counts as someone else to chat with).
struct Filling {
  // A reference, so a Filling must not outlive the model. It exists only while one rule runs.
  QuicActionDataModel& model;
  std::optional<std::int64_t> currentUser;

  QuickActionProperties& properties() { return model.properties; }
  // Appends without looking for duplicates. The order of the calls in a rule is the order of the
  // row's actions.
  void add(QuickActions action) { model.actions.push_back(action); }
  // Someone with an id who is not the signed-in user.
  bool isOtherPerson(std::int64_t kuid) const {
    // With user 7 signed in, 9 passes while 7 and -1 do not. With no signed-in id even 9 fails, so
    // no chat with a person is offered.
    return kuid != kNobody && currentUser && kuid != *currentUser;
  }
  template <class Row>
  const Row* row() const {
    // Gives null when the row is of another class, which is why the rules test the result before
    // adding anything. The pointer is borrowed from the model, which keeps the row alive.
    return dynamic_cast<const Row*>(model.searchCellResultModel.get());
  }
};

// Tests presence before reading the text, so callers may dereference the optional once this
// returns true.
bool nonEmpty(const std::optional<std::string>& text) { return text && !text->empty(); }

// Addresses the chat by person and leaves chatID empty, unlike fillJabbro, which sets chatID and
// leaves userKUID at -1.
void chatWith(Filling& filling, std::int64_t kuid, std::string displayName) {
  filling.add(QuickActions::chatWithJabbro);
  filling.properties().userKUID = kuid;
  filling.properties().userDisplayName = std::move(displayName);
}

// The model holds a single recipient. A second call in one rule would add the action twice and
// keep only the later address.
void mailTo(Filling& filling, const std::string& address) {
  filling.add(QuickActions::sendEmail);
  filling.properties().emailAddress = address;
}

// As with mailTo, there is one number per row, so rules with several candidate numbers must choose
// before calling.
void callTo(Filling& filling, const std::string& number) {
  filling.add(QuickActions::makeCall);
  filling.properties().phoneNumber = number;
}

// The three actions all read calloutURL, so they are added together with it. The address is not
// checked for being empty.
void shareCopyAndBrowse(Filling& filling, std::string address) {
  filling.properties().calloutURL = std::move(address);
  filling.add(QuickActions::shareURL);
  filling.add(QuickActions::copyURL);
  filling.add(QuickActions::openInSafari);
}

// The row already is a conversation, so the chat is added without the isOtherPerson test and is
// identified by chat id and last message time.
void fillJabbro(Filling& filling) {
  const auto* row = filling.row<JabbroResultViewModel>();
  if (!row) return;
  filling.add(QuickActions::chatWithJabbro);
  filling.properties().chatID = row->getEntityID();
  filling.properties().jabbroMsgTimeStamp = row->chatResult->getLastMsgTime();
}

// Chat, mail and call are decided independently. A contact who is the signed-in user loses the
// chat but keeps mail and call when those values are filled.
void fillRolla(Filling& filling) {
  const auto* row = filling.row<ContactResultViewModel>();
  if (!row) return;
  const auto& contact = *row->contactResult;
  if (filling.isOtherPerson(contact.getAccountID())) {
    chatWith(filling, contact.getAccountID(), contact.getFullName().value_or(""));
  }
  if (nonEmpty(contact.getEmail())) mailTo(filling, *contact.getEmail());
  if (nonEmpty(contact.getMobileNum())) callTo(filling, *contact.getMobileNum());
}

void fillStaffa(Filling& filling) {
  const auto* row = filling.row<StaffaResultViewModel>();
  if (!row) return;
  const auto& employee = *row->staffaResult;
  filling.add(QuickActions::openInNativeApp);
  const auto kuid = employee.getEmpKUID();
  // The id is optional and is tested before it is dereferenced. An employee of another
  // organisation gets no chat even when the id is known.
  if (employee.isSameOrg() && kuid && filling.isOtherPerson(*kuid))
    chatWith(filling, *kuid, row->getFullName());
  if (nonEmpty(employee.getEmail())) mailTo(filling, *employee.getEmail());
  if (nonEmpty(employee.getMobileNum())) callTo(filling, *employee.getMobileNum());
}

void fillQuillo(Filling& filling) {
  const auto* row = filling.row<QuilloResultViewModel>();
  if (!row) return;
  // A message id that is no number cannot be opened, replied to or forwarded.
  const auto messageID = KeloSearchKit::kuidNumber(row->getEntityID());
  if (!messageID) return;
  // The account, message and folder ids together identify the mail for all four actions below, so
  // they are filled as a set.
  auto& properties = filling.properties();
  properties.mailAccountID = row->quilloResult->getAccountID();
  properties.mailMessageID = *messageID;
  properties.mailFolderID = row->quilloResult->getFolderID();
  // The list order is the order in the model: open, forward, reply all, reply.
  for (const auto action : {QuickActions::openInNativeApp, QuickActions::forwardEmail,
                            QuickActions::replyAllEmail, QuickActions::replyEmail}) {
    filling.add(action);
  }
}

void fillTribo(Filling& filling) {
  const auto* row = filling.row<TriboResultViewModel>();
  if (!row) return;
  const auto& post = *row->triboResult;
  filling.add(QuickActions::openInNativeApp);
  filling.add(QuickActions::copyURL);
  // Serves the copy action added just above. The post's address is taken as it is, without a
  // check.
  filling.properties().calloutURL = post.getPostURL();
  if (filling.isOtherPerson(post.getAuthorKUID())) {
    chatWith(filling, post.getAuthorKUID(),
             post.getAuthorName().empty() ? kNamelessAuthor : post.getAuthorName());
  }
}

// Services whose rows only open in their app.
template <class Row>
void openOnly(Filling& filling) {
  // The cast serves only as a type test. No property is filled, so whatever opens the record has
  // to take its data from the model's row.
  if (filling.row<Row>()) filling.add(QuickActions::openInNativeApp);
}

void fillSalix(Filling& filling) {
  const auto* row = filling.row<SalixResultViewModel>();
  if (!row) return;
  filling.add(QuickActions::openInNativeApp);
  const auto shown = row->getTitleAndSubtitleAndIsPhoneAvailableInSubTitle();
  const auto subtitle = shown.subtitle.value_or("");
  // A number shown in the subtitle wins over the record's own. The record's number is read only
  // when the subtitle is neither flagged as a phone nor looks like one.
  if (shown.isPhoneAvailableInSubTitle || isPhoneNumber(subtitle)) {
    callTo(filling, subtitle);
  } else if (const auto phone = row->salixResult->getPhoneNum()) {
    callTo(filling, *phone);
  }
  // The priority is reversed for mail: the record's address comes first, and the subtitle is tried
  // only when the record has none. Being present is enough, so an empty address in the record
  // still hides the subtitle.
  if (const auto email = row->salixResult->getEmail()) {
    mailTo(filling, *email);
  } else if (isEmail(subtitle)) {
    mailTo(filling, subtitle);
  }
}

// The module id decides what the two subtitles mean. With both subtitles filled, module 3 yields
// open, mail and call, and module 4 yields mail and call only. Modules other than 1, 3 and 4 yield
// nothing.
void fillHelpa(Filling& filling) {
  const auto* row = filling.row<HelpaResultViewModel>();
  if (!row) return;
  const auto& record = *row->helpaResult;
  const auto subtitleOne = record.getSubtitleOne().value_or("");
  switch (record.getModuleID()) {
    case 1:
      // Here the subtitle must look like a mail address, whereas modules 3 and 4 accept any text
      // that is not empty.
      if (isEmail(subtitleOne)) mailTo(filling, subtitleOne);
      filling.add(QuickActions::openInWatchorApp);
      filling.add(QuickActions::openInNativeApp);
      return;
    case 3:
      filling.add(QuickActions::openInNativeApp);
      // Intended: module 3 is module 4 plus opening in the app. A break here would take away its
      // mail and call actions.
      [[fallthrough]];
    case 4:
      if (!subtitleOne.empty()) mailTo(filling, subtitleOne);
      // The second subtitle takes precedence, and the mobile number is used only when that
      // subtitle is absent or empty.
      if (nonEmpty(record.getSubjtitleTwo())) {
        callTo(filling, *record.getSubjtitleTwo());
      } else if (nonEmpty(record.getMobileNum())) {
        callTo(filling, *record.getMobileNum());
      }
      return;
    default:
      return;
  }
}

void fillHelpPages(Filling& filling) {
  if (const auto* row = filling.row<HelpPagesResultViewModel>())
    shareCopyAndBrowse(filling, row->getCalloutURL());
}

// The address is put together here rather than read from the row. For id 42 the path after the
// configured host is /folder/42 for a folder and /file/42 for anything else.
void fillVaulto(Filling& filling) {
  const auto* row = filling.row<VaultoResultViewModal>();
  if (!row) return;
  const auto& item = *row->vaultoResult;
  // The web address the file-storage app's own link uses.
  filling.properties().calloutURL = kFileStorageScheme + KeloAppsDeepLinkUtil::urlConfig()->vaultoWebHost +
                                    (item.IsFolder() ? kFolderPath : kFilePath) +
                                    item.getDocID().value_or("");
  filling.add(QuickActions::openInNativeApp);
  filling.add(QuickActions::copyURL);
  filling.add(QuickActions::shareURL);
}

void fillBlastr(Filling& filling) {
  const auto* row = filling.row<BlastrResultViewModal>();
  if (!row) return;
  // The switch has no default and names each module type it handles, so a compiler can warn when a
  // new enumerator is left out.
  switch (row->moduleType()) {
    case BlastrModuleType::campaign:
      filling.add(QuickActions::openInNativeApp);
      return;
    case BlastrModuleType::subscriber:
      // Present is enough, empty or not.
      if (const auto email = row->blastrResult->getSubScriber_ContactEmail()) mailTo(filling, *email);
      if (const auto phone = row->blastrResult->getSubScriber_Phone()) callTo(filling, *phone);
      return;
    case BlastrModuleType::list:
    case BlastrModuleType::unknown:
      return;
  }
}

// Used to offer a link action only for text that platform::URL accepts. The parsed result is
// dropped and the original text is what gets stored.
bool parsesAsURL(const std::optional<std::string>& text) {
  return text && platform::URL::make(*text).has_value();
}

void fillRereverov(Filling& filling) {
  const auto* row = filling.row<RereverovResultViewModal>();
  if (!row) return;
  const auto& record = *row->rereverovResult;
  auto& properties = filling.properties();
  switch (record.getPreViewType()) {
    case Preview::contact:
      if (nonEmpty(record.getEmailID())) mailTo(filling, *record.getEmailID());
      if (nonEmpty(record.getMobileNumber())) callTo(filling, *record.getMobileNumber());
      return;
    case Preview::department:
      // The action and its address are set together, so openInTriboGroup is never listed without a
      // parsable triboGroupURL. The channel below follows the same rule.
      if (parsesAsURL(record.getTribo_Group())) {
        filling.add(QuickActions::openInTriboGroup);
        properties.triboGroupURL = *record.getTribo_Group();
      }
      if (parsesAsURL(record.getJabbro_Channel())) {
        filling.add(QuickActions::openInJabbroChannel);
        properties.jabbroChannelURL = *record.getJabbro_Channel();
      }
      if (nonEmpty(record.getDept_MailAlias())) {
        filling.add(QuickActions::sendmailToTeam);
        properties.emailAddress = *record.getDept_MailAlias();
        // The support alias may replace it in `emailAddress`: the team's mail keeps its own.
        properties.teamEmailAddress = *record.getDept_MailAlias();
      }
      // Must stay after the department alias, because the later write decides emailAddress. With
      // both aliases present, emailAddress holds the support one and teamEmailAddress the
      // department's.
      if (nonEmpty(record.getSupport_Mailalias())) {
        filling.add(QuickActions::sendMailToSupport);
        properties.emailAddress = *record.getSupport_Mailalias();
      }
      if (nonEmpty(record.getMobileNumber())) callTo(filling, *record.getMobileNumber());
      return;
    case Preview::unsupported:
      return;
    // Covers every preview type not named above. Without a callout address the row gets no
    // actions.
    default:
      if (const auto url = row->getCalloutURL()) shareCopyAndBrowse(filling, url->absoluteString());
      return;
  }
}

// Registered for a service that has no actions, so that its lookup succeeds and is not logged as
// an error.
void fillNothing(Filling&) {}

// Built on the first call and kept for the life of the program. Keys must match the service name
// exactly. A new service needs an entry here, otherwise its rows get no actions and a debug
// message is logged.
const std::map<std::string, std::function<void(Filling&)>>& serviceRules() {
  static const std::map<std::string, std::function<void(Filling&)>> rules = {
      {Services::Jabbro, fillJabbro},
      {Services::Rolla, fillRolla},
      {Services::Staffa, fillStaffa},
      {Services::Quillo, fillQuillo},
      {Services::Tribo, fillTribo},
      {Services::Documents, openOnly<DocResultViewModel>},
      {Services::Salix, fillSalix},
      {Services::Helpa, fillHelpa},
      {Services::Lorra, fillNothing},
      {Services::HelpPages, fillHelpPages},
      {Services::Buildr, openOnly<BuildrResultViewModal>},
      {Services::Chartr, openOnly<ChartrResultViewModal>},
      {Services::Ledgr, openOnly<LedgrResultViewModal>},
      {Services::Billr, openOnly<BillrResultViewModal>},
      {Services::Vaulto, fillVaulto},
      {Services::Blastr, fillBlastr},
      {Services::Rereverov, fillRereverov},
  };
  return rules;
}

// The stored section model the row's table shows for the service; fillNothing when the table has no
// service or nothing is stored for the portal.
std::shared_ptr<ServiceResultViewModel> rowSection(const std::string& serviceName, int section,
                                                   const TableViewController& table) {
  // Each failed step returns null, which getQuickActionsForService takes as "row not known".
  if (!table.itemInfo.serviceName) return nullptr;
  // Depends on the tab the table shows, not on serviceName: a row of one service may be displayed
  // in the tab that lists all of them, and the portal selection is told which case applies.
  const bool isAllTab = *table.itemInfo.serviceName == Services::All;
  const auto portal = MultiPortalUtil::getSelectedPortalFor(serviceName, section, isAllTab);
  const auto& services = SearchResultsViewModel::serviceMultiPortalSections;
  // Uses find rather than operator[], so looking up a service or portal that has no results adds
  // no empty entry to the shared map.
  const auto service = services.find(serviceName);
  if (service == services.end()) return nullptr;
  const auto stored = service->second.find(portal);
  if (stored == service->second.end() || !stored->second) return nullptr;
  return stored->second->serviceSections;
}

struct ActionLook {
  const char* title;
  const char* image;
};

// Titles and bundle images of the actions whose look does not depend on the row.
const std::map<QuickActions, ActionLook>& fixedLooks() {
  static const std::map<QuickActions, ActionLook> looks = {
      {QuickActions::openMoreOptions, {"More Options", "searchsdk-more"}},
      {QuickActions::makeCall, {"Make a call", "searchsdk-start-call"}},
      {QuickActions::sendEmail, {"Send an email", "searchsdk-send-mail"}},
      {QuickActions::expandResultMetaData, {"Expand results", "searchsdk-eye"}},
      {QuickActions::replyEmail, {"Reply", "searchsdk-reply-mail"}},
      {QuickActions::replyAllEmail, {"Reply all", "searchsdk-replyall-mail"}},
      {QuickActions::forwardEmail, {"Forward", "searchsdk-forward-mail"}},
      {QuickActions::openInWatchorApp, {"Open in Watchr for Kelo Helpa", "searchsdk-service-watchr"}},
      {QuickActions::copyURL, {"Copy URL", "searchsdk-copy"}},
      {QuickActions::openInSafari, {"Open in Safari", "searchsdk-safari"}},
      {QuickActions::shareURL, {"Share URL", nullptr}},
      {QuickActions::sendMailToSupport, {"Send an email to support", "searchsdk-service-helpa-colored"}},
      {QuickActions::sendmailToTeam, {"Send an email to team", "searchsdk-send-mail"}},
      {QuickActions::openInTriboGroup, {"Open Tribo group", "searchsdk-service-tribo-colored"}},
      {QuickActions::openInJabbroChannel, {"Open Jabbro channel", "searchsdk-service-jabbro-colored"}},
  };
  return looks;
}

// The system's share symbol in its box, padded so that it lines up with the kit's icons.
std::shared_ptr<const ui::Image> shareIcon() {
  const auto symbol = imageFromSystemItem(ui::BarButtonSystemItem::action);
  // Without the system symbol the result is null, so the caller has to cope with a share action
  // that has no icon.
  if (!symbol) return nullptr;
  const auto boxed = scaleImageToSize(*symbol, kShareSymbolBox);
  return drawOnLargerCanvas(*boxed, kShareIconPadding, kShareSymbolOrigin);
}

}  // namespace

// Never returns null. Service name, index path and table are set before anything can fail, so even
// a model without actions says which row it was asked for.
std::shared_ptr<QuicActionDataModel> QuickActionsUtil::getQuickActionsForService(
    const std::string& serviceName, const ui::IndexPath& indexPath,
    const std::shared_ptr<TableViewController>& currentTableVC) {
  auto model = std::make_shared<QuicActionDataModel>();
  model->serviceName = serviceName;
  model->indexPath = indexPath;
  model->tableVC = currentTableVC;
  const auto section = currentTableVC ? rowSection(serviceName, indexPath.section, *currentTableVC) : nullptr;
  if (!section) return model;
  const auto& rows = section->searchResults();
  // The index may be out of date against the stored results. With 3 rows, 3 and -1 are both turned
  // away, and the element is read only after the range tests have passed.
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size() || !rows[indexPath.row]) {
    return model;
  }
  // Replaces the blank placeholder row. This has to happen before the rule runs, because the rules
  // read the row from the model.
  model->searchCellResultModel = rows[indexPath.row];
  model->metaData = section->searchResultsMetaData();

  const auto rule = serviceRules().find(serviceName);
  // The row and metadata are already set at this point, so a service without a rule still returns
  // them, only with no actions.
  if (rule == serviceRules().end()) {
    SearchKitLogger::debugLog("Error in Menubar Selection");
    return model;
  }
  // kuidNumber gives no value when the signed-in id is not numeric. The rules then leave out chats
  // with a person but still add the other actions.
  Filling filling{*model, KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID())};
  rule->second(filling);
  return model;
}

// The title depends only on the action and the service name, so it can be asked for even when the
// row was not found.
std::string QuickActionsUtil::getActionName(QuickActions action, const QuicActionDataModel& dataModel) {
  switch (action) {
    case QuickActions::chatWithJabbro:
      // A Jabbro row is an existing conversation, whereas the other services start a chat with the
      // person behind the result.
      return dataModel.serviceName == Services::Jabbro ? "Continue chat" : "Chat with the user";
    case QuickActions::openInNativeApp:
      return I18NUtil::QuickActions::OpenInKeloParentApp_Prefix() +
             SearchKitUtil::getServiceDisplayName(dataModel.serviceName);
    case QuickActions::openInSameApp:
      return I18NUtil::QuickActions::OpenInSameApp();
    default:
      // A new action needs either an entry in fixedLooks or its own case here and in getImage,
      // otherwise at() throws std::out_of_range.
      return fixedLooks().at(action).title;
  }
}

std::shared_ptr<const ui::Image> QuickActionsUtil::getImage(QuickActions action,
                                                            const QuicActionDataModel& dataModel) {
  // Looks the image up in the kit's own bundle rather than the host app's, where these names would
  // not be expected.
  const auto named = [](const char* name) {
    return ui::Image::named(name, KeloSearchKit::frameworkBundle());
  };
  switch (action) {
    case QuickActions::chatWithJabbro:
      return named("searchsdk-start-chat");
    case QuickActions::openInNativeApp:
      return ServiceIconUtils::getServiceIcon(dataModel.serviceName);
    case QuickActions::openInSameApp:
      return named("more-options-orisearch");
    // Must be handled before the default branch, which would pass the table's null image name to
    // the lookup.
    case QuickActions::shareURL:
      return shareIcon();
    default:
      return named(fixedLooks().at(action).image);
  }
}

}  // namespace searchkit
