/*
 * Turns the flat keys of the property lists into server hosts and into one styling entry per
 * search service. The populate methods for services differ only in their tables of field, colour
 * key and size key; populateService does the work for them, laying down defaults and then
 * overwriting what the lists provide. The methods share no state and can run in any order, but
 * each needs the lists to be read beforehand.
 */
#include "search_ui/Config/SearchKitConfigUtil.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Config/SearchKitResultUIConfig.h"
#include "search_ui/Config/SearchKitURLConfig.h"

namespace searchkit {
namespace {

using Services = searchclient::KSClientServiceNameConstants;

// The row's first field stands out; the others are secondary unless they say otherwise.
constexpr float kTitleSize = 18;
// Used for a field after the first whose table row gives no size of its own.
constexpr float kDetailSize = 16;

// One row of a service's table: the field's key in the result row, then the property list keys for
// its colour and size. The default size has no effect on a service's first field, which takes the
// title size.
struct StyledField {
  const char* fieldKey;
  const char* colorKey;
  const char* sizeKey;
  float defaultSize = kDetailSize;
};

// The order of the fields matters for the first one only, which starts black at 18 points; the
// others start dark grey at their default size. Moving another field to the front of a table
// therefore changes how both look.
void populateService(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& config, const char* service,
                     std::initializer_list<StyledField> fields) {
  auto serviceConfig = std::make_shared<ServiceResultUIConfig>();
  bool first = true;
  for (const auto& field : fields) {
    auto fieldConfig = std::make_shared<FieldUIConfig>(
        first ? platform::ui::Color::black() : platform::ui::Color::darkGray(), first ? kTitleSize : field.defaultSize);
    // Colour and size are looked up separately, so a list may set one and leave the other at its
    // default. A colour text that is present but malformed still replaces the default, with the
    // grey that the lists give for it.
    if (const auto color = lists.color(field.colorKey)) fieldConfig->fieldFontColor = *color;
    if (const auto size = lists.size(field.sizeKey)) fieldConfig->fieldFontSize = *size;
    serviceConfig->addFieldUIConfig(field.fieldKey, std::move(fieldConfig));
    first = false;
  }
  // The entry is stored once its fields are complete, and it replaces any earlier one, so styling
  // from a previous call is not merged in.
  config.serviceNameVsResultUIConfig[service] = std::move(serviceConfig);
}

}  // namespace

// A host is taken over as written, so the lists have to give a bare name without scheme or path.
// An empty text counts as found and replaces the default.
void SearchKitConfigUtil::populateURLConfigs(const SearchKitPropertyLists& lists, SearchKitURLConfig& searchKitURLConfig) {
  if (const auto host = lists.string("SearchServerHost")) searchKitURLConfig.searchServerHost = *host;
  if (const auto host = lists.string("RollaServerHost")) searchKitURLConfig.rollaServerHost = *host;
  if (const auto host = lists.string("TriboServerHost")) searchKitURLConfig.triboServerHost = *host;
}

// With no keys set, chatTitle is black at 18 points, and msgTime and chatType are dark grey at 16.
void SearchKitConfigUtil::populateChatUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& config) {
  populateService(lists, config, Services::Jabbro,
                  {{"chatTitle", "ChatTitleColor", "ChatTitleFontSize"},
                   {"msgTime", "ChatMsgTimeColor", "ChatMsgTimeFontSize"},
                   {"chatType", "ChatTypeAuthorColor", "ChatTypeFontSize"}});
}

// If the lists hold only ContactEmailFontSize = 14, the name stays black at 18 and the email
// becomes dark grey at 14.
void SearchKitConfigUtil::populateRollaUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& config) {
  populateService(lists, config, Services::Rolla,
                  {{"contactName", "ContactNameColor", "ContactNameFontSize"},
                   {"contactEmail", "ContactEmailColor", "ContactEmailFontSize"}});
}

void SearchKitConfigUtil::populateTriboUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& config) {
  populateService(lists, config, Services::Tribo,
                  {{"triboTitle", "TriboPostTitleColor", "TriboPostTitleFontSize"},
                   {"triboPostTime", "TriboPostTimeColor", "TriboPostTimeFontSize"},
                   {"triboPostAuthor", "TriboPostAuthorColor", "TriboPostAuthorFontSize"}});
}

// iconText is dark grey at 26 points by default; a SalixIconTextFontSize of 20 would win over the
// 26.
void SearchKitConfigUtil::populateSalixUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& config) {
  // The icon's letters are drawn large inside the round badge.
  populateService(lists, config, Services::Salix,
                  {{"salixTitle", "SalixTitleColor", "SalixTitleFontSize"},
                   {"subtitleOne", "SalixSubtitleColor", "SalixSubtitleFontSize"},
                   {"iconText", "SalixIconTextColor", "SalixIconTextFontSize", 26}});
}

// The entry is stored under the Documents service key, so rows have to look it up by that key and
// not by this method's name.
void SearchKitConfigUtil::populateScriboUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& config) {
  populateService(lists, config, Services::Documents,
                  {{"docName", "DocNameColor", "DocNameFontSize"},
                   {"lmTime", "DocModifiedTimeColor", "DocModifiedTimeFontSize"},
                   {"docAuthor", "DocAuthorColor", "DocAuthorFontSize"}});
}

// The field key subtitleOne also appears in the Salix table. They do not clash, because each
// service has its own entry and the property list keys differ.
void SearchKitConfigUtil::populateHelpaUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& config) {
  populateService(lists, config, Services::Helpa,
                  {{"helpaTitle", "HelpaTitleColor", "HelpaTitleFontSize"},
                   {"subtitleOne", "HelpaSubtitleOneColor", "HelpaSubtitleOneFontSize"},
                   {"subtitleTwo", "HelpaSubtitleTwoColor", "HelpaSubtitleTwoFontSize"},
                   {"creationTime", "HelpaCreationTimeColor", "HelpaCreationTimeFontSize"}});
}

// msgTime is shared with the chat table in the same way, but is styled here by the mail keys, so
// mail and chat times can look different.
void SearchKitConfigUtil::populateQuilloUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& config) {
  populateService(lists, config, Services::Quillo,
                  {{"mailSubject", "MailSubjectColor", "MailSubjectFontSize"},
                   {"msgTime", "MailMessageTimeColor", "MailMessageTimeFontSize"},
                   {"sender", "MailSenderColor", "MailSenderFontSize"},
                   {"folderName", "MailFolderNameColor", "MailFolderNameFontSize"}});
}

void SearchKitConfigUtil::populateStaffaUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& config) {
  populateService(lists, config, Services::Staffa,
                  {{"empName", "StaffaNameColor", "StaffaNameFontSize"},
                   {"email", "StaffaEmailColor", "StaffaEmailFontSize"},
                   {"extnNumber", "StaffaExtnColor", "StaffaExtnFontSize"}});
}

// The property list keys start with Wiki, not with the service's name; a list using another prefix
// would leave the defaults in place.
void SearchKitConfigUtil::populateLorraUIProperties(const SearchKitPropertyLists& lists, SearchKitResultUIConfig& config) {
  populateService(lists, config, Services::Lorra,
                  {{"wikiName", "WikiNameColor", "WikiNameFontSize"},
                   {"lastModTime", "WikiLMTimeColor", "WikiLMTimeFontSize"},
                   {"wikiAuthor", "WikiAuthorColor", "WikiAuthorFontSize"}});
}

}  // namespace searchkit
