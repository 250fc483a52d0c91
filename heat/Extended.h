// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The arithmetic type of the heating model.
//
// The model computes in 80-bit extended precision and rounds to 32-bit floats
// where it stores a value; the readouts a class sees depend on that (why 12,74 s
// and not 12,73 s).  g++ on x86-64 gives `long double` that format; elsewhere
// it is the widest type the compiler has, and the readouts may differ in the
// last place.
#pragma once

#include <cfloat>

namespace heat {

using Extended = long double;

constexpr bool kExtendedIsX87 = LDBL_MANT_DIG == 64;

} // namespace heat
