/*
 * Fills a KeptLog past its limit on entries and then past its limit on bytes, to show that the
 * oldest entries go first and the newest stays. The size function counts only the path, so byte
 * totals can be read off the literals.
 */
#include <gtest/gtest.h>

#include <cstddef>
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

std::size_t pathBytes(const RecordedAnswer& answer) { return answer.path.size(); }

TEST(KeptLog, KeepsTheLatestEntriesInTheOrderTheyCame) {
  // 1000 bytes are out of reach here, so only the limit of 3 entries decides.
  KeptLog<RecordedAnswer> log(3, 1000, pathBytes);
  log.append({"GET", "/1", 200, {}});
  log.append({"GET", "/2", 404, {}});
  EXPECT_EQ(pathsOf(log.entries()), (std::vector<std::string>{"/1", "/2"}));

  for (const auto* path : {"/3", "/4", "/5"}) log.append({"GET", path, 200, {}});

  EXPECT_EQ(pathsOf(log.entries()), (std::vector<std::string>{"/3", "/4", "/5"}));

  log.clear();
  log.append({"GET", "/6", 200, {}});
  EXPECT_EQ(pathsOf(log.entries()), (std::vector<std::string>{"/6"}));
}

TEST(KeptLog, KeepsNoMoreBytesThanItWasMadeToAndAlwaysTheLatest) {
  KeptLog<RecordedAnswer> log(100, 6, pathBytes);
  // 2 + 3 + 2 = 7 bytes exceed 6, so "/1" goes and 5 remain.
  for (const auto* path : {"/1", "/22", "/3"}) log.append({"GET", path, 200, {}});
  EXPECT_EQ(pathsOf(log.entries()), (std::vector<std::string>{"/22", "/3"}));

  // 16 bytes exceed the limit alone, yet the newest entry is kept.
  log.append({"GET", "/larger-than-all", 200, {}});
  EXPECT_EQ(pathsOf(log.entries()), (std::vector<std::string>{"/larger-than-all"}));

  log.clear();
  // Exactly 6 bytes, which still fit.
  for (const auto* path : {"/1", "/2", "/3"}) log.append({"GET", path, 200, {}});
  EXPECT_EQ(pathsOf(log.entries()), (std::vector<std::string>{"/1", "/2", "/3"})) << "bytes freed by clear";
}

}  // namespace
}  // namespace localkelo
