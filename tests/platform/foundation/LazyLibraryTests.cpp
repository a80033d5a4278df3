/*
 * Tests looking up functions and variables by name in a shared library opened at run time, with
 * the C maths library as the real example, and the error texts for a missing library and a missing
 * name.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/foundation/LazyLibrary.h"

using platform::LazyLibrary;

namespace {

TEST(LazyLibrary, HandsOutTheLibrarysOwnFunctionsAndVariables) {
  const LazyLibrary maths("libm.so.6");
  auto* cosine = maths.function<double(double)>("cos");
  EXPECT_EQ(cosine(0.0), 1.0);

  // The sign the library's log-gamma leaves in its own variable: negative for -0.5.
  auto* logGamma = maths.function<double(double)>("lgamma");
  // Points at the library's own variable, so each read below sees the sign left by the latest
  // log-gamma call; the call has to come before the read.
  const int* sign = maths.variable<int>("signgam");
  EXPECT_NEAR(logGamma(-0.5), 1.2655, 1e-4);
  EXPECT_EQ(*sign, -1);
  EXPECT_NEAR(logGamma(0.5), 0.5724, 1e-4);
  EXPECT_EQ(*sign, 1);
}

// What a broken installation says: the file, or the missing name.
TEST(LazyLibrary, ALibraryThatIsMissingOrLacksTheNameSaysWhichInItsError) {
  try {
    LazyLibrary("libkeyvant-not-installed.so.1");
    // Reached only if the constructor did not throw, so a silent success also fails the test.
    ADD_FAILURE() << "a missing library opened";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("cannot load libkeyvant-not-installed.so.1"), std::string::npos)
        << error.what();
  }
  const LazyLibrary maths("libm.so.6");
  try {
    // The lookup itself has to throw; the function is never called.
    maths.function<void()>("keyvant_no_such_function");
    ADD_FAILURE() << "a missing function was found";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "libm.so.6 has no keyvant_no_such_function");
  }
}

}  // namespace
