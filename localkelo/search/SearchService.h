#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace localkelo {

class SearchCorpus;
class SearchScript;
class Server;
class TokenStore;
struct RecordedRequest;
struct Response;

// The search server's endpoints: the unified search, its event-stream variant, related products,
// the widget data with its service-data pieces, callouts with their attachments, and the warm-up. Every
// endpoint wants the "Kelo-oauthtoken" authorisation and the app's platform and package; the search endpoints
// also their own parameters. A search with a token the accounts server granted is refused (403) unless the
// token carries the search scope and the scope of each service it names. Replies are fixtures that tests
// choose; a search with none answers from the corpus of the token's account.
class SearchService {
 public:
  static constexpr const char* kSearchPath = "/api/v1/search";
  static constexpr const char* kStreamingSearchPath = "/api/v1/ssesearch";
  static constexpr const char* kRelatedProductsPath = "/api/v1/gsrelatedproducts";
  static constexpr const char* kWarmupPath = "/api/warmup";
  static constexpr const char* kWidgetDataPath = "/api/v1/widgetdata";
  static constexpr const char* kServiceDataPath = "/api/v1/widgetdata/servicedata";
  static constexpr const char* kCalloutPath = "/api/v1/callout";
  static constexpr const char* kAttachmentPath = "/api/v1/callout/attachments";
  // Served for the social-intranet host, which tests route to this server.
  static constexpr const char* kTriboAttachmentPath = "/circlo/viewFileApi.do";
  // The stored files of intranet search results, by "action" "getFileFromStore".
  static constexpr const char* kRereverovFilePath = "/api/v1/rereverovs/user";
  // Served for the contacts host, which tests route to this server: a contact's photo by "ID".
  static constexpr const char* kContactPhotoPath = "/file/download";
  // Served for the campaign-preview host: a campaign's page by "key", to anyone.
  static constexpr const char* kCampaignPreviewPath = "/campaign/preview";
  // How the client writes a parameter it has no value for; the server reads it as missing.
  static constexpr const char* kNullPlaceholder = "<null>";

  // What the event-stream endpoint writes, chunk by chunk, and how the stream then ends.
  struct EventStream {
    enum class Ending {
      complete,  // the stream ends whole
      heldOpen,  // the stream stays open until the client goes or the server stops
      cutOff,    // the connection drops without the stream's end
    };
    std::vector<std::string> chunks;
    Ending ending = Ending::complete;
  };

  // `tokens` are the accounts server's, which must outlive the service.
  SearchService(Server& server, const TokenStore& tokens);
  // Sends the searches still held, so that the server's threads can end.
  ~SearchService();
  SearchService(const SearchService&) = delete;
  SearchService& operator=(const SearchService&) = delete;

  // Runs `seeding` on this service before the search server routes its next request (see
  // Server::prepareBeforeNextRequest), so that seeds a run never searches are never made.
  void seedBeforeNextRequest(std::function<void(SearchService&)> seeding);

