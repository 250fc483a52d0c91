// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Screen-reader descriptions of the program and the news it tells them.
//
// Qt describes its own widgets; ours are plain widgets to it.  A picture
// is one of Qt's buttons, and Qt describes it so where it takes the focus;
// one that does not is a graphic.  A text keeps the name it was given in the
// form description (which rod a readout belongs to) and offers what it shows
// through the text interface; the windows are frames named after the program.
//
// Three things Qt's AT-SPI bridge does not do as a screen reader needs:
// before Qt 6.8 it sends a name or description change with the object
// instead of the new text (Orca then says nothing), it sends one even when
// nothing changed, and it lets a disabled slider take a value.  The event
// filter below lets only real changes through, and before Qt 6.8 sends them
// itself, with their text, on the bridge's own connection to the
// accessibility bus; the slider's description checks the state.
#include "Accessible.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "RectShape.h"
#include "TextLabel.h"

namespace {

// The length slider's positions are tenths of a centimetre.
constexpr int kLengthPositionsPerCentimetre = 10;

// The object name of the hidden notification a window announces through.
const QString kNoticeName = QStringLiteral("announcement");

// The piece of `text` of the kind `boundary` that holds the character at
// `offset`, as [start, end); empty at the end of the text.  Written here
// because Qt 6.4's own never returns for a word or a sentence at the end.
std::pair<int, int> pieceAt(const QString &text, int offset, QAccessible::TextBoundaryType boundary)
{
    const int size = int(text.size());
    // Past the end, or one of the negative offsets that stand for it.
    if (offset < 0 || offset >= size)
        return {size, size};
    if (boundary == QAccessible::CharBoundary)
        return {offset, offset + 1};
    if (boundary != QAccessible::WordBoundary && boundary != QAccessible::SentenceBoundary)
        return {0, size};  // a line, a paragraph, the whole: the one line shown
    QTextBoundaryFinder finder(boundary == QAccessible::WordBoundary ? QTextBoundaryFinder::Word
                                                                     : QTextBoundaryFinder::Sentence,
                               text);
    finder.setPosition(offset);
    const qsizetype start = finder.isAtBoundary() ? offset : finder.toPreviousBoundary();
    finder.setPosition(offset);
    const qsizetype end = finder.toNextBoundary();
    return {start < 0 ? 0 : int(start), end < 0 ? size : int(end)};
}

// A line of text: its given name, and what it shows as its text and value.
class TextLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TextLabelAccessible(TextLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        const QString given = QAccessibleWidget::text(kind);
        switch (kind) {
        case QAccessible::Name:
            return given.isEmpty() ? label()->text() : given;
        case QAccessible::Value:
            return label()->text();
        default:
            return given;
        }
    }

