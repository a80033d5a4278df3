#pragma once

#include <string>

namespace searchclient {

// The base of every request-parameter class: where the request goes and which app sends it.
class APIRequestParams {
 public:
  // The base of every builder of request parameters.
  class APIRequestParamsBuilder {
   public:
    explicit APIRequestParamsBuilder(std::string apiPath);
    virtual ~APIRequestParamsBuilder() = default;

    const std::string& apiPath() const { return apiPath_; }
    void setApiPath(std::string apiPath) { apiPath_ = std::move(apiPath); }

   private:
    std::string apiPath_;
  };

  virtual ~APIRequestParams() = default;

  // A bare host name, not a URL.
  const std::string& searchServerURL() const { return searchServerURL_; }
  void setSearchServerURL(std::string url) { searchServerURL_ = std::move(url); }
  const std::string& apiPath() const { return apiPath_; }
  void setApiPath(std::string apiPath) { apiPath_ = std::move(apiPath); }
  const std::string& appIdentifier() const { return appIdentifier_; }
  void setAppIdentifier(std::string identifier) { appIdentifier_ = std::move(identifier); }
  const std::string& appPlatform() const { return appPlatform_; }
  void setAppPlatform(std::string platform) { appPlatform_ = std::move(platform); }

 protected:
  // The host is the configured search server's at this moment, or the default one before the client
  // has a configuration.
  explicit APIRequestParams(std::string apiPath);

 private:
  std::string searchServerURL_;
  std::string apiPath_;
  std::string appIdentifier_;
  std::string appPlatform_;
};

}  // namespace searchclient
