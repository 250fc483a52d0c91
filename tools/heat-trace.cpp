// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// heat-trace: drives the heating animation from commands on standard input,
// with no window, and prints after each command what the window would show,
// one JSON object a line.
//
//   heat-trace [--decimal C] < commands
//
// Commands: state, start, pause, reset, length N, speed N, tick [N], step,
// sheet, model taught, model real MATERIAL.  `sheet` prints the measurement sheet instead of a JSON line: the
// rows the window adds for the runs that ended by themselves, tab-separated.
// A line that cannot be understood ends the run with status 2 and a message
// on standard error naming the line; nothing is printed for it.  Output that
// cannot be written (a full disk, a closed standard output) or input that
// cannot be read ends the run with status 1 and a message.  The default separator is the one the window would
// use: Qt's for the locale named by LC_ALL, LC_NUMERIC or LANG, whether or not
// the C library has that locale.
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "heat/HeadlessWindow.h"
#include "heat/Sheet.h"

namespace {

using heat::Caption;
using heat::HeadlessWindow;
using heat::MemoryView;
using heat::Shape;
using heat::Switch;

constexpr long long kMostTicks = 1'000'000'000;

// How much of a bad line or argument a message repeats, in characters.
constexpr std::size_t kMostEchoed = 80;

struct Command {
    std::string name;
    std::optional<long long> number;
    const heat::Material *material = nullptr;  // `model real`'s; none for `model taught`
};

class BadLine {
public:
    explicit BadLine(std::string reason)
        : reason(std::move(reason))
    {
    }
    std::string reason;
};

// The first UTF-8 character of `text`: its code point and length in bytes, or
// no code point where the bytes are not well-formed UTF-8 (then length 1).
struct Utf8Character {
    std::optional<char32_t> codePoint;
    std::size_t length = 1;
};

Utf8Character firstCharacter(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    // The lead byte gives the length, its payload, and the smallest code
    // point that needs that length (anything less is an overlong form).
    std::size_t length = 0;
    char32_t value = 0;
    char32_t lowest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        lowest = 0x10000;
    } else {
        return {};
    }
    if (text.size() < length)
        return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {};
        value = (value << 6) | (byte(i) & 0x3F);
    }
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return {value, length};
}

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// `text` as a message may repeat it: control characters and bytes that are
// not UTF-8 escaped (\t, \x00, \u0085), a backslash doubled, and cut after
// about kMostEchoed characters with an ellipsis, so that a huge or binary
// line gives a short message that shows what was there.
std::string echo(std::string_view text)
{
    std::string out;
    std::size_t shown = 0;
    while (!text.empty()) {
        const Utf8Character c = firstCharacter(text);
        std::string piece;
        char escape[16];
        if (!c.codePoint) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[0]));
            piece = escape;
        } else if (*c.codePoint == '\t') {
            piece = "\\t";
        } else if (*c.codePoint == '\\') {
            piece = "\\\\";
        } else if (*c.codePoint < 0x80 && isControl(*c.codePoint)) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(*c.codePoint));
            piece = escape;
        } else if (isControl(*c.codePoint)) {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(*c.codePoint));
            piece = escape;
        } else {
            piece = std::string(text.substr(0, c.length));
        }
        const std::size_t width = c.codePoint && piece.size() == c.length ? 1 : piece.size();
        if (shown + width > kMostEchoed) {
            out += "…";
            break;
        }
        out += piece;
        shown += width;
        text.remove_prefix(c.length);
    }
    return out;
}

// A decimal separator is one printable character that is not a digit: any
// other would make the readouts unreadable or their JSON invalid.
std::optional<std::string> separatorProblem(std::string_view separator)
{
    if (separator.empty())
        return "the decimal separator is empty";
    const Utf8Character c = firstCharacter(separator);
    if (!c.codePoint)
        return "the decimal separator is not valid UTF-8";
    if (c.length != separator.size())
        return "the decimal separator must be one character";
    if (isControl(*c.codePoint))
        return "the decimal separator is a control character";
    if (*c.codePoint >= '0' && *c.codePoint <= '9')
        return "the decimal separator is a digit";
    return std::nullopt;
}

