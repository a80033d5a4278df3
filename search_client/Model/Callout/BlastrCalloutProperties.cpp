/*
 * Maps each property of a mailing-campaign callout to its label and back. Both directions search
 * the one table below from the top, so a label changed there changes for both at once.
 */
#include "search_client/Model/Callout/BlastrCalloutProperties.h"

#include <array>
#include <utility>

namespace searchclient {
namespace {

using Property = BlastrCalloutProperties;

// A new property needs a row here and a larger size: a row beyond the size does not compile, and a
// size beyond the rows leaves blank entries at the end. Labels must stay distinct, since the
// reverse lookup returns the first match.
constexpr std::array<std::pair<Property, std::string_view>, 31> kRawValues = {{
    {Property::Note, "Note"},
    {Property::State, "State"},
    {Property::Mobile, "Mobile"},
    {Property::Phone, "Phone"},
    {Property::Contact_Email, "Cotact Email"},
    {Property::Address, "Address"},
    {Property::City, "City"},
    {Property::Zip_Code, "Zip Code"},
    {Property::Job_Title, "Job Title"},
    {Property::Company_Name, "Company Name"},
    {Property::Country, "Country"},
    {Property::WebSite, "WebSite"},
    {Property::Campaign_Score, "Campaign Score"},
    {Property::LinkedIn_handle, "LinkedIn handle"},
    {Property::Secondary_Email, "Secondary Email"},
    {Property::FaceBook_Handle, "FaceBook Handle"},
    {Property::Twitter_Handle, "Twitter Handle"},
    {Property::No_Of_Active_Contacts, "Contacts"},
    {Property::No_Of_Bounces, "Bounces"},
    {Property::Schedule_count, "Schedules"},
    {Property::No_Of_Campaigns_Sent_Count, "Campaigns"},
    {Property::No_Of_Unsubscribers, "UnSubScribers"},
    {Property::Email_Subject, "Subject"},
    {Property::Subject_A, "Subject A"},
    {Property::Subject_B, "Subject B"},
    {Property::Sender_Name, "Sender Name"},
    {Property::Sender_Address, "Sender Address"},
    {Property::Reply_To, "Reply To"},
    {Property::Campaign_Create_Time, "Campaign Created Time"},
    {Property::Last_Modified_time, "Last Modified Time"},
    {Property::PreviewURL, "previewURL"},
}};

}  // namespace

std::string_view rawValue(BlastrCalloutProperties property) {
  for (const auto& [candidate, text] : kRawValues) {
    // The view points at a string literal, so it stays valid for the whole run.
    if (candidate == property) return text;
  }
  // Reached only for a value that has no row in the table.
  return {};
}

std::optional<BlastrCalloutProperties> blastrCalloutPropertyFromRawValue(std::string_view text) {
  for (const auto& [property, candidate] : kRawValues) {
    if (candidate == text) return property;
  }
  return std::nullopt;
}

}  // namespace searchclient
