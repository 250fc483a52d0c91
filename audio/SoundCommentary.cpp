// Playing the commentary.
//
// Every play gets a sound effect of its own, and a stopped one is thrown
// away.  One effect reused across plays replays a fraction of a second of
// the previous play's audio after a stop, and after a few stops and restarts
// falls silent for good while still reporting that it plays.  The decoded
// recording itself is cached by Qt, so a fresh effect costs no reading.
#include "SoundCommentary.h"

#include <QSoundEffect>

SoundCommentary::SoundCommentary(QUrl recording, QObject *parent)
    : QObject(parent)
    , m_recording(std::move(recording))
{
}

SoundCommentary::~SoundCommentary()
{
    stop();
}

void SoundCommentary::play()
{
    stop();
    m_effect = new QSoundEffect(this);
    m_effect->setSource(m_recording);
    m_effect->setLoopCount(1);
    // Plays as soon as the recording is loaded; an effect that cannot load
    // or find a sound device stays silent, which is all a failure does.
    m_effect->play();
}

void SoundCommentary::stop()
{
    if (!m_effect)
        return;
    m_effect->stop();
    m_effect->deleteLater();
    m_effect = nullptr;
}

bool SoundCommentary::isPlaying() const
{
    return m_effect && m_effect->isPlaying();
}
