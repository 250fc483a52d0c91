// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One tick of the heating model and the run control handlers.
//
// Arithmetic is carried out in Extended and rounded to float where a value is
// stored; comparisons and later uses read the stored float.  The constants
// 0.05, 0.01 and 0.1 are the Extended values nearest those decimals.  These
// rules decide the last digit of the readouts, so keep them when editing.
#include "RunControl.h"

#include <string>

#include "Form.h"
#include "Format.h"

namespace heat {

namespace {

constexpr Extended kOneTwentieth = 0.05L;  // 1 / the upper rod's 20 cm
constexpr Extended kHundredth = 0.01L;     // hundredths of a second, or of a percentage
constexpr Extended kTenth = 0.1L;          // slider positions are tenths of a centimetre
constexpr Extended kUpperRodLength = 20.0L;  // cm, its caption; the model takes it as kOneTwentieth
constexpr float kHot = 100.0f;             // the heated ends' temperature, °C

const std::string kDegrees = " °C";
const std::string kSeconds = " s";
const std::string kCentimetres = " cm";

// Width of a heat bar on a rod `rodWidth` pixels long whose far end is at
// `temperature` °C: the integer part of rodWidth * (0.01 * T).
int barWidth(int rodWidth, float temperature)
{
    return static_cast<int>(static_cast<Extended>(rodWidth) * (kHundredth * temperature));
}

} // namespace

RunControl::RunControl(View &view)
    : m_view(view)
{
}

void RunControl::FormCreate()
{
    m_view.setDoubleBuffered(true);
    m_view.setColor(kWindowColor);
    // Written like the lower rod's length, so both read alike in every locale.
    m_view.setCaption(Caption::lblNazev1, formatFixed(kUpperRodLength, 2, m_view.decimalSeparator()));
    trcS2Change();
    m_clock.SimStep = 1.0f;
}

void RunControl::Button1Click()
{
    m_view.setEnabled(Switch::Timer1, true);
    m_view.setEnabled(Switch::Button2, true);
    // A run started while paused must not leave the button offering to continue.
    m_view.setCaption(Caption::Button2, kPauseCaption);
    m_clock.SimTime = 0.0f;
    m_farEnds = {};
    m_realMilliseconds = 0;
    m_upperArrival.reset();
    m_lowerArrival.reset();
    setLowerRodWidth();
    m_view.setCaption(Caption::lblNazev2,
                      formatFixed(m_view.position(Slider::trcS2) * kTenth, 2, m_view.decimalSeparator()));
    m_view.setEnabled(Switch::trcS2, false);
}

void RunControl::Button2Click()
{
    if (m_view.enabled(Switch::Timer1)) {
        m_view.setEnabled(Switch::Timer1, false);
        m_view.setCaption(Caption::Button2, kContinueCaption);
    } else {
        m_view.setEnabled(Switch::Timer1, true);
        m_view.setCaption(Caption::Button2, kPauseCaption);
    }
}

void RunControl::Button3Click()
{
    m_view.setEnabled(Switch::Timer1, false);
    m_view.setCaption(Caption::Button2, kPauseCaption);
    m_view.setEnabled(Switch::Button2, false);
    // One pixel, not zero: the bars' black frame stays as a mark at the hot ends.
    m_view.setWidth(Shape::Teplo1, 1);
    m_view.setWidth(Shape::Teplo2, 1);
    m_clock.SimTime = 0.0f;
    m_view.setCaption(Caption::lblHT, "0" + kDegrees);
    m_view.setCaption(Caption::lblt1, "0" + kSeconds);
    m_view.setCaption(Caption::lblDT, "0" + kDegrees);
    m_view.setCaption(Caption::lblt2, "0" + kSeconds);
    m_view.setEnabled(Switch::trcS2, true);
    if (m_material)
        showRealZero();
}

void RunControl::trcS2Change()
{
    const std::string separator = m_view.decimalSeparator();
    const Extended length = m_view.position(Slider::trcS2) * kTenth;
    m_view.setCaption(Caption::Label8, formatFixed(length, 2, separator) + kCentimetres);
    setLowerRodWidth();
    m_view.setCaption(Caption::lblNazev2, formatFixed(length, 2, separator));
    m_view.setWidth(Shape::Teplo1, 0);
    m_view.setWidth(Shape::Teplo2, 0);
}

void RunControl::TrackBar1Change()
{
    switch (m_view.position(Slider::TrackBar1)) {
    case 0:
        m_clock.SimStep = 0.5f;
        break;
    case 1:
        m_clock.SimStep = 1.0f;
        break;
    case 2:
        m_clock.SimStep = 10.0f;
        break;
    default:
        break;
    }
}

// What tells one rod from the other on the window.
struct RunControl::Rod {
    Caption temperature;  // far-end temperature readout
    Caption time;         // elapsed time readout
    Shape drawing;        // the rod itself
    Shape bar;            // its heat bar
};

void RunControl::Timer1Timer()
{
    static constexpr Rod upper{Caption::lblHT, Caption::lblt1, Shape::Shape1, Shape::Teplo1};
    static constexpr Rod lower{Caption::lblDT, Caption::lblt2, Shape::Shape2, Shape::Teplo2};
    if (m_material) {
        realTick();
        return;
    }
    const std::string separator = m_view.decimalSeparator();

    m_clock.SimTime = static_cast<float>(m_clock.SimTime + 1.0L * m_clock.SimStep);
    const Extended simTime = m_clock.SimTime;

    // Far end of a rod of length L: T = 5 * SimTime / L, which reaches the
    // heated end's 100 °C at L * 0.2 s.  The upper rod's 20 cm enters as the
    // factor 0.05, the lower rod's length as a divisor.
    const float t1 = static_cast<float>((5.0L * simTime) * kOneTwentieth);
    showRod(upper, t1, 4.0L, separator);  // 20 cm arrive at 4 s

    const Extended length = m_view.position(Slider::trcS2) * kTenth;
    const float t2 = static_cast<float>((5.0L * simTime) / length);
    showRod(lower, t2, (length * 20.0L) * kHundredth, separator);  // L cm at L * 0.2 s
    m_farEnds = {t1, t2};

    // Both rods have reached the heated ends' temperature: the run is over.
    // The upper rod is never the longer one, so this is the lower rod's tick.
    if (t1 >= kHot && t2 >= kHot) {
        m_view.setEnabled(Switch::Timer1, false);
        m_view.setEnabled(Switch::Button2, false);
        m_view.setEnabled(Switch::trcS2, true);
    }
}

bool RunControl::stepPaused()
{
    // Paused: Pause offers to continue while the timer stands.
    if (!m_view.enabled(Switch::Button2) || m_view.enabled(Switch::Timer1))
        return false;
    Timer1Timer();
    // The tick that ends the run takes Pause away.
    return !m_view.enabled(Switch::Button2);
}

void RunControl::showRod(const Rod &rod, float temperature, Extended arrivalTime, const std::string &separator)
{
    auto degrees = [&](Extended t) { return formatFixed(t, 0, separator) + kDegrees; };
    auto seconds = [&](Extended s) { return formatFixed(s, 2, separator) + kSeconds; };

    // Past 100 °C a rod's readouts freeze at its arrival time, not the
    // running clock; exactly 100 °C still takes the ordinary branch.  The two
    // branches write in different orders, and both orders are kept.
    if (temperature > kHot) {
        m_view.setCaption(rod.temperature, degrees(kHot));
        m_view.setCaption(rod.time, seconds(arrivalTime));
        m_view.setWidth(rod.bar, m_view.width(rod.drawing));
    } else {
        m_view.setCaption(rod.temperature, degrees(temperature));
        m_view.setWidth(rod.bar, barWidth(m_view.width(rod.drawing), temperature));
        m_view.setCaption(rod.time, seconds(kHundredth * m_clock.SimTime));
    }
}

void RunControl::chooseModel(const Material *material)
{
    if (material == m_material)
        return;
    m_material = material;
    m_farEnds = {};
    m_realMilliseconds = 0;
    m_upperArrival.reset();
    m_lowerArrival.reset();
    Button3Click();
}

double RunControl::simulatedSeconds() const
{
    if (m_material)
        return static_cast<double>(m_realMilliseconds) / 1000.0;
    return static_cast<double>(m_clock.SimTime) / 100.0;
}

int RunControl::timeLapse() const
{
    return timeLapseAt(m_view.position(Slider::TrackBar1));
}

// Real conduction: the same rods, readouts and end of a run as the taught
// rule, with the far ends' temperatures from the heat equation on a
// time-lapsed clock.  The clock counts whole simulated milliseconds, so a
// run's time does not drift however long it lasts.
void RunControl::realTick()
{
    static constexpr Rod upper{Caption::lblHT, Caption::lblt1, Shape::Shape1, Shape::Teplo1};
    static constexpr Rod lower{Caption::lblDT, Caption::lblt2, Shape::Shape2, Shape::Teplo2};
    const std::string separator = m_view.decimalSeparator();

    m_realMilliseconds += static_cast<std::int64_t>(form::kTickMilliseconds) * timeLapse();
    const double seconds = simulatedSeconds();
    // The taught clock's unit, hundredths of a second, for whoever reads it.
    m_clock.SimTime = static_cast<float>(seconds * 100.0);

    const double alpha = m_material->diffusivity();
    const double t1 = farEndTemperature(alpha, kUpperRodLength / 100.0, seconds);
    const double length = m_view.position(Slider::trcS2) / 1000.0;  // tenths of a centimetre to metres
    const double t2 = farEndTemperature(alpha, length, seconds);
    showRealRod(upper, t1, m_upperArrival, separator);
    showRealRod(lower, t2, m_lowerArrival, separator);
    m_farEnds = {static_cast<float>(t1), static_cast<float>(t2)};

    // The upper rod is never the longer one: the lower rod ends the run.
    if (m_lowerArrival) {
        m_view.setEnabled(Switch::Timer1, false);
        m_view.setEnabled(Switch::Button2, false);
        m_view.setEnabled(Switch::trcS2, true);
    }
}

void RunControl::showRealRod(const Rod &rod, double temperature, std::optional<double> &arrival,
                             const std::string &separator)
{
    // The time readout stops where the far end reached the run's end
    // temperature, as the taught one stops at arrival; the temperature and
    // the bar go on with the heat.
    if (!arrival && temperature >= kRealRunEndCelsius)
        arrival = simulatedSeconds();
    m_view.setCaption(rod.temperature, formatCelsius(temperature, separator));
    m_view.setWidth(rod.bar, static_cast<int>(m_view.width(rod.drawing) * (temperature / kHot)));
    m_view.setCaption(rod.time, formatSimulatedTime(arrival ? *arrival : simulatedSeconds()));
}

// Reset's readouts in real conduction's style.
void RunControl::showRealZero()
{
    const std::string zero = formatCelsius(0.0, m_view.decimalSeparator());
    m_view.setCaption(Caption::lblHT, zero);
    m_view.setCaption(Caption::lblt1, formatSimulatedTime(0.0));
    m_view.setCaption(Caption::lblDT, zero);
    m_view.setCaption(Caption::lblt2, formatSimulatedTime(0.0));
}

void RunControl::setLowerRodWidth()
{
    // The slider's longest position is the full rod.
    m_view.setWidth(Shape::Shape2, m_view.position(Slider::trcS2) * form::kFullRodPixels / form::kLengthMaximum);
}

} // namespace heat
