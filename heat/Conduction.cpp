// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The solution of dT/dt = alpha d²T/dx² on a rod held at 100 °C at x = 0 and
// insulated at x = L, from 0 °C everywhere.
//
// Two series give it.  The Fourier series
//   T(x,t) = 100 [1 - sum_n 4/((2n+1)pi) exp(-(2n+1)² tau) sin((2n+1)pi x/(2L))],
//   tau = pi² alpha t / (4 L²),
// needs few terms once heat has got some way along (tau not small) and ever
// more as t -> 0.  The sum of mirror images
//   T(x,t) = 100 sum_n (-1)^n [erfc((2nL + x)/s) + erfc((2(n+1)L - x)/s)],  s = 2 sqrt(alpha t),
// is the same function and needs one or two terms while s is small beside L.
// Each is used where it is short; the switch is where L/s = 3, tau = pi²/144.
#include "Conduction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace heat {

namespace {

constexpr double kHot = 100.0;

// Where the Fourier series gives way to the images: L / (2 sqrt(alpha t)) >= 3.
constexpr double kImagesBelowTau = std::numbers::pi * std::numbers::pi / 144.0;

// A Fourier term whose coefficient (in °C) is below this ends the sum.  For
// tau >= kImagesBelowTau the coefficient of m + 2 is that of m times
// m/(m+2) exp(-4(m+1) tau), below 0.02 by the time one is under 1e-4 °C, so
// all that is left out comes to less than 2e-4 °C.
constexpr double kSmallestTerm = 1e-4;

// An image whose erfc argument is beyond this adds less than 1e-17.
constexpr double kLargestErfcArgument = 6.0;

double clampToRange(double celsius)
{
    return std::clamp(celsius, 0.0, kHot);
}

double byImages(double position, double length, double spread)
{
    double sum = 0.0;
    double sign = 1.0;
    for (int n = 0;; ++n, sign = -sign) {
        const double near = (2.0 * n * length + position) / spread;
        if (near > kLargestErfcArgument)
            break;
        sum += sign * (std::erfc(near) + std::erfc((2.0 * (n + 1) * length - position) / spread));
    }
    return kHot * sum;
}

double byFourier(double position, double length, double tau)
{
    double sum = 0.0;
    for (int m = 1;; m += 2) {
        const double coefficient = kHot * 4.0 / (m * std::numbers::pi) * std::exp(-m * m * tau);
        if (coefficient < kSmallestTerm)
            break;
        sum += coefficient * std::sin(m * std::numbers::pi * position / (2.0 * length));
    }
    return kHot - sum;
}

double temperatureAt(double position, double diffusivity, double length, double seconds)
{
    if (!(seconds > 0.0) || !(length > 0.0) || !(diffusivity > 0.0))
        return position <= 0.0 ? kHot : 0.0;
    const double tau = std::numbers::pi * std::numbers::pi * diffusivity * seconds / (4.0 * length * length);
    if (tau < kImagesBelowTau)
        return clampToRange(byImages(position, length, 2.0 * std::sqrt(diffusivity * seconds)));
    return clampToRange(byFourier(position, length, tau));
}

} // namespace

const Material *materialNamed(std::string_view key)
{
    for (const Material &material : kMaterials)
        if (material.key == key)
            return &material;
    return nullptr;
}

int timeLapseAt(int speedPosition)
{
    return kTimeLapse[static_cast<std::size_t>(std::clamp(speedPosition, 0, static_cast<int>(kTimeLapse.size()) - 1))];
}

double farEndTemperature(double diffusivity, double length, double seconds)
{
    return temperatureAt(length, diffusivity, length, seconds);
}

void temperaturesAlong(double diffusivity, double length, double seconds, std::span<double> out)
{
    const std::size_t count = out.size();
    for (std::size_t i = 0; i < count; ++i) {
        const double position = count == 1 ? length : length * static_cast<double>(i) / static_cast<double>(count - 1);
        out[i] = temperatureAt(position, diffusivity, length, seconds);
    }
}

std::vector<double> temperaturesAlong(double diffusivity, double length, double seconds, int points)
{
    std::vector<double> temperatures(static_cast<std::size_t>(std::max(points, 0)));
    temperaturesAlong(diffusivity, length, seconds, temperatures);
    return temperatures;
}

} // namespace heat