    // The text interface: one line, read only, nothing selected.
    QString text(int startOffset, int endOffset) const override
    {
        const QString shown = label()->text();
        startOffset = qBound(0, startOffset, int(shown.size()));
        endOffset = endOffset < 0 ? int(shown.size()) : qBound(startOffset, endOffset, int(shown.size()));
        return shown.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(label()->text().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                         int *endOffset) const override
    {
        const QString shown = label()->text();
        std::tie(*startOffset, *endOffset) = pieceAt(shown, offset, boundary);
        return shown.mid(*startOffset, *endOffset - *startOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                             int *endOffset) const override
    {
        const QString shown = label()->text();
        const int start = pieceAt(shown, offset, boundary).first;
        std::tie(*startOffset, *endOffset) = start > 0 ? pieceAt(shown, start - 1, boundary) : std::pair(0, 0);
        return shown.mid(*startOffset, *endOffset - *startOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int *startOffset,
                            int *endOffset) const override
    {
        const QString shown = label()->text();
        std::tie(*startOffset, *endOffset) = pieceAt(shown, pieceAt(shown, offset, boundary).second, boundary);
        return shown.mid(*startOffset, *endOffset - *startOffset);
    }

    QRect characterRect(int offset) const override
    {
        const QString shown = label()->text();
        if (offset < 0 || offset >= shown.size())
            return QRect();
        const QFontMetrics metrics = label()->fontMetrics();
        const int x = textLeft() + metrics.horizontalAdvance(shown.left(offset));
        const QRect local(x, 0, metrics.horizontalAdvance(shown.at(offset)), label()->height());
        return QRect(label()->mapToGlobal(local.topLeft()), local.size());
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        const QString shown = label()->text();
        const QFontMetrics metrics = label()->fontMetrics();
        const int x = label()->mapFromGlobal(point).x() - textLeft();
        for (int offset = 0; offset < shown.size(); ++offset)
            if (x < metrics.horizontalAdvance(shown.left(offset + 1)))
                return x < 0 ? -1 : offset;
        return -1;
    }

private:
    TextLabel *label() const { return static_cast<TextLabel *>(widget()); }

    // Where the text starts: the label draws it left or right aligned.
    int textLeft() const
    {
        return label()->alignRight() ? label()->width() - label()->fontMetrics().horizontalAdvance(label()->text()) : 0;
    }
};

// A slider a screen reader can move, but only while the slider is enabled:
// Qt's own lets a disabled slider take a value, and the length slider is
// disabled for the whole of a run.  A value from outside is any number a
// client sends: it moves the slider to the nearest position it has, and a
// value that is no number moves it nowhere.
//
// The length slider's positions are tenths of a centimetre; a reader is
// given its value in centimetres, as the label beside it shows it, and one
// arrow press is still one position.  Where Qt passes object attributes on
// (6.8), the label's own text goes with the value as its "valuetext", which
// newer readers speak instead of the number (Orca 48 would round 99.9 to 100).
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
using ValueTextInterface = QAccessibleAttributesInterface;
#else
struct ValueTextInterface {};  // Qt 6.4 passes no object attributes on
#endif

class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface, public ValueTextInterface {
public:
    SliderAccessible(QAbstractSlider *slider, int positionsPerUnit, const TextLabel *shownBy = nullptr)
        : QAccessibleWidget(slider, QAccessible::Slider)
        , m_positionsPerUnit(positionsPerUnit)
        , m_shownBy(shownBy)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (type == QAccessible::AttributesInterface && m_shownBy)
            return static_cast<QAccessibleAttributesInterface *>(this);
#endif
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return QString::number(inUnits(slider()->value()));
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return inUnits(slider()->value()); }
    void setCurrentValue(const QVariant &value) override
    {
        bool isNumber = false;
        const double units = value.toDouble(&isNumber);
        if (!slider()->isEnabled() || !isNumber || !std::isfinite(units))
            return;
        // Bounded before it is rounded to a position: no number a client
        // sends can leave the slider's range or wrap round an int.
        const double position = std::round(std::clamp(units * m_positionsPerUnit, double(slider()->minimum()),
                                                       double(slider()->maximum())));
        slider()->setValue(static_cast<int>(position));
    }
    QVariant maximumValue() const override { return inUnits(slider()->maximum()); }
    QVariant minimumValue() const override { return inUnits(slider()->minimum()); }
    QVariant minimumStepSize() const override { return inUnits(slider()->singleStep()); }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QList<QAccessible::Attribute> attributeKeys() const override { return {QAccessible::Attribute::Custom}; }
    QVariant attributeValue(QAccessible::Attribute key) const override
    {
        if (key != QAccessible::Attribute::Custom || !m_shownBy)
            return {};
        return QVariant::fromValue(QHash<QString, QString>{{QStringLiteral("valuetext"), m_shownBy->text()}});
    }
#endif

private:
    QAbstractSlider *slider() const { return static_cast<QAbstractSlider *>(widget()); }
    // Divided, not multiplied by a tenth: 999 positions are 99.9, not 99.90000000000001.
    double inUnits(int position) const { return double(position) / m_positionsPerUnit; }

    int m_positionsPerUnit;  // how many positions make one of the units a reader is told
    QPointer<const TextLabel> m_shownBy;  // the label that shows the value, if any
};

// The program's windows: frames named after the program.  A window that is
// placed inside another is a panel of it.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget *window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }

    QAccessible::Role role() const override
    {
        return widget()->isWindow() ? QAccessible::Window : QAccessible::Pane;
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            text = QGuiApplication::applicationDisplayName();
        return text;
    }
};

// The application as screen readers list it: by the name it shows its
// users, not the technical one its settings and window class go by.
class ApplicationAccessible : public QAccessibleApplication {
public:
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return QGuiApplication::applicationDisplayName();
        return QAccessibleApplication::text(kind);
    }
};

