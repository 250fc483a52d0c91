// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement sheet kept on disk, with the real sheet on the real
// backdrop: a lesson's rows back after a restart, a file that cannot be read
// put aside and told of under the window, and a write that fails told of
// while the rows stay and the last good file is left as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <vector>

#include "ui/Main.h"
#include "ui/Pozadi.h"
#include "lesson/SheetFile.h"
#include "lesson/SheetPanel.h"
#include "lesson/TeacherKeys.h"

namespace {

using heat::Measurement;

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void write(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(contents), contents.size());
}

// One start of the program's lesson: the backdrop, the window, the sheet and
// its file, wired as the program wires them.
struct Lesson {
    Lesson(const QString &path, QSize screen = {1366, 768})
    {
        window = new TForm1(nullptr, &backdrop);
        backdrop.setFrontWindow(window);
        sheet = new SheetPanel(&backdrop, window);
        keys = new TeacherKeys(backdrop, *window);
        connectSheet(*window, *keys, *sheet);
        file = std::make_unique<SheetFile>(path);
        notice = new SheetNotice(&backdrop, window, sheet);
        connectSheetFile(*sheet, *file, *notice);
        backdrop.resize(screen);
        backdrop.show();
        window->show();
        QApplication::processEvents();
    }

    // A run at ten-fold speed to its end.
    void run(int length)
    {
        window->Button3Click();
        window->findChild<QSlider *>(QStringLiteral("trcS2"))->setValue(length);
        window->findChild<QSlider *>(QStringLiteral("TrackBar1"))->setValue(2);
        window->Button1Click();
        while (window->Timer1().isActive())
            window->Timer1Timer();
    }

    std::vector<int> lengths() const
    {
        std::vector<int> shown;
        for (const Measurement &row : sheet->sheet().rows())
            shown.push_back(row.lengthTenths);
        return shown;
    }

    // Whether the notice is seen: shown, under the window, on top of
    // whatever the backdrop holds there.
    bool noticeSeen() const
    {
        if (!notice->isVisible() || notice->text().isEmpty())
            return false;
        const QPoint centre = notice->geometry().center();
        return notice->geometry().top() >= window->geometry().bottom() && backdrop.rect().contains(notice->geometry())
            && backdrop.childAt(centre) == notice;
    }

    TForm2 backdrop;
    TForm1 *window;
    SheetPanel *sheet;
    TeacherKeys *keys;
    std::unique_ptr<SheetFile> file;
    SheetNotice *notice;
};

class SheetFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    QTemporaryDir home;
};

// The file where a desktop keeps a program's data: under XDG_DATA_HOME, in
// the program's own folder, made on the first save.
TEST_F(SheetFileTest, RowsComeBackAfterARestart)
{
    const QByteArray dataHomeBefore = qgetenv("XDG_DATA_HOME");
    const QString nameBefore = QCoreApplication::applicationName();
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QCoreApplication::setApplicationName(QStringLiteral("rodheat"));
    const QString path = SheetFile::defaultPath();
    QCoreApplication::setApplicationName(nameBefore);
    if (dataHomeBefore.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", dataHomeBefore);
    EXPECT_EQ(path, home.filePath(QStringLiteral("rodheat/mereni.txt")));

    std::vector<Measurement> rows;
    {
        Lesson first(path);
        EXPECT_TRUE(first.sheet->sheet().empty());
        EXPECT_FALSE(QFile::exists(path)) << "nothing written before the first row";
        for (const int length : {600, 200, 1000})
            first.run(length);
        rows = first.sheet->sheet().rows();
        EXPECT_EQ(contentsOf(path), "rodheat-mereni 1\n200\t400\t400\n600\t400\t1200\n1000\t400\t2000\n");
        EXPECT_FALSE(first.notice->isVisible());
    }
    {
        Lesson second(path);
        EXPECT_EQ(second.sheet->sheet().rows(), rows);
        const QAbstractItemModel *table = second.sheet->findChild<QTableView *>(QStringLiteral("tabulkaMereni"))->model();
        ASSERT_EQ(table->rowCount(), 3);
        EXPECT_EQ(table->index(2, 2).data().toString(), QLocale().toString(20.0, 'f', 2));
        EXPECT_FALSE(second.notice->isVisible());
        second.run(400);
        EXPECT_EQ(second.lengths(), (std::vector<int>{200, 400, 600, 1000}));
    }
    Lesson third(path);
    EXPECT_EQ(third.lengths(), (std::vector<int>{200, 400, 600, 1000}));
}

// A file anyone may have changed: if it cannot be read it is put aside under
// a name of its own, never over an earlier one, and the teacher is told
// where; the lesson starts empty and is saved anew.  Told under the window
// whether the sheet is beside it, or over it (a projector at twice the size).
struct UnreadableCase {
    const char *name;
    QSize screen;
    bool showSheet;
};

class UnreadableFile : public SheetFileTest, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFile, IsPutAsideAndTold)
{
    const QString path = home.filePath(QStringLiteral("mereni.txt"));
    const QByteArray unreadable = "rodheat-mereni 1\n300\t400\t600\n1200\t400\t2400\n";
    const QByteArray earlier = "put aside at an earlier start";
    write(path, unreadable);
    write(path + QStringLiteral(".necitelne"), earlier);

