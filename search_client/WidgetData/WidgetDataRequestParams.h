#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "search_client/Model/APIRequestParams.h"
#include "search_client/Model/SearchAPIURLComponents.h"

namespace searchclient {

// The widget-data request, or a service-data request for one piece of it; made only by a builder.
class WidgetDataRequestParams : public APIRequestParams {
 public:
  enum class ServiceDataActionName {
    FetchUserAvailability,
    FetchMailFolderDetails,
    FetchMailLabelDetails,
    FetchHelpaModuleDetails,
    FetchPersonalContacts,
    FetchOrgContacts,
  };
  static std::string_view rawValue(ServiceDataActionName action);
  // Exact raw values only, case included.
  static std::optional<ServiceDataActionName> actionFromRawValue(std::string_view text);

  // What a builder gathers and a request carries; every field is absent until set.
  struct Fields {
    std::optional<std::string> serviceName;
    std::optional<std::string> action;
    std::optional<std::int64_t> mailAccountID;
    // Carried, never sent.
    std::optional<std::string> mailAccountType;
    std::optional<std::int64_t> helpaPortalID;
    std::optional<std::int64_t> staffaKUID;
    std::optional<std::int16_t> contactFetchStart;
    std::optional<std::int16_t> contactFetchSize;
    std::optional<std::string> contactSearchQuery;
  };

  // The plain widget-data request.
  class WidgetDataRequestParamsBuilder : public APIRequestParams::APIRequestParamsBuilder {
   public:
    WidgetDataRequestParamsBuilder();
    explicit WidgetDataRequestParamsBuilder(std::string apiPath);
    // The builder stays usable; later setter calls do not change requests already built.
    std::shared_ptr<WidgetDataRequestParams> build() const;

   protected:
    Fields fields_;
  };

  class ServiceDataRequestParamsBuilder : public WidgetDataRequestParamsBuilder {
   public:
    ServiceDataRequestParamsBuilder();
    ServiceDataRequestParamsBuilder& setServiceName(std::string serviceName);
    ServiceDataRequestParamsBuilder& setAction(ServiceDataActionName action);
  };

  class QuilloServiceDataRequestParamsBuilder : public ServiceDataRequestParamsBuilder {
   public:
    QuilloServiceDataRequestParamsBuilder& setQuilloAccID(std::int64_t accountID);
    QuilloServiceDataRequestParamsBuilder& setQuilloAccType(std::string accountType);
  };

  class HelpaServiceDataRequestParamsBuilder : public ServiceDataRequestParamsBuilder {
   public:
    HelpaServiceDataRequestParamsBuilder& setHelpaPortalID(std::int64_t id);
  };

  class StaffaServiceDataRequestParamsBuilder : public ServiceDataRequestParamsBuilder {
   public:
    StaffaServiceDataRequestParamsBuilder& setStaffaKUID(std::int64_t kuid);
  };

  class UserContactsDownloadRequestParamsBuilder : public ServiceDataRequestParamsBuilder {
   public:
    UserContactsDownloadRequestParamsBuilder& setStartIndex(std::int16_t start);
    UserContactsDownloadRequestParamsBuilder& setFetchSize(std::int16_t size);
  };

  class UserContactsSearchRequestParamsBuilder : public UserContactsDownloadRequestParamsBuilder {
   public:
    UserContactsSearchRequestParamsBuilder& setQuery(std::string query);
  };

  virtual const std::optional<std::string>& getServiceName() const { return fields_.serviceName; }
  virtual const std::optional<std::string>& getAction() const { return fields_.action; }
  // The action's own keys; an absent value goes out as null so that the server's answer decides.
  virtual SearchAPIURLComponents toRequestURI() const;

  const Fields& fields() const { return fields_; }

 private:
  WidgetDataRequestParams(std::string apiPath, Fields fields);

  Fields fields_;
};

// The actions whose replies the widget-data family parses, by service.
struct WidgetDataRequestParamConstants {
  struct QuilloWidgetDataAPIParams {
    static constexpr const char* FetchMailFolders = "fetchMailFolderDetails";
    static constexpr const char* FetchMailTags = "fetchMailLabelDetails";
  };
  struct HelpaWidgetDataAPIParams {
    static constexpr const char* FetchHelpaModules = "fetchHelpaModuleDetails";
  };
  struct StaffaWidgetDataAPIParams {
    static constexpr const char* FetchUserAvailability = "fetchUserAvailability";
  };
};

}  // namespace searchclient