// The hidden notice a window announces through.
class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(QWidget *notice)
        : QAccessibleWidget(notice, QAccessible::Notification)
    {
    }
};

QAccessibleInterface *describe(const QString &className, QObject *object)
{
    if (object && object == QCoreApplication::instance())
        return new ApplicationAccessible;
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // A picture that takes no focus is only a picture; the others are
    // buttons, which Qt describes as its own.
    if (className == QLatin1String("Picture") && widget->focusPolicy() == Qt::NoFocus)
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    if (className == QLatin1String("TextLabel"))
        return new TextLabelAccessible(static_cast<TextLabel *>(object));
    if (className == QLatin1String("RectShape"))
        return new QAccessibleWidget(widget, QAccessible::Graphic);
    // A rod's animation as it is painted; its parts beneath it are what is read.
    if (className == QLatin1String("RodView"))
        return new QAccessibleWidget(widget, QAccessible::Animation);
    if (className == QLatin1String("QSlider")) {
        auto *slider = static_cast<QAbstractSlider *>(object);
        if (object->objectName() == QLatin1String("trcS2"))
            return new SliderAccessible(slider, kLengthPositionsPerCentimetre,
                                        slider->window()->findChild<TextLabel *>(QStringLiteral("Label8")));
        return new SliderAccessible(slider, 1);
    }
    if (className == QLatin1String("TForm1") || className == QLatin1String("TForm2"))
        return new WindowAccessible(widget);
    if (className == QLatin1String("QWidget") && object->objectName() == kNoticeName)
        return new NoticeAccessible(widget);
    return nullptr;
}

// --- Name and description changes, told once with their text ----------

// The names and descriptions screen readers were last told, by object.
QHash<QAccessible::Id, QString> &toldTexts(QAccessible::Event type)
{
    static QHash<QAccessible::Id, QString> names;
    static QHash<QAccessible::Id, QString> descriptions;
    return type == QAccessible::NameChanged ? names : descriptions;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Sends a name or description change as AT-SPI's PropertyChange with the
// new text, on the connection Qt's bridge opened to the accessibility bus
// (it names it "a11y"), so that the change comes from the object itself.
// False when there is no such connection.  Qt's bridge before 6.8 sends the
// object where the text belongs, and Orca then speaks no new name; from 6.8
// on it sends the text itself.
bool sendWithText(QAccessibleInterface *accessible, QAccessible::Event type, const QString &text)
{
    const QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected())
        return false;
    const QString root = QStringLiteral("/org/a11y/atspi/accessible/root");
    const QString path = accessible->role() == QAccessible::Application
        ? root
        : QStringLiteral("/org/a11y/atspi/accessible/%1").arg(QAccessible::uniqueId(accessible));
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService() << QDBusObjectPath(root);
    application.endStructure();
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    signal << (type == QAccessible::NameChanged ? QStringLiteral("accessible-name")
                                                : QStringLiteral("accessible-description"))
           << 0 << 0 << QVariant::fromValue(QDBusVariant(text)) << QVariant::fromValue(application);
    return bus.send(signal);
}
#endif

