/*
 * Loads the content of one callout and tells the screens how it went. The factory picks a set-up
 * method by service name; that method usually fills the header and subject from the search result
 * already at hand, then sends a request for the rest. The answer comes back through `fetch`, which
 * moves to the main queue and hands the record to the service's own applier. The applier copies
 * what it needs into the loader and reports a reload; a record of the wrong kind, an error or
 * unusable ids report a failure. Both reports also stay readable as the last outcome.
 */
#include "search_ui/Callouts/CalloutVCData.h"

#include <string_view>
#include <utility>

#include "platform/foundation/NotificationCenter.h"
#include "search_client/Callout/AttachmentURLUtil.h"
#include "search_client/Callout/CalloutAPI.h"
#include "search_client/Callout/CalloutRequestParams.h"
#include "search_client/Callout/CalloutResponse.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/Callout/HelpPageCallout.h"
#include "search_client/Model/Callout/HelpaCallout.h"
#include "search_client/Model/Callout/LorraCallout.h"
#include "search_client/Model/Callout/QuilloCallout.h"
#include "search_client/Model/Callout/TriboCallout.h"
#include "search_client/Model/Search/MetaData/HelpPageResultsMetaData.h"
#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"
#include "search_client/Utils/Base10Integer.h"
#include "search_ui/Callouts/CalloutNotificationNames.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Models/ViewModel/HelpPagesResultViewModel.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/Models/ViewModel/LorraResultViewModel.h"
#include "search_ui/Models/ViewModel/QuilloResultViewModel.h"
#include "search_ui/Models/ViewModel/TriboResultViewModel.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/RequestUser.h"

