// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Entry of the tests that need no Qt application: GoogleTest, with an exit
// status that tells CTest a skip from a pass.
#include <gtest/gtest.h>

#include "support/ExitStatus.h"

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    return testExitStatus(RUN_ALL_TESTS());
}
