// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Entry of the widget tests: an application with the program's look, then
// GoogleTest.  The tests run on Qt's offscreen platform unless told otherwise.
#include <gtest/gtest.h>

#include <QApplication>

#include <clocale>
#include <cstdio>

#include "support/ExitStatus.h"
#include "ui/Look.h"

namespace {

// QApplication has set the C library's locale from the environment, as it
// does in the program.  A locale the C library cannot load leaves it at "C",
// where faults that only a real locale shows (a decimal comma from printf)
// hide: refuse to run rather than pass in a world no user has.
bool cLibraryTookTheLocale()
{
    const QByteArray wanted = qgetenv("RODHEAT_CS_LOCALE");
    if (wanted.isEmpty() || qgetenv("LANG") != wanted)
        return true;
    const char *numeric = std::setlocale(LC_NUMERIC, nullptr);
    if (numeric != nullptr && wanted == numeric)
        return true;
    std::fprintf(stderr,
                 "The C library does not know the locale %s (LOCPATH=%s). Build it with\n"
                 "  localedef -i cs_CZ -f UTF-8 DIR/%s\n"
                 "and run the tests with LOCPATH=DIR, as scripts/dev.sh test does.\n",
                 wanted.constData(), qgetenv("LOCPATH").constData(), wanted.constData());
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!cLibraryTookTheLocale())
        return 1;
    applyDesignLook(app);
    testing::InitGoogleTest(&argc, argv);
    return testExitStatus(RUN_ALL_TESTS());
}
