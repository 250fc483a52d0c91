// Playing the commentary.
//
// The sound is played from a thread of its own, and the buttons only hand
// it their wishes.  Played from the window's thread, a sound server that
// accepts a connection but never answers froze the whole window at the
// first play; and the sound server is fed every few milliseconds, which
// the window's drawing need not delay.  Now the window never waits for the
// sound: at worst the commentary is silent.
//
// Every play gets a sound effect of its own, and a stopped one is thrown
// away.  One effect reused across plays replays a fraction of a second of
// the previous play's audio after a stop, and after a few stops and restarts
// falls silent for good while still reporting that it plays.  The decoded
// recording itself is cached by Qt, so a fresh effect costs no reading.
#include "SoundCommentary.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>

// The sound's side, in the sound thread: at most one effect playing.
class SoundCommentaryPlayer : public QObject {
public:
    explicit SoundCommentaryPlayer(QUrl recording)
        : m_recording(std::move(recording))
    {
    }

    // Connects to the sound server before the first play, so that the
    // first play starts as quickly as the others.
    void prepare() { QMediaDevices::defaultAudioOutput(); }

    void play()
    {
        stop();
        m_effect = new QSoundEffect(this);
        m_effect->setSource(m_recording);
        m_effect->setLoopCount(1);
        // Plays as soon as the recording is loaded; an effect that cannot load
        // or find a sound device stays silent, which is all a failure does.
        m_effect->play();
    }

    void stop()
    {
        if (!m_effect)
            return;
        m_effect->stop();
        m_effect->deleteLater();
        m_effect = nullptr;
    }

private:
    QUrl m_recording;
    QSoundEffect *m_effect = nullptr;
};

SoundCommentary::SoundCommentary(QUrl recording, QObject *parent)
    : QObject(parent)
    , m_thread(new QThread)
    , m_player(new SoundCommentaryPlayer(std::move(recording)))
{
    m_thread->setObjectName(QStringLiteral("commentary"));
    m_player->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_player, &QObject::deleteLater);
    m_thread->start();
    QMetaObject::invokeMethod(m_player, &SoundCommentaryPlayer::prepare, Qt::QueuedConnection);
}

SoundCommentary::~SoundCommentary()
{
    QMetaObject::invokeMethod(m_player, &SoundCommentaryPlayer::stop, Qt::QueuedConnection);
    m_thread->quit();
    // A sound server that never answers keeps the sound thread waiting for
    // ever; the program then ends without it.
    if (m_thread->wait(QDeadlineTimer(1000)))
        delete m_thread;
}

void SoundCommentary::play()
{
    QMetaObject::invokeMethod(m_player, &SoundCommentaryPlayer::play, Qt::QueuedConnection);
}

void SoundCommentary::stop()
{
    QMetaObject::invokeMethod(m_player, &SoundCommentaryPlayer::stop, Qt::QueuedConnection);
}
