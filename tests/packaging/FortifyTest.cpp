// The build's fortify checks are in force: a call that claims more room than its buffer has is
// stopped by the C library, before anything is written. Without them the same call just works,
// as the text fits, so this fails when the hardening is lost. (The program itself has no call
// that needs such a check at run time, so lintian cannot tell from the package.)
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>

TEST(FortifyDeathTest, AWriteClaimingMoreThanItsBufferAborts)
{
    char buffer[4];
    volatile std::size_t claimed = sizeof buffer * 2;
    EXPECT_DEATH(std::snprintf(buffer, claimed, "%s", "a"), "buffer overflow detected");
}
