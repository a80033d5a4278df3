#pragma once

namespace searchclient {

// The members of a related-products reply.
struct KSAppSearchResponseKeys {
  static constexpr const char* ServiceName = "service_name";
  static constexpr const char* AppSearchServiceName = "appsearch";
  static constexpr const char* ResultObjects = "result_objects";
  static constexpr const char* AppName = "iam_app_name";
};

}  // namespace searchclient
