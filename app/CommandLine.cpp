// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command-line options: the usage text in Czech or English,
// the version, and a one-line complaint with status 2 for anything unknown.
// Nothing here touches Qt, so all of it works with no display at all.
#include "CommandLine.h"

#include "Version.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace {

const char czechUsage[] = R"(Použití: rodheat [--help | --version]

Vedení tepla v tyči: výuková animace pro hodiny fyziky.  Program zakryje
obrazovku černým pozadím a doprostřed postaví okno se dvěma tyčemi; malý
křížek vpravo nahoře ho ukončí.  Všechny popisky jsou česky.

Volby:
  -h, --help       vypíše tuto nápovědu a skončí
  -V, --version    vypíše verzi programu a skončí

Klávesnice:
  Tab, Shift+Tab           přechod mezi ovládacími prvky
  Mezerník, Enter          stiskne zaměřené tlačítko nebo obrázek
  Šipky, Page Up/Down      posunou zaměřený posuvník
  Home, End                posunou posuvník na začátek nebo konec

Prostředí:
  LC_ALL, LC_NUMERIC, LANG   desetinný oddělovač ukazatelů (čárka v českém
                             a slovenském prostředí, jinak tečka)
  QT_SCALE_FACTOR            zvětšení celého okna, např. 2 pro projektor
  QT_SCREEN_SCALE_FACTORS    zvětšení pro každou obrazovku zvlášť
  QT_QPA_PLATFORM            grafická platforma Qt (xcb, wayland, offscreen)
  DISPLAY                    displej X, na kterém se okno otevře
  PULSE_SERVER               zvukový server pro mluvený komentář

Návratový kód:
  0   uživatel program ukončil
  1   program se nemohl spustit, například bez displeje
  2   neznámá volba nebo argument

Podrobnosti: man rodheat
)";

const char englishUsage[] = R"(Usage: rodheat [--help | --version]

Heat along a rod: a classroom animation for physics lessons.  The program
covers the screen with a black backdrop and places a window with two rods in
its middle; the small cross at its top right quits.  Every caption is Czech.

Options:
  -h, --help       print this help and exit
  -V, --version    print the program's version and exit

Keys:
  Tab, Shift+Tab           move between the controls
  Space, Enter             press the focused button or picture
  arrow keys, Page Up/Down move the focused slider
  Home, End                move the slider to its start or end

Environment:
  LC_ALL, LC_NUMERIC, LANG   the readouts' decimal separator (a comma in a
                             Czech or Slovak locale, a full stop otherwise)
  QT_SCALE_FACTOR            enlarge the whole window, e.g. 2 for a projector
  QT_SCREEN_SCALE_FACTORS    a scale for each screen
  QT_QPA_PLATFORM            Qt's window system platform (xcb, wayland, offscreen)
  DISPLAY                    the X display the window opens on
  PULSE_SERVER               the sound server for the spoken commentary

Exit status:
  0   the user quit the program
  1   the program could not start, for example with no display
  2   an unknown option or argument

More: man rodheat
)";

// The locale that decides the language of messages, as the C library picks
// it: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
// English for an English locale and for C or POSIX, whose messages are
// English; Czech, the program's own language, otherwise.
bool englishMessages()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(name);
        if (!value || !*value)
            continue;
        const std::string_view locale(value);
        const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
        return language == "en" || language == "C" || language == "POSIX";
    }
    return false;
}

// Qt's own options, which QApplication takes out of the arguments: those
// followed by a value, and those that stand alone.  The session manager
// restarts a program with -session.
constexpr std::array<std::string_view, 14> qtOptionsWithValue{
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "display", "geometry", "title", "name", "style", "stylesheet", "session"};
constexpr std::array<std::string_view, 5> qtFlags{"reverse", "nograb", "dograb", "sync", "widgetcount"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N> &names, std::string_view name)
{
    for (std::string_view known : names)
        if (known == name)
            return true;
    return false;
}

} // namespace

int answerCommandLine(int argc, char **argv, std::FILE *out, std::FILE *err)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "-h" || argument == "--help") {
            std::fputs(englishMessages() ? englishUsage : czechUsage, out);
            return std::fflush(out) == 0 ? 0 : 1;
        }
        if (argument == "-V" || argument == "--version") {
            std::fputs("rodheat " RODHEAT_VERSION "\n", out);
            return std::fflush(out) == 0 ? 0 : 1;
        }
        // Qt takes -name and --name alike, and a value after it or after '='.
        std::string_view name = argument;
        if (name.starts_with("--"))
            name.remove_prefix(2);
        else if (name.starts_with("-"))
            name.remove_prefix(1);
        const bool isOption = name.size() < argument.size() && !name.empty();
        const std::size_t equals = name.find('=');
        const std::string_view bare = name.substr(0, equals);
        if (isOption && listed(qtOptionsWithValue, bare)) {
            if (equals == std::string_view::npos)
                ++i;
            continue;
        }
        if (isOption && equals == std::string_view::npos && listed(qtFlags, bare))
            continue;
        const bool english = englishMessages();
        if (isOption)
            std::fprintf(err, english ? "rodheat: unknown option '%s' (see rodheat --help)\n"
                                      : "rodheat: neznámá volba „%s“ (viz rodheat --help)\n",
                         argv[i]);
        else
            std::fprintf(err, english ? "rodheat: unexpected argument '%s' (see rodheat --help)\n"
                                      : "rodheat: nečekaný argument „%s“ (viz rodheat --help)\n",
                         argv[i]);
        return 2;
    }
    return keepRunning;
}
