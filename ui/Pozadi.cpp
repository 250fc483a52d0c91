// The black backdrop.  Whenever it is activated, at its first showing and on
// every click on the black, it shows the main window and brings it to the
// front.  Without a window manager nothing activates it, so a click on it
// counts as an activation too.  It covers its screen whatever happens to
// that screen: a new size, or the window manager moving the program to
// another one.
#include "Pozadi.h"

#include <QCloseEvent>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWindow>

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
    // Where the teacher clicked the launcher; Wayland tells no client where
    // the pointer is, and the compositor picks the screen there.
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
    if (m_front)
        m_front->showInFront();
}

bool TForm2::event(QEvent *event)
{
    // Shown from a queued call, once the backdrop itself is up.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        activateLater();
    return QWidget::event(event);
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
    if (m_front)
        m_front->move((width() - m_front->width()) / 2, (height() - m_front->height()) / 2);
}
