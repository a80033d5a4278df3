#pragma once

#include <optional>
#include <string_view>

namespace searchclient {

// What a mailing-campaign callout shows, one row each: a subscriber's details, a list's counts and
// a campaign's details. Each property's raw value is the label it is shown under.
enum class BlastrCalloutProperties {
  Note,
  State,
  Mobile,
  Phone,
  Contact_Email,
  Address,
  City,
  Zip_Code,
  Job_Title,
  Company_Name,
  Country,
  WebSite,
  Campaign_Score,
  LinkedIn_handle,
  Secondary_Email,
  FaceBook_Handle,
  Twitter_Handle,
  No_Of_Active_Contacts,
  No_Of_Bounces,
  Schedule_count,
  No_Of_Campaigns_Sent_Count,
  No_Of_Unsubscribers,
  Email_Subject,
  Subject_A,
  Subject_B,
  Sender_Name,
  Sender_Address,
  Reply_To,
  Campaign_Create_Time,
  Last_Modified_time,
  PreviewURL,
};

std::string_view rawValue(BlastrCalloutProperties property);
// The exact raw value only, case and spelling included.
std::optional<BlastrCalloutProperties> blastrCalloutPropertyFromRawValue(std::string_view text);

}  // namespace searchclient
