// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The key help, made from the table of the teacher's keys.
#include "KeyHelp.h"

#include <QKeyEvent>
#include <QTextEdit>

#include <algorithm>

#include "TeacherKeys.h"

namespace {

// White on black, the keys in yellow: the contrast a projector in a lit
// room still shows.
const QColor kBackground(Qt::black);
const QColor kText(Qt::white);
const QColor kKeys(Qt::yellow);

QString helpHtml()
{
    QString html = QStringLiteral("<h1>Klávesy pro učitele</h1><table cellspacing=\"0\" cellpadding=\"2\">");
    for (const TeacherKey &entry : teacherKeys())
        html += QStringLiteral("<tr><td style=\"color:%1\"><b>%2</b>&nbsp;&nbsp;&nbsp;</td><td>%3</td></tr>")
                    .arg(kKeys.name(), entry.labels().join(QStringLiteral(", ")).toHtmlEscaped(),
                         QString::fromUtf8(entry.text).toHtmlEscaped());
    html += QStringLiteral("</table><p>Nápovědu zavře F1, Esc nebo klepnutí.</p>");
    return html;
}

} // namespace

KeyHelp::KeyHelp(QWidget *window)
    : QWidget(window)
    , m_text(new QTextEdit(this))
{
    setObjectName(QStringLiteral("KeyHelp"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kBackground);
    colours.setColor(QPalette::Base, kBackground);
    colours.setColor(QPalette::Text, kText);
    colours.setColor(QPalette::WindowText, kText);
    setPalette(colours);

    m_text->setReadOnly(true);
    // A caret to go through the lines with, as a screen reader's user does.
    m_text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setPalette(colours);
    m_text->setHtml(helpHtml());
    m_text->setAccessibleName(QStringLiteral("Nápověda ke klávesám"));
    m_text->setAccessibleDescription(QStringLiteral("Zavře ji F1, Esc nebo klepnutí"));
    // A click anywhere closes the help, on the text too.
    m_text->viewport()->installEventFilter(this);
    window->installEventFilter(this);
    hide();
}

QString KeyHelp::text() const
{
    return m_text->toPlainText();
}

bool KeyHelp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        cover();
    else if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonPress)
        hide();
    return false;
}

void KeyHelp::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 || event->key() == Qt::Key_Escape)
        hide();
    else
        event->ignore();
}

void KeyHelp::mousePressEvent(QMouseEvent *)
{
    hide();
}

void KeyHelp::showEvent(QShowEvent *event)
{
    cover();
    raise();
    m_returnFocus = window()->focusWidget();
    m_text->setFocus(Qt::OtherFocusReason);
    QWidget::showEvent(event);
}

void KeyHelp::hideEvent(QHideEvent *event)
{
    if (m_returnFocus)
        m_returnFocus->setFocus(Qt::OtherFocusReason);
    QWidget::hideEvent(event);
}

void KeyHelp::resizeEvent(QResizeEvent *event)
{
    // Letters a 40th of the screen's height, 27 pixels on 1080 lines at any
    // scale: large, and every key still fits without scrolling; a column of
    // readable width in the middle.
    QFont big = font();
    big.setPixelSize(std::max(14, height() / 40));
    m_text->setFont(big);
    const int column = std::min(width(), 40 * big.pixelSize());
    m_text->setGeometry((width() - column) / 2, 0, column, height());
    QWidget::resizeEvent(event);
}

void KeyHelp::cover()
{
    setGeometry(parentWidget()->rect());
}
