/*
 * Turns a handled exception or error into one kind of record, queues it while collection is
 * allowed, and writes it as upload JSON or into an archive. Both factories fill the same fields,
 * and `type_` tells the two origins apart. Fields that were not given stay absent in memory and in
 * the archive step, and become "N/A" only in the JSON.
 */
#include "KAnalytics/common/KANonFatalErrorObject.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KACoderValues.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAPIIManager.h"

namespace kanalytics {
namespace {

// The error's user-information entry that holds its failure reason.
constexpr const char* kErrorFailureReasonKey = "localizedFailureReason";

}  // namespace

// An exception has no code, so `code_` keeps its 0.
std::shared_ptr<KANonFatalErrorObject> KANonFatalErrorObject::initWithException(const Exception& exception) {
  auto record = std::make_shared<KANonFatalErrorObject>();
  record->userInfo_ = exception.userInfo;
  record->name_ = exception.name;
  record->reason_ = exception.reason;
  record->type_ = "exception";
  return record;
}

std::shared_ptr<KANonFatalErrorObject> KANonFatalErrorObject::initWithError(const platform::Error& error) {
  auto record = std::make_shared<KANonFatalErrorObject>();
  platform::PropertyValue::Dictionary userInfo;
  // Copied entry by entry because the record keeps its values as property values, the form that
  // both the archive and the JSON conversion work from.
  for (const auto& [key, value] : error.userInfo) userInfo[key] = value;
  record->userInfo_ = std::move(userInfo);
  record->name_ = error.domain;
  // The reason comes only from this entry; without it `reason_` stays absent. The entry also
  // remains in the user information.
  if (const auto reason = error.userInfo.find(kErrorFailureReasonKey); reason != error.userInfo.end()) {
    record->reason_ = reason->second;
  }
  record->code_ = error.code;
  record->type_ = "error";
  return record;
}

void KANonFatalErrorObject::addException(const Exception& exception) {
  if (KAPIIManager::getInstance().shouldCollectData()) {
    KAGlobalQueue::sharedQueue()->addToQueue(initWithException(exception));
  }
}

void KANonFatalErrorObject::addError(const platform::Error& error) {
  if (KAPIIManager::getInstance().shouldCollectData())
    KAGlobalQueue::sharedQueue()->addToQueue(initWithError(error));
}

nlohmann::json KANonFatalErrorObject::jsonify() const {
  nlohmann::json userInfo = {{"info", "N/A"}};
  // The placeholder object serves twice: when there is no user information, and when it has no
  // JSON form.
  if (userInfo_) userInfo = platform::PropertyValue(*userInfo_).toJson().value_or(userInfo);
  return {{"starttime", startTime()},          {"userInfo", userInfo}, {"name", name_.value_or("N/A")},
          {"reason", reason_.value_or("N/A")}, {"code", code_},        {"type", type_.value_or("N/A")}};
}

void KANonFatalErrorObject::encodeWithCoder(platform::PropertyValue::Dictionary& coder) const {
  KAObject::encodeWithCoder(coder);
  if (userInfo_) coder["userInfo"] = *userInfo_;
  KACoderValues::setString(coder, "name", name_);
  KACoderValues::setString(coder, "reason", reason_);
  coder["code"] = code_;
  // Without it a restored record would upload its type as "N/A".
  KACoderValues::setString(coder, "type", type_);
}

// The keys must match those in encodeWithCoder, and the base class restores its own part first.
// User information that is not a dictionary is passed over, leaving the field as it was.
void KANonFatalErrorObject::initWithCoder(const platform::PropertyValue::Dictionary& coder) {
  KAObject::initWithCoder(coder);
  if (const auto userInfo = KACoderValues::object(coder, "userInfo");
      userInfo && userInfo->dictionaryValue()) {
    userInfo_ = *userInfo->dictionaryValue();
  }
  name_ = KACoderValues::string(coder, "name");
  reason_ = KACoderValues::string(coder, "reason");
  code_ = KACoderValues::integer(coder, "code");
  type_ = KACoderValues::string(coder, "type");
}

}  // namespace kanalytics
