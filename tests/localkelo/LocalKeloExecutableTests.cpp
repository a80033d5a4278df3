#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "localkelo/LocalKelo.h"

namespace {

// What the executable prints when started with its input already at its end, so it stops at once.
std::string printedRoutes(const std::filesystem::path& certificate) {
  const std::string command =
      std::string("'") + LOCALKELO_EXECUTABLE + "' --ca-out '" + certificate.string() + "' </dev/null";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    for (std::size_t count; (count = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, count);
    EXPECT_EQ(pclose(pipe), 0) << output;
  }
  return output;
}

TEST(LocalKeloExecutableTest, PrintsARouteForEveryHostTheAppReachesTheStoreLookupsToo) {
  const auto certificate =
      std::filesystem::temp_directory_path() / ("localkelo-test-ca-" + std::to_string(getpid()) + ".pem");
  const auto output = printedRoutes(certificate);
  std::filesystem::remove(certificate);
  const auto options = output.substr(output.find("keyvant options --servers "));
  for (const std::string host : {"accounts.kelo.test", "search.kelo.test", "analytics.kelo.test",
                                 localkelo::LocalKelo::kStoreLookupHost}) {
    EXPECT_NE(output.find(host + " 127.0.0.1:"), std::string::npos) << host << output;
    EXPECT_NE(options.find(host + "=127.0.0.1:"), std::string::npos) << host << options;
  }
}

}  // namespace
