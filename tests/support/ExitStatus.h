// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a test program tells CTest when its tests are done: 1 if any test
// failed, 77 (reported as skipped) only when none failed and some could
// not run, 0 when all ran and passed.  GoogleTest's own status counts a
// skipped test as passed, and a program whose output merely mentions a skip
// would hide a failure beside it.
#pragma once

#include <gtest/gtest.h>

constexpr int kSkippedStatus = 77;

inline int testExitStatus(int gtestResult)
{
    if (gtestResult != 0 || testing::UnitTest::GetInstance()->failed_test_count() > 0)
        return 1;
    return testing::UnitTest::GetInstance()->skipped_test_count() > 0 ? kSkippedStatus : 0;
}
