// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one 10 ms tick, readout texts and bar widths included: the taught
// rule, and real conduction in each material at each time-lapse.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "heat/Conduction.h"
#include "heat/HeadlessWindow.h"

namespace {

void BM_Tick(benchmark::State &state)
{
    heat::HeadlessWindow window(",");
    window.moveSpeed(0);  // half speed: the longest runs, 4000 ticks
    window.clickStart();
    for (auto _ : state) {
        if (!window.tick())
            window.clickStart();
        benchmark::DoNotOptimize(window.view().caption(heat::Caption::lblt2).data());
    }
}
BENCHMARK(BM_Tick);

// Real conduction, a metre-long lower rod: arguments are the material's
// index and the speed slider's position (2, 1000x, is the fastest; its run
// is the shortest, so every tick there has the far ends in the Fourier sum).
void BM_RealTick(benchmark::State &state)
{
    const heat::Material &material = heat::kMaterials[static_cast<std::size_t>(state.range(0))];
    heat::HeadlessWindow window(",");
    window.chooseModel(&material);
    window.moveSpeed(static_cast<int>(state.range(1)));
    window.clickStart();
    for (auto _ : state) {
        if (!window.tick())
            window.clickStart();
        benchmark::DoNotOptimize(window.view().caption(heat::Caption::lblt2).data());
    }
    state.SetLabel(std::string(material.key) + " " + std::to_string(heat::timeLapseAt(static_cast<int>(state.range(1))))
                   + "x");
}
BENCHMARK(BM_RealTick)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}});

// What the window pays to colour a rod: 100 points along it.
void BM_TemperaturesAlong(benchmark::State &state)
{
    const double alpha = heat::materialNamed("copper")->diffusivity();
    std::vector<double> points(100);
    const double seconds = static_cast<double>(state.range(0));
    for (auto _ : state) {
        heat::temperaturesAlong(alpha, 1.0, seconds, points);
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_TemperaturesAlong)->Arg(60)->Arg(600)->Arg(3000);

} // namespace
