// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its controls from the form description, bound to the run
// control, the hover handlers and the ways to end the program.
#include "Main.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "Accessible.h"
#include "Focus.h"
#include "FormSize.h"
#include "RodView.h"
#include "audio/Commentary.h"

using heat::Caption;
using heat::Shape;
using heat::Slider;
using heat::Switch;

void endProgram()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

// The window's controls as the run control reads and writes them.
class TForm1::WindowView : public heat::View {
    // A table from the run control's names of controls to the window's
    // fields that hold them.
    template <typename Name, typename Control, std::size_t Size>
    using Table = std::array<std::pair<Name, Control *Ui::TForm1::*>, Size>;

    static constexpr Table<Caption, TextLabel, 7> kLabels{{
        {Caption::lblHT, &TForm1::lblHT},
        {Caption::lblt1, &TForm1::lblt1},
        {Caption::lblDT, &TForm1::lblDT},
        {Caption::lblt2, &TForm1::lblt2},
        {Caption::Label8, &TForm1::Label8},
        {Caption::lblNazev1, &TForm1::lblNazev1},
        {Caption::lblNazev2, &TForm1::lblNazev2},
    }};
    static constexpr Table<Shape, RectShape, 2> kRods{{
        {Shape::Shape1, &TForm1::Shape1},
        {Shape::Shape2, &TForm1::Shape2},
    }};
    static constexpr Table<Shape, HeatBar, 2> kBars{{
        {Shape::Teplo1, &TForm1::Teplo1},
        {Shape::Teplo2, &TForm1::Teplo2},
    }};
    // Buttons and sliders: widgets of different classes.
    static constexpr std::array<std::pair<Switch, QWidget *(*)(Ui::TForm1 &)>, 2> kSwitches{{
        {Switch::Button2, [](Ui::TForm1 &form) -> QWidget * { return form.Button2; }},
        {Switch::trcS2, [](Ui::TForm1 &form) -> QWidget * { return form.trcS2; }},
    }};

    // The widget the window holds under `name` in `table`.
    template <typename Name, typename Field, std::size_t Size>
    auto find(const std::array<std::pair<Name, Field>, Size> &table, Name name) const
    {
        Ui::TForm1 &fields = m_form;
        for (const auto &[entry, field] : table) {
            if (entry == name) {
                if constexpr (std::is_member_object_pointer_v<Field>)
                    return fields.*field;
                else
                    return field(fields);
            }
        }
        Q_UNREACHABLE();
    }

public:
    explicit WindowView(TForm1 &form)
        : m_form(form)
    {
    }

    void setCaption(Caption control, std::string_view text) override
    {
        const QString caption = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        // The one caption that is not a label: the Pause/Continue button's.
        if (control == Caption::Button2) {
            m_form.Button2->setText(caption);
            return;
        }
        TextLabel *label = find(kLabels, control);
        if (RodView *rod = rodOf(label))
            rod->setText(label, caption);
        else
            label->setText(caption);
    }

    int width(Shape shape) const override
    {
        return isBar(shape) ? find(kBars, shape)->barWidth() : find(kRods, shape)->width();
    }

    void setWidth(Shape shape, int pixels) override
    {
        if (isBar(shape))
            viewOf(shape)->setBarWidth(pixels);
        else
            viewOf(shape)->setRodWidth(pixels);
    }

    bool enabled(Switch control) const override
    {
        if (control == Switch::Timer1)
            return m_form.m_timer.isActive();
        return find(kSwitches, control)->isEnabled();
    }

    void setEnabled(Switch control, bool on) override
    {
        if (control != Switch::Timer1) {
            QWidget *widget = find(kSwitches, control);
            // Pauza goes out when a run ends.  The pupil pressing Return on
            // it goes on to Start, not to the Reset after it in the tab
            // order, whose next Return would clear the result.
            if (!on && widget == m_form.Button2 && widget->hasFocus())
                m_form.Button1->setFocus(Qt::TabFocusReason);
            widget->setEnabled(on);
            return;
        }
        // Switching on a running timer must not restart its interval.  The
        // schedule starts first, so that the timer never fires before its tick is due.
        if (!on) {
            m_form.m_timer.stop();
            // A pause or the end of the run is shown at once.
            m_form.holdRepaints(false);
        } else if (!m_form.m_timer.isActive()) {
            m_form.m_schedule.start(heat::TickSchedule::Clock::now());
            m_form.m_timer.start();
            m_form.m_tick = 0;
        }
    }

    int position(Slider slider) const override
    {
        return slider == Slider::trcS2 ? m_form.trcS2->value() : m_form.TrackBar1->value();
    }

