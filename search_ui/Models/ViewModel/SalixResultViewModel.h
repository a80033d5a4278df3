#pragma once

#include <memory>
#include <optional>
#include <string>

#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"
#include "search_client/Model/Search/Results/SalixResult.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"

namespace searchkit {

// A row of a customer-relationship record, standard or custom module, with the metadata that
// describes its module's columns.
class SalixResultViewModel : public ResultViewModel {
 public:
  struct TitleAndSubtitle {
    std::string title;
    std::optional<std::string> subtitle;
    bool isPhoneAvailableInSubTitle = false;

    bool operator==(const TitleAndSubtitle&) const = default;
  };

  SalixResultViewModel(std::shared_ptr<const searchclient::SalixResult> result,
                       std::shared_ptr<const searchclient::SalixResultsMetaData> metaData)
      : ResultViewModel(result->entityID()),
        salixResult(std::move(result)),
        salixMetaData(std::move(metaData)) {}

  std::string getModuleName() const { return salixResult->getModuleName(); }
  // The title is the module's mandatory column ("(No title)" in the user's language without a
  // value); the subtitle and whether it is a phone number come from the module's columns.
  TitleAndSubtitle getTitleAndSubtitleAndIsPhoneAvailableInSubTitle() const;
  std::optional<std::string> getEmail() const { return salixResult->getEmail(); }
  std::optional<std::string> getPhoneNUmber() const { return salixResult->getPhoneNum(); }

  const std::shared_ptr<const searchclient::SalixResult> salixResult;
  const std::shared_ptr<const searchclient::SalixResultsMetaData> salixMetaData;
};

}  // namespace searchkit
