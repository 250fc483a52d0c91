// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The key help, made from the table of the teacher's keys.
#include "KeyHelp.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <utility>

#include "TeacherKeys.h"
#include "ui/Focus.h"

namespace {

// White on black, the keys in yellow: the contrast a projector in a lit
// room still shows.
const QColor kBackground(Qt::black);
const QColor kText(Qt::white);
const QColor kKeys(Qt::yellow);

// The keys of the controls themselves, which the window's controls handle.
constexpr std::pair<const char *, const char *> kOtherKeys[] = {
    {"Tab, Shift+Tab", "Další / předchozí ovládací prvek"},
    {"Šipky", "Posunou jezdec, který je vybraný"},
    {"Mezerník, Enter", "Stiskne vybrané tlačítko"},
    {"Alt+F4", "Ukončí program, stejně jako křížek vpravo nahoře"},
};

// The help, a line a key: its keys in yellow, a tab, what they do.  Plain
// lines, not a table, so that a screen reader and a braille display get
// them as they are shown.
void writeHelp(QTextDocument &document)
{
    QTextCursor cursor(&document);
    QTextCharFormat title;
    title.setFontWeight(QFont::Bold);
    title.setProperty(QTextFormat::FontSizeAdjustment, 2);
    QTextCharFormat keys;
    keys.setFontWeight(QFont::Bold);
    keys.setForeground(kKeys);
    const QTextCharFormat plain;
    cursor.insertText(QStringLiteral("Klávesy pro učitele"), title);
    for (const TeacherKey &entry : teacherKeys()) {
        cursor.insertBlock();
        cursor.insertText(entry.labels().join(QStringLiteral(", ")), keys);
        cursor.insertText(QStringLiteral("\t") + QString::fromUtf8(entry.text), plain);
    }
    // What works beside them, and the one way out of the program.
    for (const auto &[keyNames, text] : kOtherKeys) {
        cursor.insertBlock();
        cursor.insertText(QString::fromUtf8(keyNames), keys);
        cursor.insertText(QStringLiteral("\t") + QString::fromUtf8(text), plain);
    }
    cursor.insertBlock();
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Nápovědu zavře F1, Esc nebo klepnutí."), plain);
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

    // A page to read, with no caret to select it by: the arrows scroll it
    // where it is longer than the screen.  It takes the focus, so that a
    // screen reader reads it as it opens, and keeps it while it is shown.
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    m_text->setFocusPolicy(Qt::StrongFocus);
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setPalette(colours);
    // Written before the field shows it: written in place, every piece would
    // be told to a screen reader as typed text, which drowns out the help's
    // own coming up.
    auto *document = new QTextDocument(m_text);
    writeHelp(*document);
    m_text->setDocument(document);
    m_text->setAccessibleName(QStringLiteral("Nápověda ke klávesám"));
    // Orca speaks a text field's name and description as the focus lands on
    // it, not its lines: the description is the whole help, read at once.
    m_text->setAccessibleDescription(document->toPlainText());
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
    // Coming back to the program puts the main window in front again, over
    // the help: the help goes when the program is left.
    else if (watched == parent() && event->type() == QEvent::WindowDeactivate)
        hide();
    else if (watched == m_text->viewport() && event->type() == QEvent::MouseButtonPress)
        hide();
    return false;
}

// Tab and Shift+Tab stay on the help: the controls under it are not to be
// reached unseen.
bool KeyHelp::focusNextPrevChild(bool)
{
    return true;
}

// What the page does not use goes no further: Space or Return must not
// press a control hidden under the help.
void KeyHelp::keyPressEvent(QKeyEvent *event)
{
    event->accept();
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
    giveFocusBack(m_returnFocus, *parentWidget());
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
    // The longest keys, "Page Down, F5", take some seven letters' widths.
    m_text->setTabStopDistance(9 * big.pixelSize());
    const int column = std::min(width(), 40 * big.pixelSize());
    m_text->setGeometry((width() - column) / 2, 0, column, height());
    QWidget::resizeEvent(event);
}

void KeyHelp::cover()
{
    setGeometry(parentWidget()->rect());
}