namespace searchkit {
namespace {

using searchclient::Base10Integer;
using Params = searchclient::CalloutRequestParams;
using Services = searchclient::KSClientServiceNameConstants;
using Labels = I18NUtil::CalloutVC;

// Cuts the given characters off both ends and leaves those inside alone. The result is a view into
// `text`, so it must not outlive it. Text made up of such characters alone gives an empty view.
std::string_view trimmedOf(std::string_view text, std::string_view characters) {
  const auto first = text.find_first_not_of(characters);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

// One line per address.
std::string addressLines(const std::optional<std::string>& list) {
  // The split returns at least one entry, even for an empty string, so `front()` is valid here; an
  // absent list becomes one empty line.
  const auto addresses = CalloutVCData::SplitStringintoArray(list.value_or(std::string()));
  std::string text = addresses.front();
  for (std::size_t i = 1; i < addresses.size(); ++i) text += "\n" + addresses[i];
  return text;
}

// Leaves out an attachment without the index and name its address needs.
std::vector<AttachmentData> mailAttachmentRecords(const searchclient::QuilloCallout& mail, std::int64_t msgID,
                                                  std::int64_t accountID) {
  std::vector<AttachmentData> records;
  for (const auto& attachment : mail.attachments) {
    if (!attachment.fileIndex || !attachment.fileName) continue;
    // The reference points into the vector and is good only until the next `emplace_back`, hence
    // its use within this one pass.
    AttachmentData& record = records.emplace_back();
    record.index = *attachment.fileIndex;
    record.name = *attachment.fileName;
    record.setSize(attachment.byteSizeOfFile.value_or(std::string()));
    record.attURLParameters = searchclient::AttachmentURLUtil::getMailAttachmentURLParams(
        msgID, accountID, *attachment.fileName, *attachment.fileIndex);
    record.setType(CalloutVCData::getAttachmentFileType(record.name));
  }
  return records;
}

// Leaves out a file without the id its address needs.
std::vector<AttachmentData> triboAttachmentRecords(const searchclient::TriboCallout& post,
                                                   std::int64_t networkID) {
  std::vector<AttachmentData> records;
  for (const auto& attachment : post.attachments) {
    if (!attachment.fileID) continue;
    AttachmentData& record = records.emplace_back();
    // Here the index is the file's id, not its place in the list, whereas mail attachments carry
    // their file index. A missing name, unlike a missing id, does not drop the file.
    record.index = *attachment.fileID;
    record.name = attachment.name.value_or(std::string());
    record.setSize(attachment.sizeDisplayString.value_or(std::string()));
    record.attURLParameters =
        searchclient::AttachmentURLUtil::getTriboAttachmentURLParams(*attachment.fileID, networkID);
    record.setType(CalloutVCData::getAttachmentFileType(record.name));
  }
  return records;
}

// Keeps each comment, in order, however little it holds: absent texts become empty strings and an
// absent author id becomes -1.
std::vector<TriboCommentData> commentRecords(const searchclient::TriboCallout& post) {
  std::vector<TriboCommentData> records;
  records.reserve(post.comments.size());
  for (const auto& comment : post.comments) {
    records.push_back({.content = comment.commentText.value_or(std::string()),
                       .id = comment.commentID,
                       .name = comment.authorDisplayName.value_or(std::string()),
                       .time = comment.displayTime.value_or(std::string()),
                       .kuid = comment.authorKUID.value_or(-1)});
  }
  return records;
}

}  // namespace

std::shared_ptr<CalloutVCData> CalloutVCData::make(
    platform::ui::IndexPath indexPath, std::shared_ptr<searchclient::SearchResultsMetaData> resultMetaData,
    std::string servicename, std::shared_ptr<ResultViewModel> resultViewModal) {
  auto loader = std::make_shared<CalloutVCData>(Passkey{}, indexPath, std::move(resultMetaData),
                                                std::move(servicename), std::move(resultViewModal));
  // Sent from here and not from the constructor, because the set-up methods call
  // `shared_from_this()`, which needs an owning `shared_ptr` to exist already. A set-up that fails
  // at once posts its failure before `make` returns, when no screen can be observing this loader
  // yet; such a screen has to ask for the last outcome.
  loader->sendCalloutDataRequest();
  return loader;
}

CalloutVCData::CalloutVCData(Passkey, platform::ui::IndexPath indexPath,
                             std::shared_ptr<searchclient::SearchResultsMetaData> resultMetaData,
                             std::string servicename, std::shared_ptr<ResultViewModel> resultViewModal)
    : serviceName(std::move(servicename)),
      resultViewModal(std::move(resultViewModal)),
      indexPath(indexPath),
      resultMetaData(std::move(resultMetaData)) {}

// The name must match exactly. For another service nothing is requested and neither outcome is
// told.
void CalloutVCData::sendCalloutDataRequest() {
  if (serviceName == Services::Quillo) {
    setUpQuilloCallout();
  } else if (serviceName == Services::Tribo) {
    setUpTriboCallout();
  } else if (serviceName == Services::Helpa) {
    setUpHelpaCallout();
  } else if (serviceName == Services::Lorra) {
    setUpLorraCallout();
  } else if (serviceName == Services::HelpPages) {
    setUpHelpPageCallout();
  }
}

// The sender, date, folder and subject come from the search result and can be shown at once; the
// body, recipients and attachments wait for the answer.
void CalloutVCData::setUpQuilloCallout() {
  const auto model = std::dynamic_pointer_cast<QuilloResultViewModel>(resultViewModal);
  // A view model of another kind, or none, ends in a failure without a request. One that passes
  // the cast must hold its result, which is dereferenced next.
  if (!model) return postFailure();
  const auto& result = *model->quilloResult;
  auto header = std::make_shared<QuilloCalloutMetaData>();
  header->serviceName = Services::Quillo;
  header->fromLabelName = Labels::Quillo::from();
  header->fromValue = result.getFromAddress();
  header->toLabelName = Labels::Quillo::to();
  header->moreDetail_CcLabelName = Labels::Quillo::CC();
  header->moreDetail_BccLabelName = Labels::Quillo::Bcc();
  header->moreDetail_fromLabelName = Labels::Quillo::From();
  header->moreDetail_toLabelName = Labels::Quillo::To();
  header->moreDetail_fromValue = result.getFromAddress();
  header->dateValue = DateUtils::getDisaplayableDate(result.getMsgTime());
  header->folderValue = result.getFolderName();
  header->photoFromMailId = result.getFromAddress();
  const auto mailSubject = result.getMailSubject();
  // Both an absent and an empty subject get the placeholder text.
  subject =
      mailSubject && !mailSubject->empty() ? *mailSubject : I18NUtil::ResultVC::SearchResultCell::NoSubject();
  hasAttachment = result.doesHaveAttachments();
  // Published before the id is checked, so the header is there even when the request cannot be
  // made. The applier keeps the same object and later fills its missing fields in place.
  metaData = header;

  const auto msgID = Base10Integer::parse(result.entityID());
  // The request takes the message id as a number; an entity id that does not parse as one fails
  // here.
  if (!msgID) return postFailure();
  const std::int64_t accountID = result.getAccountID();
  Params::QuilloCalloutRequestParamsBuilder builder;
  builder.setQuilloMsgID(*msgID).setQuilloAccID(accountID).setQuilloAccType("1");
  builder.setClickPostion(indexPath.row);
  // `self` keeps the loader alive until the answer has been dealt with, even if the screen has let
  // go of it.
  fetch(builder.build(), [self = shared_from_this(), header, msgID = *msgID,
                          accountID](const searchclient::AbstractCalloutResult& record) {
    // The pointer form of the cast gives null for a record of another kind, where the reference
    // form would throw. Returning false makes `fetch` report the failure.
    const auto* mail = dynamic_cast<const searchclient::QuilloCallout*>(&record);
    if (!mail) return false;
    // The block runs in a later turn, when the record may be gone, so it captures copies of the
    // values and not the record.
    performUIUpdatesOnMain([self, header, content = mail->content.value_or(std::string()),
                            to = addressLines(mail->toAddresses), cc = addressLines(mail->ccAddresses),
                            bcc = addressLines(mail->bccAddresses),
                            attachments = mailAttachmentRecords(*mail, msgID, accountID)]() mutable {
      self->finalContent = std::move(content);
      // The recipients are needed twice, so the first use copies and only the second moves.
      header->toValue = to;
      header->moreDetail_toValue = std::move(to);
      header->moreDetail_CcValue = std::move(cc);
      header->moreDetail_BccValue = std::move(bcc);
      // An answer without attachments leaves the member as it was and does not store an empty
      // list.
      if (!attachments.empty()) self->attachedFilesData = std::move(attachments);
      self->postReload();
    });
    return true;
  });
}

void CalloutVCData::setUpTriboCallout() {
  const auto model = std::dynamic_pointer_cast<TriboResultViewModel>(resultViewModal);
  if (!model) return postFailure();
  const auto& result = *model->triboResult;
  auto header = std::make_shared<TriboCalloutMetaData>();
  header->serviceName = Services::Tribo;
  header->photoFromKuID = result.getAuthorKUID();
  header->postedInLabelName = Labels::CommonMessages::PostedIn();
  header->postByLabelName = Labels::CommonMessages::PostedBy();
  header->postByValue = result.getAuthorName();
  header->dateValue = DateUtils::getDisaplayableDate(result.getPostTime());
  const auto postedIn = result.getPostedIn();
  const auto type = result.getPostType();
  // A post without a type counts as a feed, and this one flag decides both the header and the
  // request. With no type and "Team A" as the place, the header shows "Team A" and the request
  // says FEEDS; with another type the place is left out and the request says FORUMS.
  const bool feed = !type || *type == searchclient::TriboResult::ResultType::Feeds;
  header->postedIn = feed && postedIn && !postedIn->empty() ? postedIn : std::nullopt;
  // Only an absent title gets the placeholder; an empty one stays empty.
  subject = result.getPostTitle().value_or(I18NUtil::ResultVC::SearchResultCell::NoTitle());
  hasAttachment = result.doesHaveAttachments();
  metaData = header;

  const auto streamID = Base10Integer::parse(resultViewModal->getEntityID());
  // The network id comes from the metadata of the whole result list, not from the post. Missing
  // metadata, a missing account id and one that is no number all lead to the failure below.
  const auto networkID = resultMetaData && resultMetaData->accountID()
                             ? Base10Integer::parse(*resultMetaData->accountID())
                             : std::nullopt;
  if (!streamID || !networkID) return postFailure();
  const auto network = *networkID;
  Params::TriboCalloutRequestParamsBuilder builder;
  builder.setTriboStreamID(*streamID).setTriboNetworkID(network).setTriboType(feed ? "FEEDS" : "FORUMS");
  builder.setClickPostion(indexPath.row);
  fetch(builder.build(),
        [self = shared_from_this(), networkID = network](const searchclient::AbstractCalloutResult& record) {
          const auto* post = dynamic_cast<const searchclient::TriboCallout*>(&record);
          if (!post) return false;
          performUIUpdatesOnMain([self, content = post->content.value_or(std::string()),
                                  comments = commentRecords(*post),
                                  attachments = triboAttachmentRecords(*post, networkID)]() mutable {
            self->finalContent = std::move(content);
            if (!comments.empty()) self->triboComments = std::move(comments);
            if (!attachments.empty()) self->attachedFilesData = std::move(attachments);
          });
          // Observers move to the main queue, behind the updates, before they read.
          self->postReload();
          return true;
        });
}

// The module of the result decides how the header reads: tickets show a sender and an assignee,
// the other modules a creator and a place. The entity id is passed on as text, so unlike mail and
// posts there is no number to parse and no failure on that account.
void CalloutVCData::setUpHelpaCallout() {
  const auto model = std::dynamic_pointer_cast<HelpaResultViewModel>(resultViewModal);
  if (!model) return postFailure();
  const auto& result = *model->helpaResult;
  const std::int64_t module = result.getModuleID();
  auto header = std::make_shared<HelpaCalloutMetaData>();
  header->serviceName = Services::Helpa;
  header->fromLabelName = module == searchclient::HelpaCallout::kTicketsModule
                              ? Labels::Quillo::from()
                              : Labels::CommonMessages::CreatedBy();
  header->assignedToLabelName = module == searchclient::HelpaCallout::kTicketsModule
                                    ? Labels::CommonMessages::AssignedTo()
                                    : Labels::CommonMessages::PostedIn();
  header->fromValue = result.getSubtitleOne();
  // A creation time of 0 is treated as no time: the date stays empty where formatting 0 would show
  // a date.
  header->dateValue =
      result.getCreatedTime() == 0 ? std::string() : DateUtils::getDisaplayableDate(result.getCreatedTime());
  header->statusValue = result.getSubjtitleTwo();
  header->photoFromKuID = -1;
  subject = result.helpaTitle();
  hasAttachment = false;
  metaData = header;

  Params::HelpaCalloutRequestParamsBuilder builder;
  builder.setHelpaPortalID(result.getOrgID())
      .setHelpaID(resultViewModal->getEntityID())
      .setHelpaModule(module)
      .setHelpaMode(result.getRequestMode().value_or(std::string()));
  builder.setClickPostion(indexPath.row);
  fetch(builder.build(),
        [self = shared_from_this(), header, module](const searchclient::AbstractCalloutResult& record) {
          const auto* helpa = dynamic_cast<const searchclient::HelpaCallout*>(&record);
          if (!helpa) return false;
          performUIUpdatesOnMain([self, header, module, content = helpa->content.value_or(std::string()),
                                  owner = helpa->ownerName.value_or(std::string()),
                                  modifier = helpa->modifiedBy.value_or(std::string())]() mutable {
            self->finalContent = std::move(content);
            // The owner's name fills the second line whatever its label, so outside tickets it
            // appears beside the "posted in" label.
            header->assignedToValue = std::move(owner);
            // For solutions the name from the search result gives way to whoever modified the
            // entry, even when the answer names nobody and the line becomes empty.
            if (module == searchclient::HelpaCallout::kSolutionsModule)
              header->fromValue = std::move(modifier);
          });
          // Observers move to the main queue, behind the update, before they read.
          self->postReload();
          return true;
        });
}

// The header's date is that of the last change, though the person beside it is labelled as the
// creator. The place, which is the workspace name, is unknown until the answer arrives.
void CalloutVCData::setUpLorraCallout() {
  const auto model = std::dynamic_pointer_cast<LorraResultViewModel>(resultViewModal);
  if (!model) return postFailure();
  const auto& result = *model->lorraResult;
  auto header = std::make_shared<LorraCalloutMetaData>();
  header->serviceName = Services::Lorra;
  header->photoFromKuID = result.getWikiAuthorKUID();
  header->createdByLabelName = Labels::CommonMessages::CreatedBy();
  header->postedInLabelName = Labels::CommonMessages::PostedIn();
  header->createdByValue = result.getAuthorDisplayName();
  header->dateValue = DateUtils::getDisaplayableDate(result.getLastModifiedTime());
  subject = result.getWikiName();
  hasAttachment = false;
  metaData = header;

  const auto docID = Base10Integer::parse(result.entityID());
  // Only the document id is parsed and can fail here; the other ids go into the request as the
  // result gives them.
  if (!docID) return postFailure();
  Params::LorraCalloutRequestParamsBuilder builder;
  builder.setWikiDocID(*docID)
      .setWikiID(result.getWikiID())
      .setWikiCategoryID(result.getWikiCatID())
      .setWikiType(result.getWikiType());
  builder.setClickPostion(indexPath.row);
  fetch(builder.build(),
        [self = shared_from_this(), header](const searchclient::AbstractCalloutResult& record) {
          const auto* page = dynamic_cast<const searchclient::LorraCallout*>(&record);
          if (!page) return false;
          performUIUpdatesOnMain([self, header, content = page->content().value_or(std::string()),
                                  workSpace = page->workSpaceName().value_or(std::string())]() mutable {
            self->finalContent = std::move(content);
            header->postedIn = std::move(workSpace);
            self->postReload();
          });
          return true;
        });
}

// The one set-up that fills neither header nor subject, so `metaData` stays untouched and screens
// must cope without it. Nor does it pass on the click position.
void CalloutVCData::setUpHelpPageCallout() {
  const auto model = std::dynamic_pointer_cast<HelpPagesResultViewModel>(resultViewModal);
  if (!model) return postFailure();
  const auto helpMetaData = std::dynamic_pointer_cast<searchclient::HelpPageResultsMetaData>(resultMetaData);
  Params::HelpPageCalloutRequestParamsBuilder builder;
  // A missing portal or article id is sent as an empty string and does not stop the request; what
  // comes of it is left to the answer.
  builder.setHelpPagePortalID(helpMetaData ? helpMetaData->portalID().value_or(std::string()) : std::string())
      .setKBArticleID(model->getArticleID().value_or(std::string()));
  fetch(builder.build(), [self = shared_from_this()](const searchclient::AbstractCalloutResult& record) {
    const auto* page = dynamic_cast<const searchclient::HelpPageCallout*>(&record);
    if (!page) return false;
    performUIUpdatesOnMain(
        [self, content = page->content.value_or(std::string()), openingURL = page->openingURL]() mutable {
          self->finalContent = std::move(content);
          self->opeingURL = std::move(openingURL);
          self->postReload();
        });
    return true;
  });
}

// The path shared by the services: `apply` gets the record on the main queue and returns whether
// it could use it. The user is captured when the request is sent, for comparison when the answer
// arrives. An answer dropped because the user changed tells neither outcome.
void CalloutVCData::fetch(std::shared_ptr<const searchclient::CalloutRequestParams> params, Applier apply) {
  searchclient::KeloSearchClientKit::sharedInstance()->getCalloutAPI()->fetchCalloutData(
      std::move(params), [self = shared_from_this(), apply = std::move(apply), user = RequestUser::current()](
                             std::shared_ptr<searchclient::CalloutResponse> response,
                             std::optional<searchclient::CalloutError> error) {
        // Shown to the user it was asked for alone: after a switch or a sign-out it is dropped.
        performUIUpdatesOnMain([self, apply, user, response, error] {
          if (!user.isStillCurrent()) return;
          // The order matters: the response is read only once it is known to exist, and the
          // applier runs only without an error. An applier that returns true has seen to the
          // reload itself, so an answer does not report both outcomes.
          if (error || !response || !apply(response->getCalloutData())) self->postFailure();
        });
      });
}

// The outcome is stored before the post, so an observer reacting to the notification, or a screen
// that registers later, finds it up to date.
void CalloutVCData::postReload() {
  lastOutcome_ = Outcome::reloaded;
  platform::NotificationCenter::defaultCenter().post(CalloutNotificationNames::reloadCalloutVC, this);
}

// Serves both for requests that cannot be made and for answers that cannot be used. The set-up
// methods return straight after it, so no request follows a failure told there.
void CalloutVCData::postFailure() {
  lastOutcome_ = Outcome::failed;
  platform::NotificationCenter::defaultCenter().post(CalloutNotificationNames::unknownError, this);
}

// Splits a mail header's address list and keeps the bare addresses. From `"Doe, J" <a>, <b>` the
// comma inside the quotes is skipped, leaving the pieces `"Doe, J" <a>` and ` <b>`, which are cut
// down to a and b.
std::vector<std::string> CalloutVCData::SplitStringintoArray(const std::string& str) {
  std::vector<std::string_view> pieces;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < str.size(); ++i) {
    // Each quote mark flips the state, so after an unclosed one the commas no longer separate and
    // the rest stays one piece.
    if (str[i] == '"') quoted = !quoted;
    if (str[i] == ',' && !quoted) {
      pieces.emplace_back(str.data() + start, i - start);
      start = i + 1;
    }
  }
  // The text after the last comma is added even when empty, so the result has at least one entry,
  // and a trailing comma yields an empty last address.
  pieces.emplace_back(str.data() + start, str.size() - start);

