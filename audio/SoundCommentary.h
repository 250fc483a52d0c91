// The commentary played from the recording compiled into the program,
// through the desktop's sound server.
#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include "Commentary.h"

class QSoundEffect;

class SoundCommentary : public QObject, public Commentary {
    Q_OBJECT

public:
    explicit SoundCommentary(QUrl recording = QUrl(QStringLiteral("qrc:/audio/commentary.wav")),
                             QObject *parent = nullptr);
    ~SoundCommentary() override;

    void play() override;
    void stop() override;

    // Whether the recording is being played now.
    bool isPlaying() const;

private:
    QUrl m_recording;
    QPointer<QSoundEffect> m_effect;
};
