/*
 * Checks the text given for an error number, both when the system knows it and when it does not.
 */
#include "platform/SystemError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(SystemError, KnownCodeGivesTheSystemText)
{
    EXPECT_EQ(platform::SystemErrorText(ENOENT), QStringLiteral("No such file or directory"));
    ASSERT_TRUE(platform::SystemMessage(ENOSPC).has_value());
}

TEST(SystemError, UnknownCodeFallsBackToItsNumberAndLow16Bits)
{
    EXPECT_FALSE(platform::SystemMessage(99999).has_value());
    // 99999 is 0x1869f, of which the low 16 bits are 0x869f.
    EXPECT_EQ(platform::SystemErrorText(99999), QStringLiteral("Unknown error 99999 (0x0000869f)"));
    // The decimal part is the same 32 bits read as signed.
    EXPECT_EQ(platform::SystemErrorText(0x80070005u), QStringLiteral("Unknown error -2147024891 (0x00000005)"));
}

} // namespace
