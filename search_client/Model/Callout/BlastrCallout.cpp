/*
 * Builds the rows of a mailing-campaign callout from one reply. Three tables pair each property
 * with its reply key, and the constructor walks them in turn: the subscriber texts, the counts
 * nested in their own object, then the campaign texts. All three fill the same map, and a property
 * the reply lacks gets no entry.
 */
#include "search_client/Model/Callout/BlastrCallout.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "search_client/Model/Callout/CalloutJSONKeys.h"
#include "search_client/Model/JSONFieldReader.h"

namespace searchclient {
namespace {

using Property = BlastrCalloutProperties;
using Subscribers = CalloutJSONKeys::BlastrKeys::Subscribers;
using List = CalloutJSONKeys::BlastrKeys::List;
using Campaigns = CalloutJSONKeys::BlastrKeys::Campaigns;

using Member = std::pair<Property, const char*>;

// The campaign score shares the key "CS" with the counts object: a text there gives a score here,
// while an object is passed over and read for the counts instead.
constexpr Member kSubscriberTexts[] = {
    {Property::Note, Subscribers::Note},
    {Property::State, Subscribers::State},
    {Property::Mobile, Subscribers::Mobile},
    {Property::Phone, Subscribers::Phone},
    {Property::Contact_Email, Subscribers::Contact_Email},
    {Property::Address, Subscribers::Address},
    {Property::City, Subscribers::City},
    {Property::Zip_Code, Subscribers::Zip_Code},
    {Property::Job_Title, Subscribers::Job_Title},
    {Property::Company_Name, Subscribers::Company_Name},
    {Property::Country, Subscribers::Country},
    {Property::WebSite, Subscribers::WebSite},
    {Property::Campaign_Score, Subscribers::Campaign_score},
    {Property::LinkedIn_handle, Subscribers::LinkedIn_handle},
    {Property::Secondary_Email, Subscribers::Secondary_Email},
    {Property::FaceBook_Handle, Subscribers::FaceBook_Handle},
    {Property::Twitter_Handle, Subscribers::Twitter_Handle},
};

constexpr Member kListCounts[] = {
    {Property::No_Of_Active_Contacts, List::No_Of_Active_Contacts},
    {Property::No_Of_Bounces, List::No_Of_Bounces},
    {Property::Schedule_count, List::Schedule_count},
    {Property::No_Of_Campaigns_Sent_Count, List::No_Of_Campaigns_Sent_Count},
    {Property::No_Of_Unsubscribers, List::No_Of_Unsubscribers},
};

// The two times are copied as the reply writes them, with no conversion to a date.
constexpr Member kCampaignTexts[] = {
    {Property::Email_Subject, Campaigns::Email_Subject},
    {Property::Subject_A, Campaigns::EmailSubject_A},
    {Property::Subject_B, Campaigns::EmailSubject_B},
    {Property::Sender_Name, Campaigns::Sender_Name},
    {Property::Sender_Address, Campaigns::Sender_Address},
    {Property::Reply_To, Campaigns::ReplyTo},
    {Property::Campaign_Create_Time, Campaigns::campaignCreatedTime},
    {Property::Last_Modified_time, Campaigns::lastModifiedTime},
    {Property::PreviewURL, Campaigns::previewURL},
};

template <std::size_t Count>
void readTexts(const JSONFieldReader& reader, const Member (&members)[Count],
               std::map<Property, std::string>& fields) {
  for (const auto& [property, key] : members) {
    // An empty text or the text "null" is skipped, so neither becomes a row.
    if (auto text = reader.nonEmptyNotNullText(key)) fields[property] = std::move(*text);
  }
}

}  // namespace

BlastrCallout::BlastrCallout(const nlohmann::json& dictionary) {
  const JSONFieldReader reader(dictionary);
  readTexts(reader, kSubscriberTexts, calloutFeilds);
  if (const auto* stats = reader.object(List::Contact_Stats)) {
    const JSONFieldReader counts(*stats);
    for (const auto& [property, key] : kListCounts) {
      // Whole numbers only: 12 and 12.0 both give "12", while 12.5 or the text "12" leaves the
      // property out. A zero is kept as "0".
      if (const auto count = counts.number(key)) calloutFeilds[property] = std::to_string(*count);
    }
  }
  readTexts(reader, kCampaignTexts, calloutFeilds);
}

}  // namespace searchclient
