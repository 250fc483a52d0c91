// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one 10 ms tick, readout texts and bar widths included.
#include <benchmark/benchmark.h>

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

} // namespace