  // From now on only this token is accepted; at first any token is, the empty one included (a
  // granted one still needs its scopes).
  void requireToken(std::string token);
  // Every search answers this from now on, whoever asks.
  void setSearchReply(Response reply);
  // What a search by an account the accounts server granted the token to finds, without a reply
  // set above; an account without records finds nothing.
  SearchCorpus& corpus();
  // What the next searches answer instead: a status, or their reply held.
  SearchScript& searchScript();
  void setRelatedProductsReply(Response reply);
  void setWidgetDataReply(Response reply);
  // The widget data of one account, answered to the tokens the accounts server issued to it. Once
  // any account has its own, a widget-data request with a token the accounts server did not issue
  // gets 401; an account without its own gets the reply above.
  void setAccountWidgetData(const std::string& kuid, Response reply);
  // The two contact lists of one account: the contacts actions answer, to the account's tokens, the
  // slice of the list from "start" for "limit" entries (empty past the end).
  void setAccountContacts(const std::string& kuid, std::vector<std::string> personalContacts,
                          std::vector<std::string> organisationContacts);
  // The service-data endpoint's answer to `action` for `identifier`: the mail account ("accId") of
  // the folder and label actions, the portal ("portalId") of the help-desk modules, the user
  // ("kuid") of the availability, the first index ("start") of a contacts page. Without one it
  // answers 404.
  void setServiceDataReply(const std::string& action, const std::string& identifier, Response reply);
  // What the next service-data requests answer instead: a status, or their reply held.
  SearchScript& serviceDataScript();
  // What the next widget-data requests answer instead: a status, or their reply held.
  SearchScript& widgetDataScript();
  // The callout endpoint's answer for `searchType` and the values of the record's identifiers, in
  // this order: "msgId" and "accId" (quillos), "streamId" (tribo), "id" and "module" (helpa),
  // "docId" (lorra), "entityId" and "salixMod" (salix), "aId" (website), and for blastr "emailid",
  // "listKey" or "campaignkey" by module. A service it does not know, and a blastr request without
  // a known module, has no identifiers. Without one it answers 404.
  void setCalloutReply(const std::string& searchType, const std::vector<std::string>& identifiers,
                       Response reply);
  // The next callout request that passes the token check gets this reply, whatever its record (a
  // failure status, say); later ones as before.
  void setNextCalloutReply(Response reply);
  // What the next callout requests answer instead: a status, or their reply held.
  SearchScript& calloutScript();
  // What the next requests for a file (a mail or social-intranet attachment, an intranet document)
  // answer instead: a status, or their reply held.
  SearchScript& fileScript();
  // The bytes of one mail attachment; without them the endpoint answers 404.
  void setAttachmentReply(const std::string& msgId, const std::string& accId, const std::string& atName,
                          const std::string& atIndex, Response reply);
  // The next mail-attachment request that passes the token check gets this reply, whatever its file
  // (a failure status, a large file); later ones as before.
  void setNextAttachmentReply(Response reply);
  // The bytes of one social-intranet file; without them the endpoint answers 404.
  void setTriboAttachmentReply(const std::string& fileId, const std::string& scopeID, Response reply);
  // The stored file of one intranet search result, by its organisation ("ksoid"), object
  // ("object_id") and intranet ("rereverov_id"); without one the endpoint answers 404, and an
  // action other than "getFileFromStore" 400.
  void setRereverovDocument(const std::string& ksoid, const std::string& objectID,
                            const std::string& rereverovID, Response reply);
  using Headers = std::vector<std::pair<std::string, std::string>>;

  // The photo of the contact `id`; without one the endpoint answers 404.
  void setContactPhotoReply(const std::string& id, Response reply);
  // The next contact-photo request that passes the token check gets this reply, whatever its
  // contact (a failure status, an empty body, bytes that are no image); later ones as before.
  void setNextContactPhotoReply(Response reply);
  // The header fields of the contact-photo requests, in arrival order, the newest within 8 MB.
  std::vector<Headers> contactPhotoRequestHeaders() const;
  // An image inside a callout body, served at `path` (one of the image paths the callouts' image
  // loader knows) to a request with the user's token; one without gets 401.
  void setCalloutImage(const std::string& path, Response reply);
  // The "Authorization" of the callout-image requests, in arrival order, the newest within 8 MB;
  // empty when none came.
  std::vector<std::string> calloutImageAuthorizations() const;
  // The preview page of the campaign `key`; without one the endpoint answers 404.
  void setCampaignPreview(const std::string& key, Response page);
  // The event-stream endpoint answers with this stream from now on.
  void setEventStream(EventStream stream);
  // The event-stream endpoint answers with a plain reply instead (a 204 or a failure status).
  void setEventStreamReply(Response reply);
  // What the next plain replies of the event-stream endpoint answer instead: a status, or their
  // reply held, none of it out until released.
  SearchScript& eventStreamScript();

  // The query as a server framework reads it: percent escapes decoded and "+" read as a space.
  static std::map<std::string, std::string> queryParameters(const RecordedRequest& request);
  // The "filters" of each search in the server's log, plain or streamed, in arrival order: the JSON
  // sent, null when none was, a discarded value when it is not JSON.
  std::vector<nlohmann::json> searchFilters() const;

 private:
  struct State;

  Server& server_;
  std::shared_ptr<State> state_;
};

}  // namespace localkelo