void filterEvent(QAccessibleEvent *event);

// Hands an event to Qt's bridge: with the handlers out of the way, Qt sends
// it to the platform as it does with none installed.  Whichever handler was
// installed is put back, also one that watches in front of this filter.
void forward(QAccessibleEvent *event)
{
    const QAccessible::UpdateHandler installed = QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(installed);
}

void filterEvent(QAccessibleEvent *event)
{
    QAccessibleInterface *accessible = event->accessibleInterface();
    const QAccessible::Event type = event->type();
    if (accessible && (type == QAccessible::NameChanged || type == QAccessible::DescriptionChanged)) {
        const QString text = accessible->text(type == QAccessible::NameChanged ? QAccessible::Name
                                                                                  : QAccessible::Description);
        QHash<QAccessible::Id, QString> &told = toldTexts(type);
        const QAccessible::Id id = QAccessible::uniqueId(accessible);
        const auto known = told.constFind(id);
        if (known != told.cend() && *known == text)
            return;
        told.insert(id, text);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        if (sendWithText(accessible, type, text))
            return;
#endif
    } else if (accessible && type == QAccessible::ObjectDestroyed) {
        const QAccessible::Id id = QAccessible::uniqueId(accessible);
        toldTexts(QAccessible::NameChanged).remove(id);
        toldTexts(QAccessible::DescriptionChanged).remove(id);
    }
    forward(event);
}

// --- The texts' changes, a few times a second ----------------------------

class TextReporter : public QObject {
public:
    explicit TextReporter(QObject *parent)
        : QObject(parent)
    {
        // Never early: a report must wait the whole interval.
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &TextReporter::flush);
    }

    static TextReporter &instance()
    {
        static QPointer<TextReporter> reporter;
        if (!reporter)
            reporter = new TextReporter(QCoreApplication::instance());
        return *reporter;
    }

    void changed(TextLabel *label, const QString &before)
    {
        // What was announced, or waits to be, no longer holds once the window
        // shows something else; its changes are told at the usual pace.
        if (!std::exchange(m_announcement, {}).message.isEmpty())
            m_timer.start(kTextReportInterval);
        for (const QPointer<QWidget> &notice : std::exchange(m_notices, {}))
            if (notice)
                notice->hide();
        if (!m_timer.isActive())
            m_timer.start(kTextReportInterval);
        for (const Pending &pending : m_pending)
            if (pending.label == label)
                return;
        m_pending.push_back({label, before});
    }

    void follow(QWidget *widget, TextLabel *readout, const QString &pattern)
    {
        m_followers.push_back({widget, readout, pattern});
        widget->setAccessibleDescription(pattern.arg(readout->text()));
    }

    // The announcement goes out with a report of its own, after the texts'
    // last changes, a whole second after the report before it.
    void announce(QWidget *window, const QString &message)
    {
        m_announcement = {window, message};
        m_timer.start(kAnnouncementDelay);
    }

    void flush()
    {
        m_timer.stop();
        for (const Pending &pending : std::exchange(m_pending, {})) {
            if (!pending.label)
                continue;
            const QString shown = pending.label->text();
            if (shown == pending.before)
                continue;
            QAccessibleTextUpdateEvent update(pending.label, 0, pending.before, shown);
            QAccessible::updateAccessibility(&update);
            for (const Follower &follower : m_followers)
                if (follower.widget && follower.readout == pending.label)
                    follower.widget->setAccessibleDescription(follower.pattern.arg(shown));
        }
        if (const Announcement announcement = std::exchange(m_announcement, {}); announcement.window)
            showNotice(announcement.window, announcement.message);
    }

private:
    struct Pending {
        QPointer<TextLabel> label;
        QString before;  // what screen readers were last told it shows
    };
    struct Follower {
        QPointer<QWidget> widget;
        QPointer<TextLabel> readout;
        QString pattern;
    };

    struct Announcement {
        QPointer<QWidget> window;
        QString message;
    };

    void showNotice(QWidget *window, const QString &message)
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // Qt tells screen readers of an announcement itself.
        QAccessibleAnnouncementEvent event(window, message);
        QAccessible::updateAccessibility(&event);
