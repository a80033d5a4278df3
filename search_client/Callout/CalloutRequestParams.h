/*
 * Describes a detail-record request as one flat record of optional fields, filled through a
 * builder for each service. The service builders share a base that owns the record, the click
 * position and build(), so a built request has the same type whatever the service. A caller picks
 * the builder, calls its setters in any order, then setClickPostion() if wanted, and build() last.
 * The service name decides which fields are read when the URL parts are made.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_client/Model/APIRequestParams.h"
#include "search_client/Model/SearchAPIURLComponents.h"

namespace searchclient {

// The request for the detail record of one tapped search result; made only by a service's builder.
class CalloutRequestParams : public APIRequestParams {
 public:
  // What a builder gathers and a request carries; every field is absent until set.
  struct Fields {
    // Selects which of the fields below toRequestURI() reads.
    std::optional<std::string> serviceName;
    // Carried, never sent.
    std::optional<std::int64_t> position;
    // Quillo: sent as "msgId", "accId" and "accType".
    std::optional<std::int64_t> mailMsgID;
    std::optional<std::int64_t> mailAccountID;
    std::optional<std::string> mailAccountType;
    // Helpa: sent as "id", "module", "mode" and "portalId"; the mode only when it is not empty.
    std::optional<std::string> helpaID;
    std::optional<std::int64_t> helpaModule;
    std::optional<std::string> helpaMode;
    std::optional<std::int64_t> helpaPortalID;
    // Tribo: sent as "streamId", "networkId" and, only when set, "ctype".
    std::optional<std::int64_t> triboStreamID;
    std::optional<std::int64_t> triboNetworkID;
    std::optional<std::string> cType;
    // Lorra: the wiki ID is sent as "lorraId", the document as "docId", the category as
    // "lorraCatId" and the type as "type".
    std::optional<std::int64_t> wikiID;
    std::optional<std::int64_t> wikiDocID;
    std::optional<std::int64_t> wikiCategoryID;
    std::optional<std::int64_t> wikiType;
    // Salix: sent as "entityId" and "salixMod".
    std::optional<std::string> salixEntityID;
    std::optional<std::string> salixModule;
    // Blastr: the module decides whether the email, the list key or the three campaign fields at
    // the end of the record are sent.
    std::optional<std::string> blastrModule;
    std::optional<std::string> BlastrEmail;
    std::optional<std::string> BlastrListKey;
    // Help pages: sent as "aId" and "portalId".
    std::optional<std::string> helpPageArticleID;
    std::optional<std::string> helpPagePortalID;
    // Blastr again, read only for its Campaigns module.
    std::optional<std::string> campaignsDetail_Type;
    std::optional<std::string> campaignDetail_Key;
    std::optional<std::string> campaignDetail_Version;
  };

  // A request without a service; each service's builder names its own.
  class CalloutRequestParamsBuilder : public APIRequestParams::APIRequestParamsBuilder {
   public:
    CalloutRequestParamsBuilder();
    CalloutRequestParamsBuilder& setClickPostion(std::int64_t position);
    // The builder stays usable; later setter calls do not change requests already built.
    std::shared_ptr<CalloutRequestParams> build() const;

   protected:
    // Protected, so that only a derived builder can name a service.
    explicit CalloutRequestParamsBuilder(std::string serviceName);

    // Written directly by the setters of the derived builders and copied by build().
    Fields fields_;
  };

  // Its setters return this type, so they chain freely among themselves; the same holds for the
  // other service builders.
  class QuilloCalloutRequestParamsBuilder : public CalloutRequestParamsBuilder {
   public:
    QuilloCalloutRequestParamsBuilder();
    QuilloCalloutRequestParamsBuilder& setQuilloMsgID(std::int64_t msgID);
    QuilloCalloutRequestParamsBuilder& setQuilloAccID(std::int64_t accountID);
    QuilloCalloutRequestParamsBuilder& setQuilloAccType(std::string accountType);
  };

  class TriboCalloutRequestParamsBuilder : public CalloutRequestParamsBuilder {
   public:
    TriboCalloutRequestParamsBuilder();
    TriboCalloutRequestParamsBuilder& setTriboStreamID(std::int64_t streamID);
    TriboCalloutRequestParamsBuilder& setTriboNetworkID(std::int64_t networkID);
    TriboCalloutRequestParamsBuilder& setTriboType(std::string type);
  };

  class HelpaCalloutRequestParamsBuilder : public CalloutRequestParamsBuilder {
   public:
    HelpaCalloutRequestParamsBuilder();
    HelpaCalloutRequestParamsBuilder& setHelpaID(std::string entityID);
    HelpaCalloutRequestParamsBuilder& setHelpaModule(std::int64_t module);
    // An absent mode clears the one set before.
    HelpaCalloutRequestParamsBuilder& setHelpaMode(std::optional<std::string> mode);
    HelpaCalloutRequestParamsBuilder& setHelpaPortalID(std::int64_t portalID);
  };

  class LorraCalloutRequestParamsBuilder : public CalloutRequestParamsBuilder {
   public:
    LorraCalloutRequestParamsBuilder();
    LorraCalloutRequestParamsBuilder& setWikiID(std::int64_t wikiID);
    LorraCalloutRequestParamsBuilder& setWikiDocID(std::int64_t wikiDocID);
    LorraCalloutRequestParamsBuilder& setWikiCategoryID(std::int64_t categoryID);
    LorraCalloutRequestParamsBuilder& setWikiType(std::int64_t type);
  };

  class SalixCalloutRequestParamsBuilder : public CalloutRequestParamsBuilder {
   public:
    SalixCalloutRequestParamsBuilder();
    SalixCalloutRequestParamsBuilder& setSalixModule(std::string module);
    SalixCalloutRequestParamsBuilder& setSalixEntityID(std::string entityID);
  };

  // Needs setcampaignsModule() beside the values: an email set under the Lists module, for
  // example, is not sent.
  class BlastrCalloutRequestParamsBuilder : public CalloutRequestParamsBuilder {
   public:
    BlastrCalloutRequestParamsBuilder();
    BlastrCalloutRequestParamsBuilder& setcampaignsModule(std::string module);
    BlastrCalloutRequestParamsBuilder& setEmailID(std::string emailID);
    BlastrCalloutRequestParamsBuilder& setListKey(std::string listKey);
    BlastrCalloutRequestParamsBuilder& setcampaignDetailType(std::string type);
    BlastrCalloutRequestParamsBuilder& setCampaignDetailVersion(std::string version);
    BlastrCalloutRequestParamsBuilder& setCampaignDetailKey(std::string key);
  };

  class HelpPageCalloutRequestParamsBuilder : public CalloutRequestParamsBuilder {
   public:
    HelpPageCalloutRequestParamsBuilder();
    HelpPageCalloutRequestParamsBuilder& setKBArticleID(std::string id);
    HelpPageCalloutRequestParamsBuilder& setHelpPagePortalID(std::string portalID);
  };

  // "searchType" and the service's own keys; a key every request of the service carries goes out as
  // null when unset. No service gives no parameter at all.
  SearchAPIURLComponents toRequestURI() const;

  // The reference is good only as long as the request lives.
  const Fields& fields() const { return fields_; }

 private:
  // Private, yet open to the builders' build(), since a nested class may use the private members
  // of the class around it.
  CalloutRequestParams(std::string apiPath, Fields fields);

  Fields fields_;
};

}  // namespace searchclient
