// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own command-line options, answered before any window or
// display is needed: --help, --version, and a one-line complaint about an
// option or argument it does not know.
#pragma once

#include <cstdio>

// What answerCommandLine() returns when the program is to go on and start.
inline constexpr int keepRunning = -1;

// Reads the arguments.  For --help, --version or a mistake, writes the answer
// (to out, or the complaint to err) and returns the exit status; otherwise
// returns keepRunning.  Qt's own options (-platform, -session and the like)
// pass through to the application.
int answerCommandLine(int argc, char **argv, std::FILE *out = stdout, std::FILE *err = stderr);
