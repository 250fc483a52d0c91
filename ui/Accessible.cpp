// Screen-reader descriptions of the program and the news it tells them.
//
// Qt describes its own widgets; ours are plain widgets to it.  A picture
// is one of Qt's buttons, and Qt describes it so where it takes the focus;
// one that does not is a graphic.  A text keeps the name it was given in the
// form description (which rod a readout belongs to) and offers what it shows
// through the text interface; the windows are frames named after the program.
//
// Three things Qt's AT-SPI bridge does not do as a screen reader needs:
// it sends a name or description change with the object instead of the new
// text (Orca then says nothing), it sends one even when nothing changed,
// and it lets a disabled slider take a value.  The event filter below sends
// those two changes itself, with their text, on the bridge's own connection
// to the accessibility bus; the slider's description checks the state.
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
#include <QTimer>

#include <utility>
#include <vector>

#include "RectShape.h"
#include "TextLabel.h"

namespace {

// The object name of the hidden notification a window announces through.
const QString kNoticeName = QStringLiteral("announcement");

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
// disabled for the whole of a run.
class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderAccessible(QAbstractSlider *slider)
        : QAccessibleWidget(slider, QAccessible::Slider)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return QString::number(slider()->value());
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant &value) override
    {
        if (slider()->isEnabled())
            slider()->setValue(value.toInt());
    }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }

private:
    QAbstractSlider *slider() const { return static_cast<QAbstractSlider *>(widget()); }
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
    if (className == QLatin1String("QSlider"))
        return new SliderAccessible(static_cast<QAbstractSlider *>(object));
    if (className == QLatin1String("TForm1") || className == QLatin1String("TForm2"))
        return new WindowAccessible(widget);
    if (className == QLatin1String("QWidget") && object->objectName() == kNoticeName)
        return new NoticeAccessible(widget);
    return nullptr;
}

// --- Name and description changes, sent with their text -----------------

// The names and descriptions screen readers were last told, by object.
QHash<QAccessible::Id, QString> &toldTexts(QAccessible::Event type)
{
    static QHash<QAccessible::Id, QString> names;
    static QHash<QAccessible::Id, QString> descriptions;
    return type == QAccessible::NameChanged ? names : descriptions;
}

// Sends a name or description change as AT-SPI's PropertyChange with the
// new text, on the connection Qt's bridge opened to the accessibility bus
// (it names it "a11y"), so that the change comes from the object itself.
// False when there is no such connection.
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

void filterEvent(QAccessibleEvent *event);

// Hands an event to Qt's bridge: with the filter out of the way, Qt sends
// it to the platform as it does with no filter installed.
void forward(QAccessibleEvent *event)
{
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(filterEvent);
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
        if (sendWithText(accessible, type, text))
            return;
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
        m_timer.setInterval(kTextReportInterval);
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
        // What was announced no longer holds once the window shows something else.
        for (const QPointer<QWidget> &notice : std::exchange(m_notices, {}))
            if (notice)
                notice->hide();
        for (const Pending &pending : m_pending)
            if (pending.label == label)
                return;
        m_pending.push_back({label, before});
        if (!m_timer.isActive())
            m_timer.start();
    }

    void follow(QWidget *widget, TextLabel *readout, const QString &pattern)
    {
        m_followers.push_back({widget, readout, pattern});
        widget->setAccessibleDescription(pattern.arg(readout->text()));
    }

    void announced(QWidget *notice) { m_notices.push_back(notice); }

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

    QTimer m_timer;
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
    TextReporter &reporter = TextReporter::instance();
    reporter.flush();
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
    reporter.announced(notice);
}
