#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localkelo/KeptLog.h"
#include "localkelo/LocalKelo.h"

namespace localkelo {
namespace {

std::vector<std::string> pathsOf(const std::vector<RecordedAnswer>& answers) {
  std::vector<std::string> paths;
  for (const auto& answer : answers) paths.push_back(answer.path);
  return paths;
}

TEST(KeptLog, KeepsTheLatestEntriesInTheOrderTheyCame) {
  KeptLog<RecordedAnswer> log(3);
  log.append({"GET", "/1", 200, {}});
  log.append({"GET", "/2", 404, {}});
  EXPECT_EQ(pathsOf(log.entries()), (std::vector<std::string>{"/1", "/2"}));

  for (const auto* path : {"/3", "/4", "/5"}) log.append({"GET", path, 200, {}});

  EXPECT_EQ(pathsOf(log.entries()), (std::vector<std::string>{"/3", "/4", "/5"}));

  log.clear();
  log.append({"GET", "/6", 200, {}});
  EXPECT_EQ(pathsOf(log.entries()), (std::vector<std::string>{"/6"}));
}

}  // namespace
}  // namespace localkelo