    Lesson lesson(path, GetParam().screen);
    if (GetParam().showSheet) {
        lesson.sheet->toggleShown();
        QApplication::processEvents();
    }
    const QString aside = path + QStringLiteral(".necitelne-2");
    EXPECT_TRUE(lesson.sheet->sheet().empty());
    EXPECT_EQ(contentsOf(aside), unreadable);
    EXPECT_EQ(contentsOf(path + QStringLiteral(".necitelne")), earlier);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(lesson.notice->text(), QStringLiteral("Uložená měření nešla přečíst; soubor je odložen jako ") + aside);
    EXPECT_TRUE(lesson.noticeSeen());

    // The next row is saved in a new file; the one put aside stays.
    lesson.run(300);
    EXPECT_EQ(contentsOf(path), "rodheat-mereni 1\n300\t400\t600\n");
    EXPECT_EQ(contentsOf(aside), unreadable);
    EXPECT_TRUE(lesson.noticeSeen()) << "the teacher still has to learn where the old file went";
}

const UnreadableCase kUnreadableCases[] = {
    {"sheet_beside_the_window", {1366, 768}, false},
    {"sheet_over_the_window_shown", {960, 540}, true},
    {"sheet_over_the_window_hidden", {960, 540}, false},
};

INSTANTIATE_TEST_SUITE_P(Screens, UnreadableFile, testing::ValuesIn(kUnreadableCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A write that fails (here the file's folder has become a file, which stops
// root too) is told; the rows stay in the program, the last good file stays
// as it was, and the next change saves again and takes the message away.
TEST_F(SheetFileTest, FailedWriteIsToldAndTheOldFileStays)
{
    const QString folder = home.filePath(QStringLiteral("rodheat"));
    const QString path = folder + QStringLiteral("/mereni.txt");
    Lesson lesson(path);
    lesson.run(500);
    const QByteArray good = contentsOf(path);
    ASSERT_EQ(good, "rodheat-mereni 1\n500\t400\t1000\n");

    const QString away = home.filePath(QStringLiteral("away"));
    ASSERT_TRUE(QDir().rename(folder, away));
    write(folder, "not a folder");
    lesson.run(700);
    EXPECT_EQ(lesson.lengths(), (std::vector<int>{500, 700}));
    EXPECT_TRUE(lesson.notice->text().startsWith(QStringLiteral("Měření se nepodařilo uložit: složku ")))
        << lesson.notice->text().toStdString();
    EXPECT_TRUE(lesson.notice->text().contains(path));
    EXPECT_TRUE(lesson.noticeSeen());

    // The folder back with the last good file in it, as it was.
    ASSERT_TRUE(QFile::remove(folder));
    ASSERT_TRUE(QDir().rename(away, folder));
    EXPECT_EQ(contentsOf(path), good);
    lesson.run(900);
    EXPECT_EQ(contentsOf(path), "rodheat-mereni 1\n500\t400\t1000\n700\t400\t1400\n900\t400\t1800\n");
    EXPECT_FALSE(lesson.notice->isVisible());
    EXPECT_TRUE(lesson.notice->text().isEmpty());
}

// Clearing the sheet is a change like any other: the file then holds no rows.
TEST_F(SheetFileTest, ClearingIsSaved)
{
    const QString path = home.filePath(QStringLiteral("mereni.txt"));
    Lesson lesson(path);
    lesson.run(500);
    QTimer::singleShot(0, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            for (QPushButton *button : box->findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("Smazat"))
                    button->click();
    });
    lesson.sheet->clearWithConfirmation();
    EXPECT_TRUE(lesson.sheet->sheet().empty());
    EXPECT_EQ(contentsOf(path), "rodheat-mereni 1\n");
}

} // namespace
