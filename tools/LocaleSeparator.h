// The decimal separator of a locale, decided from the locale's name alone, as
// the window's toolkit decides it: whether or not the C library has that
// locale installed.
#pragma once

#include <string>
#include <string_view>

namespace localenames {

// The separator of a name such as "cs_CZ.UTF-8", "de-CH", "sr_Latn_RS" or
// "C": "," for Czech, "." for English or an unknown name.
std::string decimalSeparator(std::string_view localeName);

// The locale name that decides numbers: the first of LC_ALL, LC_NUMERIC and
// LANG that is set and not empty, or "C".
std::string numericLocaleName();

} // namespace localenames
