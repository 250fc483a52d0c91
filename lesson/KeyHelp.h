// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The key help (F1): the teacher's keys in large white letters over the
// black backdrop, readable from the back of a classroom.  It covers the
// whole window it is shown in; F1 again, Escape or a click closes it.  Its
// text is a read-only page that takes the focus and keeps it while shown,
// so that a screen reader reads it as it opens and Tab finds nothing under it.
#pragma once

#include <QPointer>
#include <QWidget>

class QTextEdit;

class KeyHelp : public QWidget {
    Q_OBJECT

public:
    // Covers `window`, hidden until shown.
    explicit KeyHelp(QWidget *window);

    // The help as plain text, one key a line.
    QString text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void cover();

    QTextEdit *m_text;
    QPointer<QWidget> m_returnFocus;  // where the focus was before the help came
};
