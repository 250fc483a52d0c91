// The main window: its controls from the form description, bound to the run
// control, the hover handlers and the ways to end the program.
#include "Main.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <cstdio>
#include <cstdlib>

#include "Accessible.h"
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
public:
    explicit WindowView(TForm1 &form)
        : m_form(form)
    {
    }

    void setCaption(Caption control, std::string_view text) override
    {
        const QString caption = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        switch (control) {
        case Caption::lblHT:
            m_form.lblHT->setText(caption);
            m_form.describeHeatBars();
            break;
        case Caption::lblt1:
            m_form.lblt1->setText(caption);
            break;
        case Caption::lblDT:
            m_form.lblDT->setText(caption);
            m_form.describeHeatBars();
            break;
        case Caption::lblt2:
            m_form.lblt2->setText(caption);
            break;
        case Caption::Label8:
            m_form.Label8->setText(caption);
            break;
        case Caption::lblNazev2:
            m_form.lblNazev2->setText(caption);
            break;
        case Caption::Button2:
            m_form.Button2->setText(caption);
            break;
        }
    }

    int width(Shape shape) const override { return widget(shape)->width(); }

    void setWidth(Shape shape, int pixels) override
    {
        QWidget *w = widget(shape);
        w->resize(pixels, w->height());
    }

    bool enabled(Switch control) const override
    {
        switch (control) {
        case Switch::Timer1:
            return m_form.m_timer.isActive();
        case Switch::Button2:
            return m_form.Button2->isEnabled();
        case Switch::trcS2:
            return m_form.trcS2->isEnabled();
        }
        return false;
    }

    void setEnabled(Switch control, bool on) override
    {
        switch (control) {
        case Switch::Timer1:
            // Switching on a running timer must not restart its interval.
            if (!on)
                m_form.m_timer.stop();
            else if (!m_form.m_timer.isActive())
                m_form.m_timer.start();
            break;
        case Switch::Button2:
            m_form.Button2->setEnabled(on);
            break;
        case Switch::trcS2:
            m_form.trcS2->setEnabled(on);
            break;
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
    QWidget *widget(Shape shape) const
    {
        switch (shape) {
        case Shape::Shape1:
            return m_form.Shape1;
        case Shape::Shape2:
            return m_form.Shape2;
        case Shape::Teplo1:
            return m_form.Teplo1;
        case Shape::Teplo2:
            return m_form.Teplo2;
        }
        return m_form.Shape1;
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
    setFixedSize(816, 450);
    // The first control of the tab order has the focus when the window comes up.
    Button1->setFocus();

    // The ticks of the animation: every 10 ms, on time, never made up.
    m_timer.setObjectName(QStringLiteral("Timer1"));
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &TForm1::Timer1Timer);

    readDecimalSeparator();
    describeHeatBars();
    FormCreate();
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
        Button1->setFocus();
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
    m_control.Timer1Timer();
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

void TForm1::describeHeatBars()
{
    // For screen readers: which rod a bar belongs to and how hot its far end is.
    Teplo1->setAccessibleDescription(QStringLiteral("Horní tyč, vzdálený konec má %1").arg(lblHT->text()));
    Teplo2->setAccessibleDescription(QStringLiteral("Dolní tyč, vzdálený konec má %1").arg(lblDT->text()));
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

void TForm1::readDecimalSeparator()
{
    // The separator applies from the next text written; what is on screen stays.
    const QString separator = locale().decimalPoint();
    m_decimalSeparator = separator.isEmpty() ? QStringLiteral(".") : separator;
}
