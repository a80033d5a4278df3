#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"
#include "platform/net/HTTPURLResponse.h"
#include "search_client/Model/APIRequestError.h"
#include "search_client/Model/SearchAPIURLComponents.h"

namespace platform::net {
class URLSession;
}

namespace searchclient {

class KSClientAuthAdapter;
class SearchClientKitBenchmarkTimer;

// The client's one HTTP client: every request to the search server is an authenticated GET sent
// here, on one session shared by the whole process.
class KSAPIClient : public std::enable_shared_from_this<KSAPIClient> {
 public:
  using Parameters = SearchAPIURLComponents::Parameters;
  // Exactly one of the two is present. A decoded reply arrives on the main queue; a failure on the
  // thread that found it (the adapter's for a missing token, the session's queue otherwise).
  using GETCompletion =
      std::function<void(std::optional<nlohmann::json> result, std::optional<APIRequestError> error)>;
  using ContactsCompletion =
      std::function<void(std::optional<nlohmann::json> result, std::optional<platform::Error> error)>;

  // The priority the request families give their tasks.
  static constexpr float kRequestFamilyPriority = 0.95F;

  // The contacts service's API.
  struct RollaAPI {
    static constexpr const char* ApiScheme = "https";
    static constexpr const char* ApiHost = "contacts.kelo.test";
    static constexpr const char* ApiPathPrefix = "/api/v1/accounts/";
    static constexpr const char* ApiPathSuffix = "/contacts";
  };
  // Query keys and action names of contact requests.
  struct RollaAPIParamKeys {
    static constexpr const char* PageIndex = "page";
    static constexpr const char* PerPageCount = "per_page";
    static constexpr const char* SortBy = "sort";
    static constexpr const char* IncludeFields = "include";
    static constexpr const char* Action = "action";
    static constexpr const char* FetchPersonalContacts = "fetchPersonalContacts";
    static constexpr const char* FetchOrgContacts = "fetchOrgContacts";
    static constexpr const char* Start = "start";
    static constexpr const char* Limit = "limit";
  };
  struct RollaAPIParamValues {
    static constexpr const char* SortByUsageCountDescending = "-usage_count";
    static constexpr const char* NeededFields = "nick_name,emails,phones";
  };
  // Contact photos.
  struct RollaPhotoAPI {
    static constexpr const char* ApiScheme = "https";
    static constexpr const char* ApiHost = RollaAPI::ApiHost;
    static constexpr const char* ApiPath = "/file/download";
  };
  struct RollaPhotoAPIParamKeys {
    static constexpr const char* FileSize = "fs";
    static constexpr const char* PhotoType = "t";
    static constexpr const char* ContactID = "ID";
  };
  struct RollaPhotoAPIParamValues {
    enum class ContactImageFileSize { Stamp, Thumb, Original };
    enum class ContactImageType { User, Group, Org };

