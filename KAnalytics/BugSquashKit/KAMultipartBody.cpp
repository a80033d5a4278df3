/*
 * Builds multipart form bodies as strings for the caller to join in order. Each part opens with
 * its own delimiter, and the body ends with closing(), either called directly or through
 * feedinfoPartAndClosing.
 */
#include "KAnalytics/BugSquashKit/KAMultipartBody.h"

namespace kanalytics {
namespace {

std::string multipartOpening() { return std::string("\r\n--") + KAMultipartBody::kBoundary + "\r\n"; }

// Counts the bytes of the data alone. The blank line it adds ends the headers, so this has to be
// the last header of a part.
std::string multipartLengthLine(const std::string& data) { return "Content-Length: " + std::to_string(data.size()) + "\r\n\r\n"; }

}  // namespace

std::string KAMultipartBody::contentType() { return std::string("multipart/form-data; boundary=") + kBoundary; }

std::string KAMultipartBody::dyninfoPart(const std::string& json) {
  return multipartOpening() + "Content-Disposition: form-data; name=\"dyninfo\";filename=\"dyninfo.txt\" \r\n" +
         "Content-Type: text/plain;charset=UTF-8 \r\n" + multipartLengthLine(json) + json + "\r\n";
}

std::string KAMultipartBody::feedinfoPartAndClosing(const std::string& json) {
  // This part carries no length line, so it ends its headers itself; nothing may follow it, as the
  // closing delimiter is included.
  return multipartOpening() + "Content-Disposition: form-data; name=\"feedinfo\" \r\n" +
         "Content-Type: text/plain;charset=UTF-8\r\n\r\n" + json + closing();
}

std::string KAMultipartBody::filePart(const std::string& name, const std::string& fileName, const std::string& data) {
  return multipartOpening() + "Content-Disposition: form-data; name=\"" + name + "\"; filename=\"" + fileName + "\"\r\n" +
         multipartLengthLine(data) + data + "\r\n";
}

std::string KAMultipartBody::closing() { return std::string("\r\n--") + kBoundary + "--\r\n"; }

}  // namespace kanalytics
