// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The commentary played from the recording compiled into the program,
// through the desktop's sound server (PulseAudio, or PipeWire's PulseAudio
// service).
#pragma once

#include <QString>

#include <memory>

#include "Commentary.h"

class SoundCommentaryPlayer;

class SoundCommentary : public Commentary {
public:
    // `recording`: a canonical PCM WAV file among the program's resources,
    // stored uncompressed.
    explicit SoundCommentary(const QString &recording = QStringLiteral(":/audio/commentary.wav"));
    ~SoundCommentary() override;

    SoundCommentary(const SoundCommentary &) = delete;
    SoundCommentary &operator=(const SoundCommentary &) = delete;

    void play() override;
    void stop() override;
    void wake() override;

private:
    std::unique_ptr<SoundCommentaryPlayer> m_player;
};
