/*
 * Splits a search request into a builder that starts from defaults and a request that holds its
 * own copies, so that changing the builder later leaves a built request alone. The setters may be
 * called in any order, or left out, before build().
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "search_client/Model/APIRequestParams.h"
#include "search_client/Model/SearchAPIURLComponents.h"

namespace searchclient {

// The parameters of a related-products search; made only by its builder.
class AppSearchRequestParams : public APIRequestParams {
 public:
  class AppSearchRequestParamsBuilder : public APIRequestParams::APIRequestParamsBuilder {
   public:
    AppSearchRequestParamsBuilder();
    explicit AppSearchRequestParamsBuilder(std::string apiPath);

    AppSearchRequestParamsBuilder& setQuery(std::string query);
    AppSearchRequestParamsBuilder& setNoOfResults(std::int64_t noOfResults);
    AppSearchRequestParamsBuilder& setStart(std::int64_t start);
    AppSearchRequestParamsBuilder& setType(std::int64_t type);
    AppSearchRequestParamsBuilder& setSiteName(std::string siteName);
    AppSearchRequestParamsBuilder& setIsOriSearch(bool isKS);
    std::shared_ptr<AppSearchRequestParams> build() const;

   private:
    // The request's constructor reads the private fields below; enclosing the builder does not by
    // itself give it that access.
    friend class AppSearchRequestParams;

    // These values go out for every setter not called. The request's own fields have no defaults
    // and rely on its constructor.
    bool is_OriSearch_ = true;
    std::int64_t no_of_results_ = 70;
    std::int64_t start_ = 0;
    std::int64_t type_ = 2;
    std::string site_name_ = "kelo";
    std::string query_;
  };

  SearchAPIURLComponents toRequestURI() const;

 private:
  explicit AppSearchRequestParams(const AppSearchRequestParamsBuilder& builder);

  bool is_OriSearch_;
  std::int64_t no_of_results_;
  std::int64_t start_;
  std::int64_t type_;
  std::string site_name_;
  std::string query_;
};

}  // namespace searchclient
