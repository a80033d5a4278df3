/*
 * Resolves redirect locations against one fixed base URL and compares the whole resulting address.
 * Each table row becomes a test of its own, and a row without an expected address means that the
 * resolver must refuse the reference.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/foundation/URL.h"
#include "platform/web/URLReferenceResolver.h"

using platform::URL;
using platform::web::URLReferenceResolver;

namespace {

struct ReferenceCase {
  const char* name;
  const char* reference;
  std::optional<std::string> resolved;
};

// Found by the test framework through the parameter's namespace; without it a failure would print
// the struct as raw bytes.
void PrintTo(const ReferenceCase& param, std::ostream* out) { *out << '"' << param.reference << '"'; }

class DeviceRedirectLocation : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(DeviceRedirectLocation, ResolvesAgainstTheURLItCameFrom) {
  const auto base = URL::make("https://a.test/b/c/d;p?q");
  ASSERT_TRUE(base);

  const auto resolved = URLReferenceResolver::resolve(*base, GetParam().reference);

  // Stops the test on a mismatch, so the expected value can be dereferenced below whenever a
  // result exists.
  ASSERT_EQ(resolved.has_value(), GetParam().resolved.has_value());
  if (resolved) {
    EXPECT_EQ(resolved->absoluteString(), *GetParam().resolved);
  }
}

// The last segment of the base, "d;p", gives way to a relative path, so "g" becomes /b/c/g; "../g"
// also drops c and gives /b/g. Parents beyond the root are ignored: "../../../g" ends at /g. A
// query alone keeps the path, and a fragment alone keeps path and query. A blank or a malformed
// escape gives no URL.
INSTANTIATE_TEST_SUITE_P(
    Device, DeviceRedirectLocation,
    ::testing::Values(ReferenceCase{"app_scheme", "kkvmdm://oauthredirect?code=abc",
                                    "kkvmdm://oauthredirect?code=abc"},
                      ReferenceCase{"other_host", "https://other.test/x", "https://other.test/x"},
                      ReferenceCase{"sibling", "g", "https://a.test/b/c/g"},
                      ReferenceCase{"sibling_dot", "./g", "https://a.test/b/c/g"},
                      ReferenceCase{"sibling_folder", "g/", "https://a.test/b/c/g/"},
                      ReferenceCase{"absolute_path", "/g", "https://a.test/g"},
                      ReferenceCase{"network_path", "//g/h", "https://g/h"},
                      ReferenceCase{"query_only", "?y", "https://a.test/b/c/d;p?y"},
                      ReferenceCase{"path_query_fragment", "g?y#s", "https://a.test/b/c/g?y#s"},
                      ReferenceCase{"fragment_only", "#s", "https://a.test/b/c/d;p?q#s"},
                      ReferenceCase{"empty", "", "https://a.test/b/c/d;p?q"},
                      ReferenceCase{"current_folder", ".", "https://a.test/b/c/"},
                      ReferenceCase{"parent_folder", "..", "https://a.test/b/"},
                      ReferenceCase{"parent_sibling", "../g", "https://a.test/b/g"},
                      ReferenceCase{"grandparent", "../..", "https://a.test/"},
                      ReferenceCase{"above_the_root", "../../../g", "https://a.test/g"},
                      ReferenceCase{"dots_in_absolute_path", "/./g/../h", "https://a.test/h"},
                      ReferenceCase{"blank_inside", "step 2", std::nullopt},
                      ReferenceCase{"bad_escape", "/bad%zz", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
