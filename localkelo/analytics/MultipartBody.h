#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace localkelo {

// A multipart/form-data body as a server receives it: each part's headers, its "name" and
// "filename" and its bytes, in order. Parsing refuses what a careful server would: no boundary, a
// part without a name, no closing delimiter.
class MultipartBody {
 public:
  struct Part {
    std::string name;
    std::optional<std::string> filename;
    std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased, values trimmed
    std::string data;

    std::optional<std::string> header(std::string_view lowerCaseName) const;
  };

  // The boundary of a "multipart/form-data; boundary=..." content type; absent for any other type.
  static std::optional<std::string> boundaryOf(std::string_view contentType);
  // The parts, or why the body is malformed.
  struct Parsed {
    std::vector<Part> parts;
    std::optional<std::string> fault;
  };
  static Parsed parse(std::string_view body, std::string_view boundary);
};

}  // namespace localkelo
