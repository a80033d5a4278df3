#include <gtest/gtest.h>

#include "localkelo/LocalKelo.h"

TEST(LocalKelo, Placeholder) { EXPECT_EQ(localkelo::serversRunning(), 0); }
