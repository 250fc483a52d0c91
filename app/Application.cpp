// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts, names and the error box of the program.
#include "Application.h"

#include <QMessageBox>

#include "ui/Accessible.h"
#include "ui/Look.h"

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("rodheat"));
    setApplicationDisplayName(QStringLiteral("Vedení tepla v tyči"));
    setDesktopFileName(QStringLiteral("cz.rodheat.rodheat"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon-32.png")));
    applyDesignLook(*this);
    // Before any window, so that screen readers meet every object as described.
    installAccessibility();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showException(error);
        return false;
    }
}

void Application::showException(const std::exception &error)
{
    QMessageBox box(QMessageBox::Critical, applicationDisplayName(), QString::fromUtf8(error.what()), QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}
