#pragma once

#include <memory>
#include <string>

namespace platform {
class UserActivity;
}

namespace deviceshell {

// The phone's system-wide search, as a person meets the app's entries there: the items the app
// indexed and the activity it last offered to the search. Main thread only.
class PhoneSearch {
 public:
  // What a tap on the entry titled `title` hands the app: the item's continuation (the newest of
  // several items of that title), else the offered activity itself; none when no entry has it.
  static std::shared_ptr<platform::UserActivity> entryTitled(const std::string& title);
};

}  // namespace deviceshell
