/*
 * Converts the whole rule book between JSON text and records, and turns failures into error
 * values. The member functions for text forward to the free ones, which parse or dump it and call
 * fromJSONDictionary or JSONDictionary for the records. Those two raise; the text functions catch
 * the failure and return nothing with `error` set. On success `error` is left as it was, so test
 * the result, not the error.
 */
#include "KAnalytics/common/Modal/SRModel.h"

#include "KAnalytics/common/Modal/SRJSONReading.h"

namespace kanalytics {
namespace {

platform::Error conversionError(const std::exception& failure) {
  return platform::Error(SRModel::kErrorDomain, -1, {{"exception", failure.what()}});
}

}  // namespace

const std::map<std::string, std::string>& SRModel::properties() {
  static const std::map<std::string, std::string> table = {{"criteria", "criteria"}};
  return table;
}

SRModel SRModel::fromJSONDictionary(const nlohmann::json& dictionary) {
  SRJSONReading::checkKeys(dictionary, properties(), false);
  SRModel model;
  // One criterion that raises rejects the whole book.
  model.criteria = SRJSONReading::map<SRCriterion>(dictionary, "criteria", &SRCriterion::fromJSONDictionary);
  return model;
}

nlohmann::json SRModel::JSONDictionary() const {
  return {{"criteria", SRJSONReading::listJSON(criteria, "criteria")}};
}

std::optional<SRModel> SRModel::fromData(const std::string& data, std::optional<platform::Error>& error) {
  return SRModelFromData(data, error);
}

std::optional<SRModel> SRModel::fromJSON(const std::string& json, std::optional<platform::Error>& error) {
  return SRModelFromJSON(json, error);
}

std::optional<std::string> SRModel::toData(std::optional<platform::Error>& error) const {
  return SRModelToData(*this, error);
}

std::optional<std::string> SRModel::toJSON(std::optional<platform::Error>& error) const {
  return SRModelToJSON(*this, error);
}

std::optional<SRModel> SRModelFromData(const std::string& data, std::optional<platform::Error>& error) {
  nlohmann::json value;
  try {
    value = nlohmann::json::parse(data);
  } catch (const nlohmann::json::exception& failure) {
    error = platform::Error::withDescription(SRModel::kReaderErrorDomain, failure.id, failure.what());
    return std::nullopt;
  }
  // Text such as 5 is valid JSON, so it passes the first step and fails in this one, because
  // checkKeys wants an object; its error is thus the "JSONSerialization" one.
  try {
    return SRModel::fromJSONDictionary(value);
  } catch (const SRConversionFailure& failure) {
    error = conversionError(failure);
    return std::nullopt;
  }
}

std::optional<SRModel> SRModelFromJSON(const std::string& json, std::optional<platform::Error>& error) {
  return SRModelFromData(json, error);
}

std::optional<std::string> SRModelToData(const SRModel& model, std::optional<platform::Error>& error) {
  // Catches more than SRConversionFailure, because dump itself throws on text that is not valid
  // UTF-8.
  try {
    return model.JSONDictionary().dump();
  } catch (const std::exception& failure) {
    error = conversionError(failure);
    return std::nullopt;
  }
}

std::optional<std::string> SRModelToJSON(const SRModel& model, std::optional<platform::Error>& error) {
  return SRModelToData(model, error);
}

}  // namespace kanalytics