#else
        auto *notice = window->findChild<QWidget *>(kNoticeName, Qt::FindDirectChildrenOnly);
        if (!notice) {
            // Not drawn, never in the way of the mouse or the keyboard.
            notice = new QWidget(window);
            notice->setObjectName(kNoticeName);
            notice->setAttribute(Qt::WA_TransparentForMouseEvents);
            notice->setFocusPolicy(Qt::NoFocus);
            notice->setGeometry(0, 0, 0, 0);
        }
        // A notification is spoken when it comes up: take it down first should
        // the last one still be up.
        notice->hide();
        notice->setAccessibleName(message);
        notice->show();
        m_notices.push_back(notice);
#endif
    }

    QTimer m_timer;
    Announcement m_announcement;  // waiting for the next report
    std::vector<Pending> m_pending;
    std::vector<Follower> m_followers;
    std::vector<QPointer<QWidget>> m_notices;
};

// Clicks a focused button on Return or keypad Enter with no other key held.
class ReturnClicks : public QObject {
public:
    using QObject::QObject;

    static ReturnClicks &instance()
    {
        static QPointer<ReturnClicks> filter;
        if (!filter)
            filter = new ReturnClicks(QCoreApplication::instance());
        return *filter;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (!plain || (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter))
            return false;
        auto *button = static_cast<QAbstractButton *>(watched);
        if (!key->isAutoRepeat() && button->isEnabled())
            button->click();
        return true;
    }
};

} // namespace

void clickOnReturn(QAbstractButton *button)
{
    button->installEventFilter(&ReturnClicks::instance());
}

void installAccessibility()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(describe);
        QAccessible::installUpdateHandler(filterEvent);
        installed = true;
    }
}

void reportTextChange(TextLabel *label, const QString &before)
{
    TextReporter::instance().changed(label, before);
}

void describeByReadout(QWidget *widget, TextLabel *readout, const QString &pattern)
{
    TextReporter::instance().follow(widget, readout, pattern);
}

void announce(QWidget *window, const QString &message)
{
    TextReporter::instance().announce(window, message);
}

// --- Screen readers that start later, and numbers as they are spoken ----

void followScreenReaders()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 9, 0)
    // Qt 6.8 and older ask the session once, at start-up, whether a screen
    // reader runs, and never again: one started later would not find the
    // program, and there is no call to have Qt ask again.  Qt's own switch
    // has it join the accessibility bus whenever the bus is there, as GTK
    // programs do; Qt sends only the kinds of event that a client on the bus
    // asked for, so with no screen reader next to nothing goes out.  Qt 6.9
    // follows the session's setting as it changes.
    if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
#endif
}

QString spokenNumbers(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"((\d+)[,.](\d+)(?: ?(s|cm)\b)?)"));
    QString spoken;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &match : number.globalMatch(text)) {
        // "nula celá pět", "dvě celé pět", "pět celých pět"; the unit after
        // a decimal number stands in the genitive singular.
        const qulonglong whole = match.captured(1).toULongLong();
        const QString point = whole <= 1    ? QStringLiteral("celá")
                              : whole <= 4 ? QStringLiteral("celé")
                                           : QStringLiteral("celých");
        const QString unit = match.captured(3) == QLatin1String("s")    ? QStringLiteral(" sekundy")
                             : match.captured(3) == QLatin1String("cm") ? QStringLiteral(" centimetru")
                                                                          : QString();
        spoken += text.mid(done, match.capturedStart() - done);
        spoken += match.captured(1) + u' ' + point + u' ' + match.captured(2) + unit;
        done = match.capturedEnd();
    }
    return spoken + text.mid(done);
}
