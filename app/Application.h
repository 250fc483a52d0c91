// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: Qt's, plus the program's way of showing an error
// that escapes an event handler, after which the program goes on.
#pragma once

#include <QApplication>

#include <exception>

class Application : public QApplication {
    Q_OBJECT

public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The standard error box, in front of everything, with the error's text.
    static void showException(const std::exception &error);
};
