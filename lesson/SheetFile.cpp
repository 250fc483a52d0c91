// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sheet's file in the user's data folder, and the line that tells the
// teacher when it could not be read or written.
#include "SheetFile.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "SheetPanel.h"

namespace {

// Why a write failed, as a teacher can act on it.
QString writeFailure(const QFileDevice &file, const QString &folder)
{
    switch (file.error()) {
    case QFileDevice::ResourceError:
        return QStringLiteral("na disku není místo");
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return QStringLiteral("do složky %1 nelze zapisovat").arg(folder);
    default:
        return QStringLiteral("zápis selhal");
    }
}

} // namespace

SheetFile::SheetFile(QString path, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
{
}

QString SheetFile::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("mereni.txt"));
}

QString SheetFile::message() const
{
    QStringList lines;
    for (const QString &problem : {m_readProblem, m_writeProblem})
        if (!problem.isEmpty())
            lines.append(problem);
    return lines.join(QLatin1Char('\n'));
}

void SheetFile::setProblems(const QString &reading, const QString &writing)
{
    const QString before = message();
    m_readProblem = reading;
    m_writeProblem = writing;
    if (message() != before)
        emit messageChanged(message());
}

heat::MeasurementSheet SheetFile::load()
{
    if (!QFileInfo::exists(m_path))
        return {};
    std::optional<heat::MeasurementSheet> saved;
    {
        QFile file(m_path);
        // One byte more than the longest text the program reads: a larger
        // file is not read into memory, whatever it is.
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray text = file.read(heat::kLongestSavedText + 1);
            saved = heat::readSavedText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        }
    }
    if (saved)
        return *saved;
    // Put aside under a name of its own, so that the next save does not
    // overwrite what may still be mended by hand.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString aside = m_path + QStringLiteral(".necitelne")
            + (attempt > 1 ? QStringLiteral("-%1").arg(attempt) : QString());
        if (!QFileInfo::exists(aside) && QFile::rename(m_path, aside)) {
            setProblems(QStringLiteral("Uložená měření nešla přečíst; soubor je odložen jako %1").arg(aside),
                        m_writeProblem);
            return {};
        }
    }
    m_keepOff = true;
    setProblems(QStringLiteral("Uložená měření nešla přečíst ani odložit (%1); nová měření se neuloží").arg(m_path),
                m_writeProblem);
    return {};
}

void SheetFile::save(const heat::MeasurementSheet &sheet)
{
    if (m_keepOff)
        return;
    const QString folder = QFileInfo(m_path).absolutePath();
    QString failure;
    if (!QDir().mkpath(folder)) {
        failure = QStringLiteral("složku %1 nelze vytvořit").arg(folder);
    } else {
        // Written beside the file and renamed over it once complete: the
        // file is always the old rows or the new ones, even if the program
        // is killed or the disk fills up on the way.
        QSaveFile file(m_path);
        const std::string text = heat::savedText(sheet);
        const auto size = static_cast<qint64>(text.size());
        // Unbuffered: a write that fails only when the buffer is flushed
        // (a full disk) is not seen by Qt 6.4's commit(), which then puts
        // the empty new file in place of the old one.  Written at once, the
        // failure comes back from write(), and the new file is dropped.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(text.data(), size) != size
            || !file.commit())
            failure = writeFailure(file, folder);
    }
    if (failure.isEmpty()) {
        setProblems(m_readProblem, QString());
        return;
    }
    setProblems(m_readProblem,
                QStringLiteral("Měření se nepodařilo uložit: %1 (%2). V programu zůstávají a uložit se zkusí znovu "
                               "po další změně.")
                    .arg(failure, m_path));
}

// ---------------------------------------------------------------------------

SheetNotice::SheetNotice(QWidget *backdrop, QWidget *front, QWidget *sheet)
    : QLabel(backdrop)
    , m_front(front)
    , m_sheet(sheet)
{
    setObjectName(QStringLiteral("upozorneniMereni"));
    // Light on the black backdrop, large enough for the back of a classroom.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::black);
    colours.setColor(QPalette::WindowText, QColor(0xFF, 0xE0, 0x60));
    setPalette(colours);
    setAutoFillBackground(true);
    QFont text = font();
    text.setPixelSize(14);
    setFont(text);
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setContentsMargins(6, 4, 6, 4);
    setTextFormat(Qt::PlainText);
    hide();
    for (QWidget *watched : {backdrop, front, sheet})
        if (watched)
            watched->installEventFilter(this);
}

void SheetNotice::showMessage(const QString &message)
{
    setText(message);
    setVisible(!message.isEmpty());
    place();
}

// Under the window and as wide as it, where the backdrop is black whether
// the sheet is beside the window or not; raised over the sheet when the
// sheet is shown over the window.
void SheetNotice::place()
{
    QWidget *backdrop = parentWidget();
    if (!backdrop || text().isEmpty())
        return;
    const QRect under = m_front ? m_front->geometry() : QRect(0, 0, backdrop->width(), 0);
    const int height = heightForWidth(under.width());
    const int top = std::min(under.bottom() + 1 + 6, backdrop->height() - height);
    setGeometry(under.left(), std::max(0, top), under.width(), height);
    raise();
}

bool SheetNotice::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::ZOrderChange:
        // Whatever the backdrop did with the window or the sheet, the line
        // stays under the window and on top.
        if (watched != this)
            place();
        break;
    default:
        break;
    }
    return QLabel::eventFilter(watched, event);
}

void connectSheetFile(SheetPanel &sheet, SheetFile &file, SheetNotice &notice)
{
    QObject::connect(&file, &SheetFile::messageChanged, &notice, &SheetNotice::showMessage);
    sheet.restore(file.load());
    notice.showMessage(file.message());
    QObject::connect(&sheet, &SheetPanel::rowsChanged, &file, &SheetFile::save);
}
