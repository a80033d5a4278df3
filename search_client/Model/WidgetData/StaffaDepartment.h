#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace searchclient {

// An HR department.
struct StaffaDepartment {
  std::int64_t deptID = 0;
  std::string deptName;

  bool operator==(const StaffaDepartment&) const = default;

  // One per entry of the object, in its key order; an entry whose key is no decimal 64-bit integer
  // or whose value is no text is left out.
  static std::vector<StaffaDepartment> staffaDepartmentsFromResponse(const nlohmann::json& departments);
};

}  // namespace searchclient
