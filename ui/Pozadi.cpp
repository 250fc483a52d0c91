// The black backdrop.  Whenever it is activated, at its first showing and on
// every click on the black, it shows the main window and brings it to the
// front.  Without a window manager nothing activates it, so a click on it
// counts as an activation too.
#include "Pozadi.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>

#include "Main.h"

TForm2::TForm2(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form2"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
}

void TForm2::showBackdrop()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    showFullScreen();
}

void TForm2::FormActivate()
{
    if (m_front)
        m_front->showInFront();
}

bool TForm2::event(QEvent *event)
{
    // Raised from a queued call: shown within the same event, the main
    // window would end up beneath the backdrop still being mapped.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        activateLater();
    return QWidget::event(event);
}

void TForm2::mousePressEvent(QMouseEvent *event)
{
    activateLater();
    QWidget::mousePressEvent(event);
}

void TForm2::activateLater()
{
    QMetaObject::invokeMethod(this, &TForm2::FormActivate, Qt::QueuedConnection);
}