    // Qt paints every window through a back buffer; the flag is kept for
    // what the window reports.
    void setDoubleBuffered(bool on) override { m_form.m_doubleBuffered = on; }

    void setColor(std::uint32_t bgr) override
    {
        QPalette palette = m_form.palette();
        palette.setColor(QPalette::Window, QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF));
        m_form.setPalette(palette);
        m_form.setAutoFillBackground(true);
    }

    std::string decimalSeparator() const override { return m_form.m_decimalSeparator.toStdString(); }

private:
    static bool isBar(Shape shape) { return shape == Shape::Teplo1 || shape == Shape::Teplo2; }
    RodView *viewOf(Shape shape) const
    {
        return shape == Shape::Shape1 || shape == Shape::Teplo1 ? m_form.m_upperRod : m_form.m_lowerRod;
    }
    // The view that paints `label`, if a rod's does.
    RodView *rodOf(const TextLabel *label) const
    {
        if (label == m_form.lblHT || label == m_form.lblt1)
            return m_form.m_upperRod;
        if (label == m_form.lblDT || label == m_form.lblt2)
            return m_form.m_lowerRod;
        return nullptr;
    }

    TForm1 &m_form;
};

TForm1::TForm1(Commentary *commentary, QWidget *parent)
    // Inside the backdrop as a part of its one window; on its own, a
    // borderless window of its own.
    : QWidget(parent, parent ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint)
    , m_commentary(commentary)
    , m_view(std::make_unique<WindowView>(*this))
    , m_control(*m_view)
{
    // The design's fonts are given in pixels, which a form description
    // cannot state: the window's default font, and the big one of the readouts.
    // Full hinting puts every glyph on whole pixels, so texts are as wide
    // as the design measured them ("0 s" 29 pixels, not 30).
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setPixelSize(11);
    windowFont.setHintingPreference(QFont::PreferFullHinting);
    setFont(windowFont);

    installAccessibility();
    setupUi(this);
    // A picture of the form that cannot be read is a broken installation:
    // start-up stops with the message, which the entry shows.
    for (const Picture *picture : findChildren<Picture *>())
        if (!picture->error().isEmpty())
            throw std::runtime_error(picture->error().toStdString());
    if (size() != QSize(kFormWidth, kFormHeight))
        throw std::logic_error("the form description's window size is not the program's");
    setFixedSize(size());
    // Each rod's row is painted by a view of its own over its parts.
    m_upperRod = new RodView(Shape1, Teplo1, lblHT, lblt1, this);
    m_upperRod->setObjectName(QStringLiteral("upperRodView"));
    m_upperRod->setAccessibleName(QStringLiteral("Animace horní tyče"));
    m_lowerRod = new RodView(Shape2, Teplo2, lblDT, lblt2, this);
    m_lowerRod->setObjectName(QStringLiteral("lowerRodView"));
    m_lowerRod->setAccessibleName(QStringLiteral("Animace dolní tyče"));
    // The first control of the tab order has the focus when the window comes up.
    Button1->setFocus();
    // Return and Enter click the buttons, the pictures that are buttons too.
    QAbstractButton *const buttons[] = {Button1, Button2, Button3, Image2, Image21, Image22};
    for (QAbstractButton *button : buttons)
        clickOnReturn(button);
    // A press of the commentary button tells the sound ahead of its click,
    // which comes when the button is let go.
    connect(Image21, &QAbstractButton::pressed, this, [this] {
        if (m_commentary)
            m_commentary->wake();
    });

    // The ticks of the animation: every 10 ms by the clock.  A late timer
    // runs the ticks that fell due meanwhile, so the run keeps real time.
    m_timer.setObjectName(QStringLiteral("Timer1"));
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &TForm1::runDueTicks);

    // For screen readers: which rod a bar belongs to and how hot its far end is.
    describeByReadout(Teplo1, lblHT, QStringLiteral("Horní tyč, vzdálený konec má %1"));
    describeByReadout(Teplo2, lblDT, QStringLiteral("Dolní tyč, vzdálený konec má %1"));

    readDecimalSeparator();
    FormCreate();
}

TForm1::Controls TForm1::controls() const
{
    return {Button1, Button2, Button3, Image21, Image22, trcS2, TrackBar1};
}

// A run stands paused when Pause is enabled while the timer is not.
bool TForm1::paused() const
{
    return Button2->isEnabled() && !running();
}

void TForm1::showInFront()
{
    if (!m_shown) {
        // Inside the backdrop, the backdrop centres it.
        if (isWindow())
            if (const QScreen *screen = QGuiApplication::primaryScreen())
                move(screen->geometry().center() - rect().center());
        m_shown = true;
        show();
        giveFocusBack(Button1, *this);
    }
    show();
    raise();
    activateWindow();
}