    static std::string_view rawValue(ContactImageFileSize size);
    static std::string_view rawValue(ContactImageType type);
    // Absent for any text but the exact raw values.
    static std::optional<ContactImageFileSize> contactImageFileSizeFromRawValue(std::string_view text);
    static std::optional<ContactImageType> contactImageTypeFromRawValue(std::string_view text);
  };
  // Document files.
  struct ScriboResourceAPI {
    static constexpr const char* ApiScheme = "https";
    static constexpr const char* ApiHost = "docs.kelo.test";
    static constexpr const char* ApiPath = "/file";
  };
  // Social-intranet photos.
  struct TriboPhotoAPI {
    static constexpr const char* ApiScheme = "https";
    static constexpr const char* ApiHost = "circlo.kelo.test";
  };
  // Keys of a contact-list reply.
  struct RollaResponseJSONKeys {
    static constexpr const char* StatusCode = "status_code";
    static constexpr const char* HasMore = "has_more";
    static constexpr const char* ContactsList = "contacts";
    struct ContactInfo {
      static constexpr const char* ContactID = "contact_id";
      static constexpr const char* ContactKUID = "contact_kuid";
      static constexpr const char* ContactStatus = "status";
      static constexpr const char* ContactType = "contact_type";
      static constexpr const char* FirstName = "first_name";
      static constexpr const char* LastName = "last_name";
      static constexpr const char* NickName = "nick_name";
      static constexpr const char* PhotoURL = "photo_url";
      static constexpr const char* EmailAddresses = "emails";
      static constexpr const char* EmailID = "email_id";
      static constexpr const char* IsPrimaryEmail = "is_primary";
      static constexpr const char* PhoneNumbers = "phones";
      static constexpr const char* PhoneNumberType = "type";
      static constexpr const char* PhoneNumber = "number";
    };
  };
  struct SalixModulesNames {
    static constexpr const char* Accounts = "Accounts";
    static constexpr const char* Contacts = "Contacts";
    static constexpr const char* Leads = "Leads";
    static constexpr const char* Campaigns = "Campaigns";
    static constexpr const char* Potentials = "Deals";
    static constexpr const char* Solutions = "Solutions";
    static constexpr const char* Notes = "Notes";
    static constexpr const char* Tasks = "Tasks";
    static constexpr const char* Events = "Events";
    static constexpr const char* Calls = "Calls";
    static constexpr const char* Cases = "Cases";
  };
  struct BlastrModules {
    static constexpr const char* Contacts = "Contacts";
    static constexpr const char* Lists = "Lists";
    static constexpr const char* Campaigns = "Campaigns";
  };

  static std::shared_ptr<KSAPIClient> sharedInstance();

  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  explicit KSAPIClient(PrivateTag);

  // Sends one authenticated GET and completes once; without a configuration or an adapter nothing is
  // sent and the completion never runs. A host that does not make a valid URL completes with
  // BAD_REQUEST and sends nothing.
  void taskForGETMethod(const SearchAPIURLComponents& apiURLComponents, float taskPriority,
                        GETCompletion completionHandlerForGET);
  // The host through the URL cache, the path, and one query item per parameter; absent when they do
  // not make a valid URL.
  static std::optional<std::string> searchAPIURLFromParameters(const Parameters& parameters,
                                                               const std::string& apiHost,
                                                               const std::string& apiPath);
  // Opens the connection to the search server; its reply is ignored.
  void warmupNetworkCalls();
  // A service-data request for one page of contacts.
  void getUserContacts(const std::string& type, std::int16_t start, std::int16_t fetchSize,
                       ContactsCompletion completionHandlerForContactsResp);
  // `method` with every "{key}" replaced by `value`; absent when it holds no "{key}".
  static std::optional<std::string> substituteKeyInMethod(const std::string& method, const std::string& key,
                                                          const std::string& value);

  // What failed a finished transfer, in this order: the transfer itself, 401 (after telling the
  // listener and the adapter), another 4xx or a 5xx (after telling the listener), a missing body.
  // None for a body under any other status, after logging the time the timer took.
  static std::optional<APIRequestError> transferFailure(
      bool bodyArrived, const std::optional<platform::net::HTTPURLResponse>& response,
      const std::optional<platform::Error>& error, KSClientAuthAdapter& adapter,
      SearchClientKitBenchmarkTimer& timer);
  // The configured search server's host, or the default one before the client has a configuration.
  static std::string configuredSearchServerHost();
  // A copy of the parameters naming the app that sends them.
  static Parameters withAppInfo(Parameters parameters);
  // The "Authorization" value that carries `token`.
  static std::string authorizationValue(const std::string& token);

 private:
  static void handleReply(const std::optional<platform::Data>& data,
                          const std::optional<platform::net::HTTPURLResponse>& response,
                          const std::optional<platform::Error>& error, KSClientAuthAdapter& adapter,
                          SearchClientKitBenchmarkTimer& timer, const GETCompletion& completion);

  const std::shared_ptr<platform::net::URLSession> session_;
};

}  // namespace searchclient
