// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A test program whose cases pass, fail and skip on purpose: the harness
// checks what each mix tells CTest (tests/support/ExitStatus.h).
#include <gtest/gtest.h>

TEST(Probe, Passes)
{
    SUCCEED();
}

TEST(Probe, Fails)
{
    ADD_FAILURE() << "failing on purpose";
}

TEST(Probe, Skips)
{
    GTEST_SKIP() << "skipped on purpose";
}
