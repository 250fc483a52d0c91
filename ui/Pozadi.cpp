// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The black backdrop.  Whenever it is activated, at its first showing and on
// every click on the black, it shows the main window and brings it to the
// front.  Without a window manager nothing activates it, so a click on it
// counts as an activation too.  It covers its screen whatever happens to
// that screen: a new size, or the window manager or compositor moving the
// program to another one.
#include "Pozadi.h"

#include <QCloseEvent>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "Focus.h"
#include "Main.h"
#include "WindowName.h"

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Vedení tepla v tyči"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
}

void TForm2::setFrontWindow(TForm1 *front)
{
    m_front = front;
    if (m_front) {
        m_front->setParent(this);  // drawn inside the backdrop
        m_front->hide();
        centreFront();
    }
}

void TForm2::showBackdrop()
{
    // Wayland tells no client where the user is, and Qt asks for full screen
    // on a named output, which would pin the window to Qt's first screen.
    // With more than one output the window is first shown as an ordinary
    // one, which the compositor puts where the user is, and then covers the
    // output it landed on.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
        && QGuiApplication::screens().size() > 1) {
        winId();
        connect(windowHandle(), &QWindow::screenChanged, this, &TForm2::coverLandedScreen);
        m_landing = true;
        show();
        return;
    }
    // Where the teacher clicked the launcher.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        setGeometry(screen->geometry());
        winId();  // the native window exists, so it can be put on the screen
        windowHandle()->setScreen(screen);
        nameX11Window(*this);
        connect(windowHandle(), &QWindow::screenChanged, this, &TForm2::followScreen);
        followScreen(screen);
    }
    showFullScreen();
}

void TForm2::coverLandedScreen()
{
    if (!m_landing)
        return;
    m_landing = false;
    disconnect(windowHandle(), &QWindow::screenChanged, this, &TForm2::coverLandedScreen);
    connect(windowHandle(), &QWindow::screenChanged, this, &TForm2::followScreen);
    followScreen(windowHandle()->screen());
    showFullScreen();
    activateLater();
}

void TForm2::followScreen(QScreen *screen)
{
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = screen;
    if (m_screen) {
        connect(m_screen, &QScreen::geometryChanged, this, &TForm2::coverScreen);
        coverScreen();
    }
}

void TForm2::coverScreen()
{
    // A window manager keeps a full-screen window covering its screen; with
    // none, the window is sized here.
    if (m_screen && geometry() != m_screen->geometry())
        setGeometry(m_screen->geometry());
}

void TForm2::FormActivate()
{
    // Black until it covers the output it landed on, so that the window
    // first shows at that output's scale.
    if (m_front && !m_landing) {
        m_front->showInFront();
        if (m_shrunkFront)
            centreFront();  // a window of its own, it may have moved itself
    }
}

bool TForm2::event(QEvent *event)
{
    // Shown from a queued call, once the backdrop itself is up.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        activateLater();
    // The compositor says which output a window is on once it shows it
    // there; on Qt's first screen nothing changes.  So a while after its
    // first picture, the window takes the screen it is on.
    if (m_landing && event->type() == QEvent::Paint && !m_landingWaitStarted) {
        m_landingWaitStarted = true;
        QTimer::singleShot(kLandingWait, this, &TForm2::coverLandedScreen);
    }
    return QWidget::event(event);
}

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    // The scaled view took the keys: a screen reader hears of the window's
    // control that has them.
    if (watched == m_shrinking && event->type() == QEvent::FocusIn && m_front->focusWidget())
        QMetaObject::invokeMethod(this, [this] {
            if (m_front && m_front->focusWidget())
                tellScreenReadersOfFocus(*m_front->focusWidget());
        }, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void TForm2::mousePressEvent(QMouseEvent *event)
{
    activateLater();
    QWidget::mousePressEvent(event);
}

void TForm2::resizeEvent(QResizeEvent *event)
{
    centreFront();
    QWidget::resizeEvent(event);
}

void TForm2::closeEvent(QCloseEvent *event)
{
    // A request to close the program's window is one to close the main
    // window, which ends the program at once.
    if (m_front) {
        event->ignore();
        m_front->close();
        return;
    }
    QWidget::closeEvent(event);
}

void TForm2::activateLater()
{
    QMetaObject::invokeMethod(this, &TForm2::FormActivate, Qt::QueuedConnection);
}

void TForm2::centreFront()
{
    if (!m_front)
        return;
    // Until the backdrop covers its screen, its size says nothing.
    const bool fits = !m_screen || (width() >= m_front->width() && height() >= m_front->height());
    showFrontShrunk(!fits);
    if (fits) {
        m_front->move((width() - m_front->width()) / 2, (height() - m_front->height()) / 2);
        return;
    }
    // As little smaller as the screen needs, centred.
    const qreal scale = std::min(qreal(width()) / m_front->width(), qreal(height()) / m_front->height());
    m_shrinking->setGeometry(rect());
    m_shrinking->setTransform(QTransform::fromScale(scale, scale));
    m_shrinking->setSceneRect(m_shrunkFront->sceneBoundingRect());  // the view centres it
}

void TForm2::showFrontShrunk(bool shrunk)
{
    // Qt draws at no scale below 1, so a screen smaller than the window (an
    // old 800 × 600 projector, a portrait screen, a projector's doubled
    // scale kept after its screen shrank) shows the window through a
    // graphics view that scales it down.  It is back in the backdrop itself,
    // drawn pixel for pixel, once the screen holds it again.
    if (shrunk == (m_shrunkFront != nullptr))
        return;
    // The window keeps the control it had, unless the focus is on a surface
    // beside or over it (the sheet, the help) or the program is not in
    // front: then it gets it back when the focus comes back to it.
    QWidget *focusNow = QApplication::focusWidget();
    const bool focused = !focusNow || focusNow == m_shrinking || m_front->isAncestorOf(focusNow);
    QWidget *focus = m_front->focusWidget();
    if (shrunk) {
        m_shrinking = new QGraphicsView(this);
        m_shrinking->installEventFilter(this);
        m_shrinking->setFrameShape(QFrame::NoFrame);
        m_shrinking->setBackgroundBrush(Qt::black);
        m_shrinking->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_shrinking->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Not antialiased: the controls' edges would show as seams.
        m_shrinking->setRenderHints(QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        auto *scene = new QGraphicsScene(m_shrinking);
        m_shrinking->setScene(scene);
        const bool visible = m_front->isVisible();
        m_front->setParent(nullptr);  // only a window goes into a scene
        m_shrunkFront = scene->addWidget(m_front);
        m_front->setVisible(visible);
        m_shrinking->show();
    } else {
        m_shrunkFront->setWidget(nullptr);
        m_front->setAttribute(Qt::WA_DontShowOnScreen, false);
        const bool visible = m_front->isVisible();
        m_front->setParent(this);
        delete m_shrinking;
        m_shrinking = nullptr;
        m_shrunkFront = nullptr;
        m_front->setVisible(visible);
    }
    if (focused)
        giveFocusBack(focus, *m_front);
}
