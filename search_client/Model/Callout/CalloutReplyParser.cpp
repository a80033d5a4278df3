/*
 * Turns a callout reply into the record of the service that was asked. Each public method only
 * picks the record type, the error line and the service name, and hands them to recordFrom, which
 * does the check, the building and the reporting. The caller owns the returned record and must
 * test it for null.
 */
#include "search_client/Model/Callout/CalloutReplyParser.h"

#include <nlohmann/json.hpp>

#include "search_client/Config/ClientKitEventTracker.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Config/SearchClientKitLogger.h"

namespace searchclient {
namespace {

using Services = KSClientServiceNameConstants;

// The record built from an object reply; otherwise none, logged and told to the listener.
template <typename Record, typename... Extra>
std::unique_ptr<Record> recordFrom(const nlohmann::json& reply, const char* errorLine,
                                   const char* serviceName, Extra... extra) {
  // Only the outer shape is checked: an empty object still gives a record, with nothing filled in,
  // while an array, a text or null gives none.
  if (reply.is_object()) return std::make_unique<Record>(reply, extra...);
  SearchClientKitLogger::errorLog(errorLine);
  // The listener is told only which service failed; the reply itself is not passed on.
  ClientKitEventTracker::invalidCalloutResponse(serviceName);
  return nullptr;
}

}  // namespace

std::unique_ptr<QuilloCallout> CalloutReplyParser::quilloCalloutFromResponse(const nlohmann::json& reply) {
  return recordFrom<QuilloCallout>(reply, " Quillo callout response is not in valid Form", Services::Quillo);
}

std::unique_ptr<TriboCallout> CalloutReplyParser::triboCalloutFromResponse(const nlohmann::json& reply) {
  return recordFrom<TriboCallout>(reply, " Tribo callout response is not in valid Form", Services::Tribo);
}

std::unique_ptr<HelpaCallout> CalloutReplyParser::helpaCalloutFromResponse(
    const nlohmann::json& reply, std::optional<std::int64_t> moduleID) {
  // The module travels through recordFrom's extra argument to the constructor. An unknown or
  // absent module still gives a record, not null, because the check looks at the reply alone.
  return recordFrom<HelpaCallout>(reply, " Helpa callout response is not in valid Form", Services::Helpa,
                                  moduleID);
}

std::unique_ptr<LorraCallout> CalloutReplyParser::lorraCalloutFromResponse(const nlohmann::json& reply) {
  return recordFrom<LorraCallout>(reply, " Lorra callout response is not valid", Services::Lorra);
}

std::unique_ptr<SalixCallout> CalloutReplyParser::salixCalloutFromResponse(const nlohmann::json& reply) {
  return recordFrom<SalixCallout>(reply, " Salix callout response is not in valid Form", Services::Salix);
}

std::unique_ptr<BlastrCallout> CalloutReplyParser::blastrCalloutFromResponse(const nlohmann::json& reply) {
  return recordFrom<BlastrCallout>(reply, " Blastr callout response is not in valid Form", Services::Blastr);
}

std::unique_ptr<HelpPageCallout> CalloutReplyParser::helpPageCalloutFromResponse(
    const nlohmann::json& reply) {
  return recordFrom<HelpPageCallout>(reply, " Help Page callout response is not in valid Form",
                                     Services::HelpPages);
}

}  // namespace searchclient