void TForm1::FormCreate()
{
    m_control.FormCreate();
}

void TForm1::Button1Click()
{
    m_control.Button1Click();
}

void TForm1::Button2Click()
{
    m_control.Button2Click();
}

void TForm1::Button3Click()
{
    m_control.Button3Click();
    emit runReset();
}

void TForm1::trcS2Change()
{
    m_control.trcS2Change();
}

void TForm1::TrackBar1Change()
{
    m_control.TrackBar1Change();
}

void TForm1::Timer1Timer()
{
    runTicks(1);
}

void TForm1::stepPaused()
{
    const auto before = m_control.clock().SimTime;
    const bool ended = m_control.stepPaused();
    if (m_control.clock().SimTime != before)
        emit ticksRun(m_control.clock().SimTime / 100.0, m_control.farEnds().upper, m_control.farEnds().lower);
    if (ended)
        runEnded();
}

void TForm1::runDueTicks()
{
    runTicks(m_schedule.due(heat::TickSchedule::Clock::now()));
}

// `count` ticks, or fewer if one of them ends the run; then the frame, if
// one fell due among them.
//
// The run control writes the readouts and the bars on every 10 ms tick;
// painting a hundred pictures a second would cost several times what the
// ticks do, and a 60 Hz screen shows at most sixty.  So the rod views hold
// their repaints while the animation runs and let go after eleven ticks out
// of twenty (mostly every 20 ms, now and then 10: 55 frames a second, as
// smooth as the bars' pixel steps need).  The pattern counts ticks, not
// clock time: a loaded machine drops frames together with the ticks it
// drops, and instruction counts under a profiler are those of full speed.
void TForm1::runTicks(int count)
{
    int ran = 0;
    holdRepaints(true);
    for (; ran < count && m_timer.isActive(); ++ran)
        m_control.Timer1Timer();
    if (ran > 0)
        emit ticksRun(m_control.clock().SimTime / 100.0, m_control.farEnds().upper, m_control.farEnds().lower);
    // A frame ends on the ticks where the share of frames in the tick count
    // passes a whole number; a batch of ticks ends one if any of them does.
    const int last = m_tick + ran;
    const bool frame = ran >= kTicksPerCycle
        || last * kFramesPerCycle / kTicksPerCycle != m_tick * kFramesPerCycle / kTicksPerCycle;
    m_tick = last % kTicksPerCycle;
    if (frame || !m_timer.isActive())
        holdRepaints(false);
    // Only the tick that ends a run stops the timer.
    if (ran > 0 && !m_timer.isActive())
        runEnded();
}

// A run ended by itself: a screen reader is told both times, and the sheet
// gets its row.
void TForm1::runEnded()
{
    announce(this, QStringLiteral("Ohřev skončil: horní tyč %1, dolní tyč %2")
                       .arg(spokenNumbers(lblt1->text()), spokenNumbers(lblt2->text())));
    if (const auto row = heat::measurementOf(trcS2->value(), lblt1->text().toStdString(),
                                             lblt2->text().toStdString(), m_decimalSeparator.toStdString()))
        emit runFinished(*row);
}

void TForm1::holdRepaints(bool on)
{
    m_upperRod->holdRepaints(on);
    m_lowerRod->holdRepaints(on);
}

void TForm1::Image2Click()
{
    endProgram();
}

void TForm1::Image21Click()
{
    if (m_commentary)
        m_commentary->play();
}

void TForm1::Image22Click()
{
    if (m_commentary)
        m_commentary->stop();
}

// Under the pointer the commentary buttons turn red; the hidden pictures
// hold both looks.
void TForm1::Image21MouseEnter()
{
    Image21->copyPicture(*KomCer);
}

void TForm1::Image21MouseLeave()
{
    Image21->copyPicture(*Kom);
}

void TForm1::Image22MouseEnter()
{
    Image22->copyPicture(*KomCerNop);
}

void TForm1::Image22MouseLeave()
{
    Image22->copyPicture(*KomNop);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Any request to close the main window ends the program at once.
    event->ignore();
    endProgram();
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange)
        readDecimalSeparator();
    QWidget::changeEvent(event);
}

// Shown through the backdrop's scaled view, the window is a scene's, and
// Qt's chain would end at its last control: Tab goes round the window.
bool TForm1::focusNextPrevChild(bool next)
{
    if (graphicsProxyWidget())
        return focusRoundWithin(*this, next);
    return QWidget::focusNextPrevChild(next);
}

void TForm1::readDecimalSeparator()
{
    // The separator applies from the next text written; what is on screen stays.
    const QString separator = locale().decimalPoint();
    m_decimalSeparator = separator.isEmpty() ? QStringLiteral(".") : separator;
}
