#pragma once

#include <string>

namespace kanalytics {

// The bytes of the feedback uploads' multipart bodies, blanks and inner lengths as the server
// has always received them.
class KAMultipartBody {
 public:
  static constexpr const char* kBoundary = "===1231231123123123===";

  static std::string contentType();
  // The diagnostic information's part, its JSON given.
  static std::string dyninfoPart(const std::string& json);
  // The report's part, its JSON given, with the closing delimiter.
  static std::string feedinfoPartAndClosing(const std::string& json);
  // One stored file, under "attachment" or "log".
  static std::string filePart(const std::string& name, const std::string& fileName, const std::string& data);
  static std::string closing();
};

}  // namespace kanalytics
