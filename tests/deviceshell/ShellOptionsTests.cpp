/*
 * Checks how the shell's command line becomes a ShellOptions, or a reason for refusing it. parse()
 * returns an empty optional on bad input and writes the reason to the string passed in, which a
 * good case prints should its assertion fail. Options not given stay absent, and absent routes
 * mean the embedded servers. Bad command lines sit in one table, run by a parameterised test that
 * compares the whole message, so a change of wording in the parser has to be matched here.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "deviceshell/ShellOptions.h"

using deviceshell::ShellOptions;
using Route = ShellOptions::HostRoute;

namespace {

TEST(ShellOptionsParse, WithoutArgumentsEverythingIsTheDefault) {
  std::string error;
  const auto options = ShellOptions::parse({}, error);

  ASSERT_TRUE(options) << error;
  EXPECT_FALSE(options->deviceDirectory);
  EXPECT_FALSE(options->serverRoutes) << "the embedded servers";
  EXPECT_FALSE(options->script);
  EXPECT_FALSE(options->extension);
}

TEST(ShellOptionsParse, TakesEveryOptionInAnyOrder) {
  std::string error;
  const auto options =
      ShellOptions::parse({"--script", "run.txt", "--extension", "/lib/ext.so", "--device", "/tmp/phone",
                           "--servers", "accounts.kelo.test=127.0.0.1:8443,search.kelo.test=[::1]:9000"},
                          error);

  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->deviceDirectory, "/tmp/phone");
  EXPECT_EQ(options->script, "run.txt");
  EXPECT_EQ(options->extension, "/lib/ext.so");
  // Routes keep the order they were given in. The brackets only keep an IPv6 address's colons
  // apart from the port's, so [::1]:9000 is stored as address ::1 and port 9000.
  EXPECT_EQ(options->serverRoutes, (std::vector<Route>{{"accounts.kelo.test", "127.0.0.1", 8443},
                                                       {"search.kelo.test", "::1", 9000}}));
}

// A bare name is the file in the current folder, as a person means it, not a library the loader
// looks for on the system's path; any other path stays as written.
TEST(ShellOptionsParse, AnExtensionNamedWithoutAFolderIsTheFileInTheCurrentOne) {
  for (const auto& [given, taken] : std::vector<std::pair<std::string, std::string>>{
           {"libext.so", "./libext.so"}, {"lib/ext.so", "lib/ext.so"}, {"./ext.so", "./ext.so"}}) {
    std::string error;
    const auto options = ShellOptions::parse({"--extension", given}, error);

    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->extension, taken) << given;
  }
}

TEST(ShellOptionsParse, TheAuthorityGoesWithRoutesAndHelpTakesNoValue) {
  std::string error;
  // With --help first, a parser that took a value for it would swallow --servers and stumble over
  // the route list. The routes have to be there too, since --ca without them is refused.
  const auto options =
      ShellOptions::parse({"--help", "--servers", "accounts.kelo.test=127.0.0.1:8443", "--ca", "/tmp/kelo-ca.pem"}, error);

  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->helpWanted);
  EXPECT_EQ(options->certificateAuthority, "/tmp/kelo-ca.pem");
  EXPECT_FALSE(ShellOptions::parse({}, error)->helpWanted);
}

TEST(ShellOptionsHelp, ListsEachOptionOnALineOfItsOwn) {
  const auto help = ShellOptions::help("keyvant");
  std::istringstream lines(help);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, ShellOptions::usage("keyvant"));
  // Searching for a space from index 2 skips the two-space indent, so a line starting "  --ca
  // FILE" is cut to "  --ca". A description wrapped onto a second line would show up here as an
  // extra name.
  std::vector<std::string> names;
  while (std::getline(lines, line)) names.push_back(line.substr(0, line.find(' ', 2)));
  EXPECT_EQ(names, (std::vector<std::string>{"  --device", "  --servers", "  --ca", "  --script", "  --extension",
                                             "  --help"}));
}

TEST(ShellOptionsParse, EmbeddedServersAreNamedOrLeftOut) {
  std::string error;
  const auto options = ShellOptions::parse({"--servers", "embedded"}, error);

  ASSERT_TRUE(options) << error;
  // Naming the embedded servers gives the same absent list as leaving --servers out, so readers of
  // the options have one case to handle.
  EXPECT_FALSE(options->serverRoutes);
}

// One refused command line. Its name becomes part of the test's name, so it must be unique in the
// table and made of letters, digits or underscores.
struct BadArguments {
  const char* name;
  std::vector<std::string> arguments;
  const char* error;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name instead
// of the struct's raw bytes.
std::ostream& operator<<(std::ostream& stream, const BadArguments& each) { return stream << each.name; }

class ShellOptionsBad : public testing::TestWithParam<BadArguments> {};

TEST_P(ShellOptionsBad, AreRefusedWithTheReason) {
  std::string error;
  EXPECT_FALSE(ShellOptions::parse(GetParam().arguments, error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ShellOptionsBad,
    testing::Values(BadArguments{"UnknownOption", {"--verbose"}, "unknown option \"--verbose\""},
                    BadArguments{"StrayWord", {"script.txt"}, "unknown option \"script.txt\""},
                    BadArguments{"MissingValue", {"--device"}, "--device needs a value"},
                    BadArguments{"GivenTwice", {"--script", "a", "--script", "b"}, "--script is given twice"},
                    BadArguments{"EmptyPath", {"--extension", ""}, "--extension: the path is empty"},
                    BadArguments{"RouteWithoutAddress",
                                 {"--servers", "accounts.kelo.test"},
                                 "--servers: \"accounts.kelo.test\" is not HOST=ADDR:PORT"},
                    BadArguments{"RouteWithoutPort",
                                 {"--servers", "accounts.kelo.test=127.0.0.1"},
                                 "--servers: \"accounts.kelo.test=127.0.0.1\" is not HOST=ADDR:PORT"},
                    BadArguments{"RouteWithPortZero",
                                 {"--servers", "a.test=127.0.0.1:0"},
                                 "--servers: \"a.test=127.0.0.1:0\" is not HOST=ADDR:PORT"},
                    BadArguments{"RouteWithPortTooHigh",
                                 {"--servers", "a.test=127.0.0.1:65536"},
                                 "--servers: \"a.test=127.0.0.1:65536\" is not HOST=ADDR:PORT"},
                    BadArguments{"RouteWithSignedPort",
                                 {"--servers", "a.test=127.0.0.1:+80"},
                                 "--servers: \"a.test=127.0.0.1:+80\" is not HOST=ADDR:PORT"},
                    BadArguments{"RouteWithoutHost",
                                 {"--servers", "=127.0.0.1:80"},
                                 "--servers: \"=127.0.0.1:80\" is not HOST=ADDR:PORT"},
                    BadArguments{"EmptyRouteInTheList",
                                 {"--servers", "a.test=127.0.0.1:80,"},
                                 "--servers: \"\" is not HOST=ADDR:PORT"},
                    BadArguments{"AuthorityForTheEmbeddedServers",
                                 {"--ca", "kelo-ca.pem"},
                                 "--ca goes with --servers HOST=ADDR:PORT,...; the embedded servers bring their own"},
                    BadArguments{"HelpGivenTwice", {"--help", "--help"}, "--help is given twice"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
