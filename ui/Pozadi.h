// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// TForm2, the backdrop: the program's one top-level window, black and over
// the whole screen, with the main window drawn inside it at its centre.  One
// window is what every desktop places alike: a window manager or a Wayland
// compositor sizes a full-screen window, and nothing else needs placing.
#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsProxyWidget;
class QGraphicsView;
class QScreen;
class TForm1;

class TForm2 : public QWidget {
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);

    // The window the backdrop holds at its centre and keeps in front.
    void setFrontWindow(TForm1 *front);

    // Covers the screen the program was started on and shows itself, which
    // brings up the front window: on X11 the screen under the pointer, on
    // Wayland the one the compositor puts the window on.
    void showBackdrop();

public slots:
    void FormActivate();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void activateLater();
    void coverLandedScreen();
    void centreFront();
    void showFrontShrunk(bool shrunk);
    void followScreen(QScreen *screen);
    void coverScreen();

    TForm1 *m_front = nullptr;
    QPointer<QScreen> m_screen;
    bool m_landing = false;  // shown, not yet full screen (Wayland)
    bool m_landingWaitStarted = false;  // for the first screen, which no change announces
    static constexpr int kLandingWait = 1000;  // ms
    // On a screen smaller than the main window: a view that shows it whole,
    // scaled down.
    QGraphicsView *m_shrinking = nullptr;
    QGraphicsProxyWidget *m_shrunkFront = nullptr;
};
