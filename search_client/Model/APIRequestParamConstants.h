#pragma once

#include <string>

namespace searchclient {

// The fixed texts of the search server's HTTP API.
class APIRequestParamConstants {
 public:
  struct TriboAPI {
    static constexpr const char* ApiScheme = "https";
    static constexpr const char* ApiHost = "circlo.kelo.test";
    // Where posts written before the move still point their images.
    static constexpr const char* OlderApiHost = "tribo.kelo.test";
  };
  struct SearchAPI {
    static constexpr const char* ApiScheme = "https";
    static constexpr const char* ApiHost = "search.kelo.test";
    static constexpr const char* ApiPath = "/api/v1";
  };
  struct APIPaths {
    static constexpr const char* WidgetData = "/api/v1/widgetdata";
    static constexpr const char* ServiceWidgetData = "/api/v1/widgetdata/servicedata";
    static constexpr const char* Search = "/api/v1/search";
    static constexpr const char* SSESearch = "/api/v1/ssesearch";
    static constexpr const char* Callout = "/api/v1/callout";
    static constexpr const char* Attachment = "/api/v1/callout/attachments";
    // On the Tribo host, not on the search server.
    static constexpr const char* TriboAttachment = "/circlo/viewFileApi.do";
    static constexpr const char* AppSearch = "/api/v1/gsrelatedproducts";
  };
  struct HTTPMethod {
    static constexpr const char* GET = "GET";
    static constexpr const char* POST = "POST";
  };
  struct OAuthHeader {
    static constexpr const char* AuthHeaderName = "Authorization";
    // The token follows the blank directly.
    static constexpr const char* OAuthTokenPrefix = "Kelo-oauthtoken ";
  };
  struct AppInfoParamKeys {
    static constexpr const char* AppPackage = "appPackage";
    static constexpr const char* AppPlatform = "appPlatform";
  };
  struct AppInfoParamValues {
    static constexpr const char* AppPlatform = "iOS";
    static constexpr const char* DefaultAppBundleID = "com.kelo.ask.ori.search.dev";

    // The main bundle's identifier, else DefaultAppBundleID; worked out on first use and kept.
    static std::string AppBundleID();
    // Forgets the kept value, for tests that change the main bundle.
    static void reset();
  };
};

}  // namespace searchclient