std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
            ++end;
        if (end > i)
            result.push_back(line.substr(i, end - i));
        i = end;
    }
    return result;
}

long long parseNumber(std::string_view word, long long lowest, long long highest)
{
    long long value = 0;
    const char *first = word.data();
    const char *last = word.data() + word.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range)
        throw BadLine("number out of range");
    if (error != std::errc() || end != last)
        throw BadLine("not a whole number");
    if (value < lowest || value > highest)
        throw BadLine("number out of range");
    return value;
}

Command parse(std::string_view line)
{
    const std::vector<std::string_view> parts = words(line);
    Command command{std::string(parts.at(0)), std::nullopt};
    const std::size_t arguments = parts.size() - 1;
    auto noArguments = [&] {
        if (arguments != 0)
            throw BadLine("unexpected text after the command");
    };
    auto oneNumber = [&](long long lowest, long long highest) {
        if (arguments == 0)
            throw BadLine("missing number");
        if (arguments > 1)
            throw BadLine("unexpected text after the number");
        command.number = parseNumber(parts[1], lowest, highest);
    };

    constexpr long long intLowest = std::numeric_limits<int>::min();
    constexpr long long intHighest = std::numeric_limits<int>::max();
    if (command.name == "state" || command.name == "start" || command.name == "pause"
        || command.name == "reset" || command.name == "step" || command.name == "sheet") {
        noArguments();
    } else if (command.name == "length" || command.name == "speed") {
        oneNumber(intLowest, intHighest);
    } else if (command.name == "model") {
        if (arguments == 0)
            throw BadLine("missing model");
        if (parts[1] == "taught") {
            if (arguments > 1)
                throw BadLine("unexpected text after the model");
        } else if (parts[1] == "real") {
            if (arguments == 1)
                throw BadLine("missing material");
            if (arguments > 2)
                throw BadLine("unexpected text after the material");
            command.material = heat::materialNamed(parts[2]);
            if (!command.material)
                throw BadLine("unknown material");
        } else {
            throw BadLine("unknown model");
        }
    } else if (command.name == "tick") {
        if (arguments == 0)
            command.number = 1;
        else
            oneNumber(0, kMostTicks);
    } else {
        throw BadLine("unknown command");
    }
    return command;
}

void appendJsonString(std::string &out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

std::string stateLine(const HeadlessWindow &window)
{
    const MemoryView &view = window.view();
    std::string line = "{";
    bool first = true;
    auto key = [&](std::string_view name) {
        if (!first)
            line += ',';
        first = false;
        appendJsonString(line, name);
        line += ':';
    };
    auto text = [&](std::string_view name, Caption caption) {
        key(name);
        appendJsonString(line, view.caption(caption));
    };
    auto integer = [&](std::string_view name, int value) {
        key(name);
        line += std::to_string(value);
    };
    auto flag = [&](std::string_view name, bool value) {
        key(name);
        line += value ? "true" : "false";
    };
    // The shortest text without an exponent that reads back as the same
    // value, with at least one decimal.
    auto decimal = [&](std::string_view name, auto value) {
        key(name);
        char digits[400];
        const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed).ptr;
        const std::string_view text(digits, static_cast<std::size_t>(end - digits));
        line += text;
        if (text.find('.') == std::string_view::npos)
            line += ".0";
    };

    text("lblHT", Caption::lblHT);
    text("lblt1", Caption::lblt1);
    text("lblDT", Caption::lblDT);
    text("lblt2", Caption::lblt2);
    text("Label8", Caption::Label8);
    text("lblNazev2", Caption::lblNazev2);
    text("Button2", Caption::Button2);
    integer("Teplo1", view.width(Shape::Teplo1));
    integer("Teplo2", view.width(Shape::Teplo2));
    integer("Shape2", view.width(Shape::Shape2));
    flag("Button2Enabled", view.enabled(Switch::Button2));
    flag("Timer1Enabled", view.enabled(Switch::Timer1));
    flag("trcS2Enabled", view.enabled(Switch::trcS2));

    // Shortest text that reads back as the same float.
    key("SimTime");
    char number[32];
    const auto result = std::to_chars(number, number + sizeof number, window.clock().SimTime);
    line.append(number, result.ptr);

    // The far ends as the model has them (the taught rule's stop at the
    // heated end's 100 °C, as its readouts do) and the simulated time.
    const heat::RunControl &control = window.control();
    const bool taught = control.material() == nullptr;
    auto celsius = [](float t) { return std::min(t, 100.0f); };
    decimal("FarTemp1", taught ? celsius(control.farEnds().upper) : control.farEnds().upper);
    decimal("FarTemp2", taught ? celsius(control.farEnds().lower) : control.farEnds().lower);
    decimal("SimSeconds", control.simulatedSeconds());
    line += "}\n";
    return line;
}

