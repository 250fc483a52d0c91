// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Real heat conduction along a rod: the far end's temperature and the
// temperature along the rod, for a rod of a chosen length and material that
// starts at 0 °C, has its left end held at 100 °C from Start, its far end
// insulated and no loss through its sides.
//
// The taught rule (the far end is hot after L * 0.2 s) stays the program's
// default; this model answers the pupil who asks how it really goes: the time
// to reach a temperature grows with the square of the length and depends on
// the material through its thermal diffusivity alpha = k / (rho * c).
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace heat {

struct Material {
    std::string_view key;   // heat-trace's name, e.g. "copper"
    std::string_view name;  // the Czech name the window shows, e.g. "měď"
    double conductivity;    // k, W/(m·K)
    double density;         // rho, kg/m³
    double heatCapacity;    // c, J/(kg·K)

    // Thermal diffusivity alpha in m²/s.
    constexpr double diffusivity() const { return conductivity / (density * heatCapacity); }
};

// Handbook values at room temperature (300 K); README names the tables.
inline constexpr std::array<Material, 4> kMaterials{{
    {"copper", "měď", 401.0, 8933.0, 385.0},
    {"aluminium", "hliník", 237.0, 2702.0, 903.0},
    {"iron", "železo", 80.2, 7870.0, 447.0},
    {"glass", "sklo", 1.4, 2500.0, 750.0},
}};

// The material with heat-trace's name `key`, or none.
const Material *materialNamed(std::string_view key);

// A real run ends when the lower rod's far end reaches this temperature, °C.
// Half the heated end's: copper 20 cm gets there in about two minutes, and
// the time to it is where the square of the length shows most plainly.
inline constexpr double kRealRunEndCelsius = 50.0;

// Real runs are time-lapsed: simulated seconds per real second at the speed
// slider's positions 0, 1 and 2.
inline constexpr std::array<int, 3> kTimeLapse{10, 100, 1000};

// The factor at a speed slider position (clamped to the slider's range).
int timeLapseAt(int speedPosition);

// Temperature of the far end in °C after `seconds` for a rod `length` metres
// long of diffusivity `diffusivity` m²/s; within 0.005 °C of the exact solution.
double farEndTemperature(double diffusivity, double length, double seconds);

// Temperatures in °C at out.size() points spread evenly from the heated end
// (the first) to the far end (the last; one point is the far end), as
// accurate as farEndTemperature.
void temperaturesAlong(double diffusivity, double length, double seconds, std::span<double> out);
std::vector<double> temperaturesAlong(double diffusivity, double length, double seconds, int points);

} // namespace heat
