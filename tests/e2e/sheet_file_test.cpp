// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement sheet outlives the real program: a run finished by the
// teacher's keys is still there after the program was killed in the middle
// of the next one and started again; on a full disk the program says that it
// could not save, keeps the last good file as it was, and saves once there
// is room again.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Program.h"

namespace {

using namespace std::chrono_literals;
using namespace e2e;

// A lesson's first row: the lower rod at its 100 cm from the start, run to
// its end at ten-fold speed.
const std::string kHeader = "rodheat-mereni 1\n";
const std::string kFullLengthRow = "1000\t400\t2000\n";
// At ten-fold speed the 100 cm rod is heated through in 2 s.
constexpr auto kFullLengthRun = 2s;

std::string contentsOf(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

bool writeFile(const std::string &path, const std::string &contents)
{
    std::ofstream file(path, std::ios::binary);
    file << contents;
    file.flush();
    return bool(file);
}

// What a command printed, or nothing if it failed.
std::string outputOf(const std::string &command)
{
    std::string output;
    if (FILE *pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            output.append(buffer, n);
        if (pclose(pipe) != 0)
            output.clear();
    }
    return output;
}

class SheetOnDisk : public testing::Test {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            E2E_CANNOT_RUN("no X server (DISPLAY is not set)");
        if (!screen.ok())
            E2E_CANNOT_RUN("cannot open the display " << screen.name());
        if (std::system("command -v xdotool >/dev/null") != 0)
            E2E_CANNOT_RUN("xdotool is missing");
        std::string name = (std::filesystem::temp_directory_path() / "rodheat-sheet.XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dataHome = name;
    }

    void TearDown() override
    {
        // The program first: it may hold the folder.
        program.reset();
        if (mounted)
            umount2(dataHome.c_str(), MNT_DETACH);
        if (!dataHome.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dataHome, ignored);
        }
    }

    std::string sheetPath() const { return dataHome + "/rodheat/mereni.txt"; }

    void start()
    {
        program.reset();
        Environment environment = czechOnX11();
        environment["XDG_DATA_HOME"] = dataHome;
        program = std::make_unique<Program>(screen, environment);
        ASSERT_EQ(program->failure(), "");
    }

    void key(const std::string &name) const
    {
        const std::string command = "DISPLAY=" + screen.name() + " xdotool key " + name;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Ten-fold speed, then Start: the run of the length set.
    void startRun() const
    {
        key("d");
        key("s");
    }

    bool waitForSheetFile(const std::string &contents, std::chrono::milliseconds timeout) const
    {
        return Screen::waitFor([&] { return contentsOf(sheetPath()) == contents; }, timeout);
    }

    // Whether the line that tells of the sheet file's trouble is shown under
    // the window: its light yellow on the black backdrop.
    bool noticeShown() const
    {
        const Rect window = program->window();
        const int top = window.y + window.height;
        const int height = std::min(60, screen.height() - top);
        if (height <= 0)
            return false;
        const Image strip = screen.image({window.x, top, window.width, height});
        int yellow = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = window.x; x < window.x + window.width; ++x) {
                const Rgb colour = strip.at(x, y);
                yellow += colour.red > 0xC0 && colour.green > 0xA0 && colour.blue < 0x90;
            }
        return yellow > 20;
    }

    Screen screen;
    std::unique_ptr<Program> program;
    std::string dataHome;
    bool mounted = false;
};

// The teacher finishes a run by keys; the program is killed (the machine
// loses power, say) during the next one; started again it shows the row.
TEST_F(SheetOnDisk, ARowOutlivesTheProgramKilledDuringTheNextRun)
{
    if (std::system("command -v xclip >/dev/null") != 0)
        E2E_CANNOT_RUN("xclip is missing");
    ASSERT_NO_FATAL_FAILURE(start());
    startRun();
    ASSERT_TRUE(program->waitForColour(kLowerBarEnd, kRed, kFullLengthRun + 3s)) << "the run did not end";
    ASSERT_TRUE(waitForSheetFile(kHeader + kFullLengthRow, 2s)) << contentsOf(sheetPath());

    key("s");
    ASSERT_TRUE(Screen::waitFor([&] { return program->at(kLowerBarEnd) != kRed; }, 2s)) << "no second run";
    Screen::pause(500ms);
    kill(program->process().pid(), SIGKILL);
    program->process().waitForExit(2s);
    EXPECT_EQ(contentsOf(sheetPath()), kHeader + kFullLengthRow);

    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_FALSE(noticeShown());
    key("ctrl+c");
    Screen::pause(300ms);
    const std::string copied = outputOf("DISPLAY=" + screen.name() + " xclip -selection clipboard -o");
    EXPECT_NE(copied.find("\n100,00\t4,00\t20,00\t20,00\n"), std::string::npos) << copied;
}

// A disk that is full: the program says so, the last good file stays as it
// was, and once there is room the next run saves everything.  A small tmpfs
// of the test's own, which only root can mount.
TEST_F(SheetOnDisk, AFullDiskIsToldAndTheLastGoodFileStays)
{
    if (geteuid() != 0)
        E2E_CANNOT_RUN("mounting a small tmpfs needs root");
    if (mount("tmpfs", dataHome.c_str(), "tmpfs", 0, "size=64k") != 0)
        E2E_CANNOT_RUN("cannot mount a tmpfs on " << dataHome);
    mounted = true;
    std::filesystem::create_directory(dataHome + "/rodheat");
    const std::string lastGood = kHeader + "500\t400\t1000\n";
    ASSERT_TRUE(writeFile(sheetPath(), lastGood));
    // Full to the last block.
    const std::string filler = dataHome + "/filler";
    {
        std::ofstream fill(filler, std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), std::streamsize(block.size())) && fill.flush()) {
        }
    }
    ASSERT_FALSE(writeFile(dataHome + "/probe", "x")) << "the disk is not full";

    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_FALSE(noticeShown()) << "a notice before anything went wrong";
    startRun();
    ASSERT_TRUE(program->waitForColour(kLowerBarEnd, kRed, kFullLengthRun + 3s)) << "the run did not end";
    EXPECT_TRUE(Screen::waitFor([&] { return noticeShown(); }, 3s)) << "no message under the window";
    EXPECT_TRUE(program->process().running());
    EXPECT_EQ(contentsOf(sheetPath()), lastGood);

    // Room again: the next run saves both rows, and the message goes.
    std::filesystem::remove(filler);
    std::filesystem::remove(dataHome + "/probe");
    key("ctrl+minus");
    key("s");
    EXPECT_TRUE(waitForSheetFile(kHeader + "500\t400\t1000\n" + "900\t400\t1800\n" + kFullLengthRow, 6s))
        << contentsOf(sheetPath());
    EXPECT_TRUE(Screen::waitFor([&] { return !noticeShown(); }, 3s)) << "the message stayed";
}

} // namespace
