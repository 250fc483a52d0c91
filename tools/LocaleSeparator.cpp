// Locale name to decimal separator, following Qt's reading of a name: the
// parts language[_Script][_TERRITORY], then a codeset or modifier that does
// not count; a script or territory the data does not know is passed over.
// The table holds Qt's own answers (tools/make-locale-table.cpp writes it).
#include "LocaleSeparator.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace localenames {

namespace {

struct LocaleEntry {
    std::string_view name;
    std::string_view value;
};

#include "LocaleSeparatorTable.inc"

std::optional<std::string_view> find(const LocaleEntry *first, const LocaleEntry *last, std::string_view name)
{
    const LocaleEntry *found
        = std::lower_bound(first, last, name, [](const LocaleEntry &e, std::string_view n) { return e.name < n; });
    if (found != last && found->name == name)
        return found->value;
    return std::nullopt;
}

template <std::size_t N>
std::optional<std::string_view> find(const LocaleEntry (&table)[N], std::string_view name)
{
    return find(table, table + N, name);
}

bool isAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isScript(std::string_view tag)
{
    if (tag.size() != 4)
        return false;
    for (std::size_t i = 0; i < kScripts.size(); i += 4)
        if (kScripts.substr(i, 4) == tag)
            return true;
    return false;
}

std::string lower(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::string upper(std::string_view text)
{
    std::string result(text);
    for (char &c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

struct NameParts {
    std::string language;
    std::string script;
    std::string territory;
};

// Splits "language[_Script][_TERRITORY]": parts are runs of ASCII letters
// and digits, each ended by '_', '-', '.' or '@', and reading stops at the
// first part that is not such a run.  The second part is the territory
// unless it is a script.
std::optional<NameParts> split(std::string_view name)
{
    NameParts parts;
    enum { Language, Script, Territory, Done } state = Language;
    while (!name.empty() && state != Done) {
        const std::size_t end = std::min(name.find_first_of("_-.@"), name.size());
        const std::string_view tag = name.substr(0, end);
        if (tag.empty() || !std::all_of(tag.begin(), tag.end(), isAsciiLetterOrDigit))
            break;
        name.remove_prefix(end);
        const bool more = !name.empty();
        if (more)
            name.remove_prefix(1);
        switch (state) {
        case Language:
            if (tag.size() != 2 && tag.size() != 3)
                return std::nullopt;
            parts.language = lower(tag);
            state = more ? Script : Done;
            break;
        case Script:
            if (isScript(tag)) {
                parts.script = tag;
                state = more ? Territory : Done;
                break;
            }
            [[fallthrough]];
        case Territory:
            parts.territory = upper(tag);
            state = Done;
            break;
        case Done:
            break;
        }
    }
    if (state == Language)
        return std::nullopt;
    return parts;
}

} // namespace

std::string decimalSeparator(std::string_view localeName)
{
    const std::optional<NameParts> parts = split(localeName);
    if (!parts)
        return ".";  // "C", "POSIX", or no name at all
    std::string language = parts->language;
    if (const auto code = find(kLanguageAliases, language))
        language = *code;

    if (!parts->script.empty()) {
        const std::string withScript = language + '_' + parts->script;
        if (!parts->territory.empty())
            if (const auto value = find(kSeparators, withScript + '_' + parts->territory))
                return std::string(*value);
        if (const auto value = find(kSeparators, withScript))
            return std::string(*value);
        // A script the language is not written in counts for nothing.
    }
    if (!parts->territory.empty())
        if (const auto value = find(kSeparators, language + '_' + parts->territory))
            return std::string(*value);
    if (const auto value = find(kSeparators, language))
        return std::string(*value);
    return ".";
}

std::string numericLocaleName()
{
    for (const char *variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char *value = std::getenv(variable);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return "C";
}

} // namespace localenames
