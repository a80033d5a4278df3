/*
 * Runs the localkelo executable as a separate process and checks the text it prints. One test
 * looks for each host's loopback address in two notations, the other compares the whole output
 * with the run shown in the README. Both pass a certificate path of their own to the shared
 * helper, which returns the captured output, and delete that file afterwards.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "localkelo/LocalKelo.h"
#include "tests/support/ReadmeBlocks.h"

namespace {

// What the executable prints when started with its input already at its end, so it stops at once.
std::string printedRoutes(const std::filesystem::path& certificate) {
  // The single quotes keep a path with spaces one shell word.
  const std::string command =
      std::string("'") + LOCALKELO_EXECUTABLE + "' --ca-out '" + certificate.string() + "' </dev/null";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    for (std::size_t count; (count = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, count);
    // pclose gives the wait status, so 0 means a normal exit with code 0.
    EXPECT_EQ(pclose(pipe), 0) << output;
  }
  return output;
}

TEST(LocalKeloExecutableTest, PrintsARouteForEveryHostTheAppReachesTheStoreLookupsToo) {
  // The process id keeps test processes running at the same time off each other's file.
  const auto certificate =
      std::filesystem::temp_directory_path() / ("localkelo-test-ca-" + std::to_string(getpid()) + ".pem");
  const auto output = printedRoutes(certificate);
  std::filesystem::remove(certificate);
  // If that command is not printed, find gives npos and substr throws std::out_of_range, which
  // fails the test.
  const auto options = output.substr(output.find("keyvant options --servers "));
  for (const std::string host : {"accounts.kelo.test", "search.kelo.test", "analytics.kelo.test",
                                 localkelo::LocalKelo::kStoreLookupHost}) {
    EXPECT_NE(output.find(host + " 127.0.0.1:"), std::string::npos) << host << output;
    EXPECT_NE(options.find(host + "=127.0.0.1:"), std::string::npos) << host << options;
  }
}

// Every port after "127.0.0.1:" as "PORT": the system picks them anew each run.
std::string withoutPorts(std::string text) {
  constexpr std::string_view kLoopback = "127.0.0.1:";
  for (auto at = text.find(kLoopback); at != std::string::npos; at = text.find(kLoopback, at + 1)) {
    const auto digits = at + kLoopback.size();
    auto end = digits;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) ++end;
    text.replace(digits, end - digits, "PORT");
  }
  return text;
}

TEST(LocalKeloExecutableTest, PrintsWhatTheReadmeShows) {
  constexpr std::string_view kReadmeAuthority = "/tmp/kelo-ca.pem";
  std::string shown;
  for (const auto& block : testsupport::readmeBlocks(KEYVANT_README)) {
    if (block.lines.empty() || block.lines.front() != "$ cmake --build build/release --target localkelo") continue;
    for (const auto& line : block.lines) {
      // Lines starting with "$ " are typed commands; the rest is output, compared newline for
      // newline.
      if (!line.starts_with("$ ")) shown += line + "\n";
    }
  }
  ASSERT_FALSE(shown.empty()) << "the README shows no run of localkelo";
  const auto certificate =
      std::filesystem::temp_directory_path() / ("localkelo-readme-ca-" + std::to_string(getpid()) + ".pem");
  // The README's certificate path gives way to this run's, so that both texts name the same file.
  for (auto at = shown.find(kReadmeAuthority); at != std::string::npos; at = shown.find(kReadmeAuthority, at + 1)) {
    shown.replace(at, kReadmeAuthority.size(), certificate.string());
  }

  const auto printed = printedRoutes(certificate);
  std::filesystem::remove(certificate);

  EXPECT_EQ(withoutPorts(printed), withoutPorts(shown));
}

}  // namespace