  std::vector<std::string> addresses;
  addresses.reserve(pieces.size());
  for (std::string_view piece : pieces) {
    // Drops the quoted display name together with its closing mark. The white space must go before
    // the angle brackets, since a leading space would otherwise shield the "<" from trimming.
    if (const auto quote = piece.rfind('"'); quote != std::string_view::npos) piece.remove_prefix(quote + 1);
    piece = trimmedOf(piece, " \t\n\r\f\v");
    piece = trimmedOf(piece, "<");
    piece = trimmedOf(piece, ">");
    addresses.emplace_back(piece);
  }
  return addresses;
}

AttachmentType CalloutVCData::getAttachmentFileType(const std::string& fileName) {
  // Only the part after the last dot counts: "a.tar.zip" is a zip. A name without a dot is
  // compared whole, so a file called just "pdf" counts as one, and a name ending in a dot matches
  // nothing.
  const auto dot = fileName.rfind('.');
  const std::string_view extension =
      dot == std::string::npos ? std::string_view(fileName) : std::string_view(fileName).substr(dot + 1);
  // Tried in order; the first match decides.
  static constexpr std::pair<std::string_view, AttachmentType> kTypes[] = {
      {"png", AttachmentType::pictures},      {"PNG", AttachmentType::pictures},
      {"jpeg", AttachmentType::pictures},     {"gif", AttachmentType::pictures},
      {"jpg", AttachmentType::pictures},      {"pdf", AttachmentType::pdf},
      {"zip", AttachmentType::zip},           {"Zip", AttachmentType::zip},
      {"docx", AttachmentType::documents},    {"doc", AttachmentType::documents},
      {"txt", AttachmentType::text},          {"mp3", AttachmentType::musics},
      {"mp4", AttachmentType::videos},        {"mov", AttachmentType::videos},
      {"mkv", AttachmentType::videos},        {"ppt", AttachmentType::presentations},
      {"xlsx", AttachmentType::spreadSheets}, {"xls", AttachmentType::spreadSheets},
  };
  for (const auto& [candidate, type] : kTypes) {
    // Case counts, so a spelling missing from the table, such as "JPG", falls through to `others`.
    if (candidate == extension) return type;
  }
  return AttachmentType::others;
}

}  // namespace searchkit