constexpr std::string_view kUsage = "usage: heat-trace [--decimal C] < commands\n";

constexpr std::string_view kHelp
    = "Drives the heating animation from commands on standard input, with no window,\n"
      "and prints after each command one JSON line of what the window would show.\n"
      "\n"
      "  --decimal C   decimal separator of the readouts (default: the locale's)\n"
      "  --help        this text\n"
      "\n"
      "commands, one a line:\n"
      "  state         print only\n"
      "  start         click Start\n"
      "  pause         click Pause/Continue (ignored while it is disabled)\n"
      "  reset         click Reset\n"
      "  length N      move the length slider to N (ignored while it is disabled)\n"
      "  speed N       move the speed slider to N\n"
      "  tick [N]      N expiries of the 10 ms timer (default 1), one line each\n"
      "  step          one tick of a paused run (ignored unless paused)\n"
      "  model taught  the taught rule: the far end is hot after 0.2 s/cm * length\n"
      "                (the default; every readout as before)\n"
      "  model real M  real heat conduction in material M: copper, aluminium, iron\n"
      "                or glass.  Ignored while a run is under way; choosing another\n"
      "                model resets the readouts as reset does.  The run is\n"
      "                time-lapsed 10x, 100x, 1000x at speed 0, 1, 2 and ends when\n"
      "                the lower rod's far end reaches 50 °C.  The readouts are\n"
      "                the window's in that model: lblHT/lblDT the far end with\n"
      "                one decimal (\"45,3 °C\"), lblt1/lblt2 the simulated time,\n"
      "                stopped where that rod reached 50 °C (\"čas 54 min 18 s\"),\n"
      "                the bars the far end's share of 100 °C, SimTime the\n"
      "                simulated time in hundredths of a second.  Real runs add no\n"
      "                rows to the sheet\n"
      "  sheet         print the measurement sheet instead of a JSON line: a header\n"
      "                and one row for every length whose run ended by itself (the\n"
      "                latest run of a length), ordered by length, tab-separated:\n"
      "                length (cm), the upper and the lower rod's heating time and\n"
      "                the predicted 0.2 s/cm * length (s), as the window copies them\n"
      "\n"
      "every line also has FarTemp1 and FarTemp2, each rod's far end in °C (in\n"
      "the taught model at most 100, where its readouts stop), and SimSeconds,\n"
      "the simulated seconds since start, both models alike.\n"
      "\n"
      "numbers:\n"
      "  length and speed take a whole number from -2147483648 to 2147483647 and\n"
      "  clamp it as the slider does: length to 200..1000 (length 0 is 200),\n"
      "  speed to 0..2 (speed 7 is 2).  A number outside that range, such as\n"
      "  length 2147483648, a tick count outside 0..1000000000, or any other\n"
      "  line it cannot read ends the run with status 2 and a message naming\n"
      "  the line.\n"
      "\n"
      "Output it cannot write (a full disk, a closed standard output) or input\n"
      "it cannot read (a folder) ends the run with status 1.\n";

