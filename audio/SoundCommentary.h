// The commentary played from the recording compiled into the program,
// through the desktop's sound server.
#pragma once

#include <QObject>
#include <QThread>
#include <QUrl>

#include "Commentary.h"

class SoundCommentaryPlayer;

class SoundCommentary : public QObject, public Commentary {
    Q_OBJECT

public:
    explicit SoundCommentary(QUrl recording = QUrl(QStringLiteral("qrc:/audio/commentary.wav")),
                             QObject *parent = nullptr);
    ~SoundCommentary() override;

    void play() override;
    void stop() override;

private:
    QThread *m_thread;
    SoundCommentaryPlayer *m_player;  // lives in m_thread
};
