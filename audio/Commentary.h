// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The spoken commentary as the window sees it: play it from the beginning,
// or stop it.  Both return at once; the sound plays in the background and
// a failure to play is silent.
#pragma once

class Commentary {
public:
    virtual ~Commentary() = default;

    // Plays the recording from its beginning, restarting it if it plays.
    virtual void play() = 0;
    // Silences it; nothing happens when nothing plays.
    virtual void stop() = 0;
    // A play is likely in a moment (its button is being pressed).
    virtual void wake() {}
};