int usage(std::string_view problem)
{
    std::cerr << "heat-trace: " << problem << '\n' << kUsage;
    return 2;
}

// Writes `text` to standard output and hands it on at once, so that a reader
// sees each line as it comes; false where it could not, with errno saying why.
bool write(std::string_view text)
{
    errno = 0;
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

// What the run ends with when it could not `what`, errno saying why.
int failed(const char *what)
{
    const int why = errno;
    std::cerr << "heat-trace: cannot " << what;
    if (why != 0)
        std::cerr << ": " << std::strerror(why);
    std::cerr << '\n';
    return 1;
}

// What the run ends with when its output was lost: nobody would see the lines.
int outputLost()
{
    return failed("write the output");
}

// The separator the window would use: Qt reads the locale's name from the
// environment itself, so the C library need not have that locale.
std::string localeSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? std::string(".") : point.toStdString();
}

void recordRun(const HeadlessWindow &window, heat::MeasurementSheet &sheet)
{
    const MemoryView &view = window.view();
    const auto row = heat::measurementOf(view.position(heat::Slider::trcS2), view.caption(Caption::lblt1),
                                         view.caption(Caption::lblt2), view.decimalSeparator());
    if (row)
        sheet.add(*row);
}

} // namespace

int main(int argc, char **argv)
{
    std::optional<std::string> separator;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--decimal" && i + 1 < argc) {
            separator = argv[++i];
        } else if (argument.starts_with("--decimal=")) {
            separator = std::string(argument.substr(10));
        } else if (argument == "--help" || argument == "-h") {
            if (!write(std::string(kUsage) + std::string(kHelp)))
                return outputLost();
            return 0;
        } else {
            return usage("bad argument: " + echo(argument));
        }
        if (separator) {
            if (const auto problem = separatorProblem(*separator))
                return usage(*problem + ": " + echo(*separator));
        }
    }

    HeadlessWindow window(separator ? *separator : localeSeparator());
    heat::MeasurementSheet sheet;

    std::string line;
    long long lineNumber = 0;
    errno = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        if (words(line).empty())
            continue;
        Command command;
        try {
            command = parse(line);
        } catch (const BadLine &bad) {
            std::cerr << "heat-trace: line " << lineNumber << ": " << bad.reason << ": " << echo(line) << '\n';
            return 2;
        }

        if (command.name == "tick") {
            for (long long i = 0; i < *command.number && window.tick(); ++i) {
                // The tick that stops the timer is the end of the run: a row, as in the window.
                if (!window.view().enabled(Switch::Timer1))
                    recordRun(window, sheet);
                if (!write(stateLine(window)))
                    return outputLost();
            }
            continue;
        }
        if (command.name == "sheet") {
            if (!write(sheet.tabSeparated(window.view().decimalSeparator())))
                return outputLost();
            continue;
        }
        if (command.name == "start")
            window.clickStart();
        else if (command.name == "pause")
            window.clickPause();
        else if (command.name == "reset")
            window.clickReset();
        else if (command.name == "step" && window.step())
            recordRun(window, sheet);
        else if (command.name == "length")
            window.moveLength(static_cast<int>(*command.number));
        else if (command.name == "speed")
            window.moveSpeed(static_cast<int>(*command.number));
        else if (command.name == "model")
            window.chooseModel(command.material);
        if (!write(stateLine(window)))
            return outputLost();
    }
    // An input that could not be read to its end (a folder, a failing disk)
    // is no finished script.
    if (std::ferror(stdin))
        return failed("read the input");
    // Every line was handed on as it was written; closing standard output
    // reports what the system could only tell at the end (a file on a network
    // disk).  A standard output that was never open has lost nothing when
    // nothing was written to it.
    errno = 0;
    if (std::ferror(stdout) || (std::fclose(stdout) != 0 && errno != EBADF))
        return outputLost();
    return 0;
}
