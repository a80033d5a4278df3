#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace searchkit {

// The header of a web callout: whose photo it shows, and per service the label and value lines.
// A field named ...LabelName holds a ready label, the field after it the value shown beside it.
// Filled on the main thread.
class CalloutMetaData {
 public:
  CalloutMetaData() = default;
  virtual ~CalloutMetaData() = default;

  std::string serviceName;
  std::optional<std::string> photoFromMailId;
  std::optional<std::int64_t> photoFromKuID;
};

class QuilloCalloutMetaData : public CalloutMetaData {
 public:
  std::optional<std::string> fromLabelName;
  std::optional<std::string> fromValue;
  std::optional<std::string> toLabelName;
  std::optional<std::string> toValue;
  std::optional<std::string> dateValue;
  std::optional<std::string> folderValue;
  std::optional<std::string> moreDetail_fromLabelName;
  std::optional<std::string> moreDetail_fromValue;
  std::optional<std::string> moreDetail_toLabelName;
  std::optional<std::string> moreDetail_toValue;
  std::optional<std::string> moreDetail_CcLabelName;
  std::optional<std::string> moreDetail_CcValue;
  std::optional<std::string> moreDetail_BccLabelName;
  std::optional<std::string> moreDetail_BccValue;
  // The loader leaves these four absent.
  std::optional<std::string> moreDetail_Date;
  std::optional<std::string> moreDetail_DateValue;
  std::optional<std::string> moreDetail_Folder;
  std::optional<std::string> moreDetail_FolderValue;
};

class TriboCalloutMetaData : public CalloutMetaData {
 public:
  std::optional<std::string> postByLabelName;
  std::optional<std::string> postByValue;
  std::optional<std::string> dateValue;
  std::optional<std::string> postedInLabelName;
  std::optional<std::string> postedIn;
};

class HelpaCalloutMetaData : public CalloutMetaData {
 public:
  std::optional<std::string> fromLabelName;
  std::optional<std::string> fromValue;
  std::optional<std::string> assignedToLabelName;
  std::optional<std::string> assignedToValue;
  std::optional<std::string> statusValue;
  std::optional<std::string> dateValue;
};

class LorraCalloutMetaData : public CalloutMetaData {
 public:
  std::optional<std::string> createdByLabelName;
  std::optional<std::string> createdByValue;
  std::optional<std::string> dateValue;
  std::optional<std::string> postedInLabelName;
  std::optional<std::string> postedIn;
};

}  // namespace searchkit
