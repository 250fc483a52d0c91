// heat-trace: drives the heating animation from commands on standard input,
// with no window, and prints after each command what the window would show,
// one JSON object a line.
//
//   heat-trace [--decimal C] < commands
//
// Commands: state, start, pause, reset, length N, speed N, tick [N].
// A line that cannot be understood ends the run with status 2 and a message
// on standard error naming the line; nothing is printed for it.
#include <charconv>
#include <clocale>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "heat/HeadlessWindow.h"

namespace {

using heat::Caption;
using heat::HeadlessWindow;
using heat::MemoryView;
using heat::Shape;
using heat::Switch;

constexpr long long kMostTicks = 1'000'000'000;

struct Command {
    std::string name;
    std::optional<long long> number;
};

class BadLine {
public:
    explicit BadLine(std::string reason)
        : reason(std::move(reason))
    {
    }
    std::string reason;
};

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
        || command.name == "reset") {
        noArguments();
    } else if (command.name == "length" || command.name == "speed") {
        oneNumber(intLowest, intHighest);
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
    line += "}\n";
    return line;
}

std::string localeDecimalSeparator()
{
    if (std::setlocale(LC_NUMERIC, "") == nullptr)
        return ".";
    const char *point = std::localeconv()->decimal_point;
    const std::string separator = point != nullptr ? point : "";
    std::setlocale(LC_NUMERIC, "C");
    return separator.empty() ? "." : separator;
}

int usage(std::string_view problem)
{
    std::cerr << "heat-trace: " << problem << "\nusage: heat-trace [--decimal C] < commands\n";
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    std::optional<std::string> separator;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--decimal" && i + 1 < argc && argv[i + 1][0] != '\0') {
            separator = argv[++i];
        } else if (argument.starts_with("--decimal=") && argument.size() > 10) {
            separator = std::string(argument.substr(10));
        } else if (argument == "--help" || argument == "-h") {
            std::cout << "usage: heat-trace [--decimal C] < commands\n"
                         "commands: state, start, pause, reset, length N, speed N, tick [N]\n";
            return 0;
        } else {
            return usage("bad argument: " + std::string(argument));
        }
    }

    HeadlessWindow window(separator ? *separator : localeDecimalSeparator());

    std::string line;
    long long lineNumber = 0;
    while (std::getline(std::cin, line)) {
        ++lineNumber;
        if (words(line).empty())
            continue;
        Command command;
        try {
            command = parse(line);
        } catch (const BadLine &bad) {
            std::cout.flush();
            std::cerr << "heat-trace: line " << lineNumber << ": " << bad.reason << ": " << line << '\n';
            return 2;
        }

        if (command.name == "tick") {
            for (long long i = 0; i < *command.number && window.tick(); ++i)
                std::cout << stateLine(window);
            continue;
        }
        if (command.name == "start")
            window.clickStart();
        else if (command.name == "pause")
            window.clickPause();
        else if (command.name == "reset")
            window.clickReset();
        else if (command.name == "length")
            window.moveLength(static_cast<int>(*command.number));
        else if (command.name == "speed")
            window.moveSpeed(static_cast<int>(*command.number));
        std::cout << stateLine(window);
    }
    return 0;
}
