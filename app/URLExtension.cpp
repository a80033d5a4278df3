#include "app/URLExtension.h"

#include "platform/foundation/URLComponents.h"

namespace keyvant {

std::string URLExtension::appending(const std::string& url, const std::string& name,
                                    const std::optional<std::string>& value) {
  auto components = platform::URLComponents::make(url);
  if (!components) return url;
  // The item escaped as the components escape query items; the existing query stays as written.
  platform::URLComponents item;
  item.setQueryItems(std::vector<platform::URLQueryItem>{{name, value}});
  const auto& existing = components->percentEncodedQuery();
  const std::string query = existing && !existing->empty() ? *existing + "&" + *item.percentEncodedQuery()
                                                           : *item.percentEncodedQuery();
  components->setPercentEncodedQuery(query);
  return components->string();
}

}  // namespace keyvant
