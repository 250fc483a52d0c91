// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A full-screen window of one colour, for a Wayland compositor that draws
// nothing of its own behind the windows (mutter without a shell): with it
// under the program, a missing backdrop cannot pass for black.
#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("colour"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x30, 0x60, 0xC0));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.showFullScreen();
    return QApplication::exec();
}
