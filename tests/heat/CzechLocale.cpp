// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs every heat test with the C library in the Czech locale, as it is in
// the program on a Czech desktop once the window toolkit has set the locale
// from the environment: printf and friends then write a decimal comma, and
// the readouts must not care.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace {

class CzechCLibrary : public testing::Environment {
public:
    void SetUp() override
    {
        const char *name = std::getenv("RODHEAT_CS_LOCALE");
        const std::string locale = name != nullptr && *name != '\0' ? name : "cs_CZ.UTF-8";
        const char *path = std::getenv("LOCPATH");
        ASSERT_NE(std::setlocale(LC_ALL, locale.c_str()), nullptr)
            << "the C library does not know the locale " << locale << " (LOCPATH=" << (path ? path : "")
            << "); build it with `localedef -i cs_CZ -f UTF-8 DIR/" << locale
            << "` and run the tests with LOCPATH=DIR, as scripts/dev.sh test does";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the locale " << locale << " is not a Czech one";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

const testing::Environment *const kCzechCLibrary = testing::AddGlobalTestEnvironment(new CzechCLibrary);

} // namespace
