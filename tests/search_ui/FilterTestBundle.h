#pragma once

#include <filesystem>
#include <string>

namespace searchkittest {

// The kit's bundle replaced, for the life of the object, by one in `directory` holding a filter
// option list and an English string table of the test's own (and the kit's store model); the texts and option
// list read before are forgotten on the way in and out.
class FilterTestBundle {
 public:
  // A small option list: most services with a first option or two, "lorra" missing and "chartr"
  // not a dictionary. Empty text: no "FilterProperties.plist" at all.
  static const std::string kOptionList;
  // Display texts for some of its options, and titles of the modules.
  static const std::string kStrings;

  explicit FilterTestBundle(const std::filesystem::path& directory,
                            const std::string& optionList = kOptionList,
                            const std::string& strings = kStrings);
  ~FilterTestBundle();
  FilterTestBundle(const FilterTestBundle&) = delete;
  FilterTestBundle& operator=(const FilterTestBundle&) = delete;
};

}  // namespace searchkittest
