// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement sheet kept on disk, so that a lesson's measurements outlive
// the program however it ends: read back at start, written anew (whole, or
// not at all) after every change of the rows.  A file that cannot be read is
// put aside, never overwritten; a write that fails leaves the rows in the
// program and the last good file as it was.  Either is told in one line on
// the backdrop under the window, the `SheetNotice`.
#pragma once

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>

#include "heat/Sheet.h"

class SheetFile : public QObject {
    Q_OBJECT

public:
    // The file at `path`; by default mereni.txt in the user's data folder
    // for the program (~/.local/share/rodheat).
    explicit SheetFile(QString path = defaultPath(), QObject *parent = nullptr);

    static QString defaultPath();
    const QString &path() const { return m_path; }

    // The rows saved last time; none if there is no file.  A file that
    // cannot be read is renamed beside itself and said so.
    heat::MeasurementSheet load();

    // What the teacher must know of the file, or empty.
    QString message() const;

public slots:
    // Writes the rows; says why not if it cannot, and tries again next time.
    void save(const heat::MeasurementSheet &sheet);

signals:
    void messageChanged(const QString &message);

private:
    void setProblems(const QString &reading, const QString &writing);

    QString m_path;
    QString m_readProblem;
    QString m_writeProblem;
    // An unreadable file that could not be put aside stays as it is.
    bool m_keepOff = false;
};

// The line under the main window on the black backdrop that tells of the
// sheet file's trouble; hidden while there is none.  Kept above the sheet
// when the sheet is shown over the window, so that it is seen in every
// placement.
class SheetNotice : public QLabel {
    Q_OBJECT

public:
    SheetNotice(QWidget *backdrop, QWidget *front, QWidget *sheet);

public slots:
    void showMessage(const QString &message);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_front;
    QPointer<QWidget> m_sheet;
};

// Gives `file` every change of the sheet's rows and `notice` the file's
// messages; puts the saved rows into the sheet first.
class SheetPanel;
void connectSheetFile(SheetPanel &sheet, SheetFile &file, SheetNotice &notice);
