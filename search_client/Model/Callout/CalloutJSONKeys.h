/*
 * Holds the short member names under which a mailing-campaign reply stores its values, grouped by
 * subscriber, list and campaign. BlastrCallout pairs them with its properties, and the case must
 * match the reply, since the lookup is exact. The groups are not separate objects in the reply:
 * subscriber and campaign names are looked up in the same top-level object, so a name used in both
 * would fill two properties from one value.
 */
#pragma once

namespace searchclient {

// The member names of a mailing-campaign callout record.
struct CalloutJSONKeys {
  struct BlastrKeys {
    struct Subscribers {
      static constexpr const char* Note = "NO";
      static constexpr const char* State = "ST";
      static constexpr const char* Mobile = "MO";
      static constexpr const char* Phone = "PH";
      static constexpr const char* Contact_Email = "CE";
      static constexpr const char* Address = "AD";
      static constexpr const char* City = "CI";
      static constexpr const char* Zip_Code = "ZC";
      static constexpr const char* Job_Title = "JT";
      static constexpr const char* Company_Name = "CN";
      static constexpr const char* Country = "CO";
      static constexpr const char* WebSite = "WE";
      static constexpr const char* Campaign_score = "CS";
      static constexpr const char* LinkedIn_handle = "LH";
      static constexpr const char* Secondary_Email = "SE";
      static constexpr const char* FaceBook_Handle = "FH";
      static constexpr const char* Twitter_Handle = "TH";
    };
    struct List {
      // A list's counts; a subscriber's campaign score under the same name is a text.
      static constexpr const char* Contact_Stats = "CS";
      // This name and the four after it are looked up inside the object under "CS", not at the top
      // level.
      static constexpr const char* No_Of_Active_Contacts = "no_of_active";
      static constexpr const char* No_Of_Bounces = "no_of_bounce";
      static constexpr const char* Schedule_count = "schedule_count";
      static constexpr const char* No_Of_Campaigns_Sent_Count = "sent_count";
      static constexpr const char* No_Of_Unsubscribers = "no_of_unsub";
    };
    struct Campaigns {
      static constexpr const char* Email_Subject = "ES";
      static constexpr const char* EmailSubject_A = "AES";
      static constexpr const char* EmailSubject_B = "BES";
      static constexpr const char* Sender_Name = "SN";
      static constexpr const char* Sender_Address = "EF";
      static constexpr const char* ReplyTo = "RT";
      // Epoch milliseconds, as decimal texts.
      static constexpr const char* campaignCreatedTime = "MT";
      static constexpr const char* lastModifiedTime = "LMT";
      static constexpr const char* previewURL = "PURL";
    };
  };
};

}  // namespace searchclient
