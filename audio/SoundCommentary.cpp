// SPDX-FileCopyrightText: 2026 rodheat developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Playing the commentary through the desktop's sound server, with libpulse.
//
// A thread of its own talks to the server, and the buttons only leave it
// their latest wish: the window never waits for the sound, and at worst the
// commentary is silent.  The thread sleeps in poll() whenever nothing
// plays; a play is one playback stream, closed at the recording's end or at
// the stop.
//
// The recording is played straight from the program's resources.  Making
// a stream costs the server a round of its own (on PipeWire 20 to 140 ms,
// while its session manager links it), so the next play's stream is always
// made ahead and held (corked), empty: a click hands it the beginning of
// the recording and lets it go, both in one message to the server.  A held
// stream plays nothing, keeps no device awake and shows as paused in the
// desktop's sound settings; as it holds no sound, none of it can be heard
// before its click, whatever the server does with a stream being made.
// From there the server's cycle decides: PipeWire sounds a stream let go
// one cycle after the cycle that follows the click, so from an idle graph
// at its default 1024 samples the first word comes within two cycles, by
// the moment of the cycle the click meets.
//
// A button acts when it is released, and a hand holds it down for a moment
// first: the press wakes the held stream.  It is let go empty, for a second
// at most, and plays nothing, as it holds nothing; the server meanwhile
// wakes its device and runs its cycle at the stream's latency, a few
// milliseconds, so that the click finds it running.  A click with no press
// before it (a key, a screen reader) starts from the server's own cycle.
//
// A stream starts as soon as a few milliseconds of the recording are with
// the server (a small `prebuf`), yet the server is handed two seconds ahead
// (`tlength`), so that a play stays whole and in order on a machine whose
// cores are busy with other work.  The server is not asked to fit its
// device's latency to that (no PA_STREAM_ADJUST_LATENCY): it then keeps the
// whole two seconds queued on its side, where this thread's being late does
// not matter (half a second was not enough on a loaded machine under the
// address sanitizer).  The stream asks for early refills in small pieces
// (PA_STREAM_EARLY_REQUESTS with a 10 ms `minreq`): PipeWire's pulse server
// otherwise takes the two seconds and the refill size for the latency it
// runs its whole graph at, and the first word and the stop then come 50 to
// 150 ms late.  A stop corks, flushes and closes the stream: the server
// drops what it holds at once.
//
// The server may go away at any time (a restarted user service, a suspend):
// the connection then fails, is thrown away, and the next play connects
// anew.  A server that takes the connection but never answers is given up
// on at a later play.
//
// When the display goes away, Qt ends the program with exit(), which runs
// the destructors of static objects; the thread is stopped before them, in
// an atexit() handler, so it never works on something being torn down.
#include "SoundCommentary.h"

#include <QResource>

#include <pthread.h>
#include <pulse/pulseaudio.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How long the server is handed the sound ahead, and how much of it it
// needs before it starts playing.
constexpr auto kAhead = 2000ms;
constexpr auto kStartWith = 10ms;
constexpr auto kTopUpEvery = 10ms;
// How long the held stream stays awake after a press: more than a click
// lasts.
constexpr auto kAwakeFor = 1s;
// A play waits this long for a connection being made; a connection still
// not made by a later play is given up for a fresh one.
constexpr auto kPlayWaitsAtMost = 2s;
constexpr auto kConnectionGivenUpAfter = 1s;

// The samples of a canonical PCM WAV file (a 44-byte header, then the
// samples), read in place.
struct Samples {
    const char *data = nullptr;
    std::size_t size = 0;  // bytes, whole frames
    pa_sample_spec format{};
};

std::uint32_t littleEndian(const unsigned char *bytes, int width)
{
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

std::optional<Samples> samplesOf(const QString &name)
{
    // The resource is compiled in uncompressed, so its bytes are in the
    // program's image for as long as it runs: nothing is copied.
    const QResource resource(name);
    constexpr qint64 kHeader = 44;
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression
        || resource.size() <= kHeader)
        return std::nullopt;
    const auto *bytes = resource.data();
    const auto tagAt = [&](int offset, const char *tag) { return std::memcmp(bytes + offset, tag, 4) == 0; };
    if (!tagAt(0, "RIFF") || !tagAt(8, "WAVE") || !tagAt(12, "fmt ") || !tagAt(36, "data")
        || littleEndian(bytes + 20, 2) != 1 || littleEndian(bytes + 34, 2) != 16)
        return std::nullopt;
    Samples samples;
    samples.format.format = PA_SAMPLE_S16LE;
    samples.format.rate = littleEndian(bytes + 24, 4);
    samples.format.channels = std::uint8_t(littleEndian(bytes + 22, 2));
    if (!pa_sample_spec_valid(&samples.format))
        return std::nullopt;
    const std::size_t frame = pa_frame_size(&samples.format);
    samples.data = reinterpret_cast<const char *>(bytes + kHeader);
    samples.size = std::min<std::size_t>(littleEndian(bytes + 40, 4), std::size_t(resource.size() - kHeader));
    samples.size -= samples.size % frame;
    return samples;
}

void release(pa_operation *operation)
{
    if (operation)
        pa_operation_unref(operation);
}

} // namespace

// The sound thread and everything it owns.  Outside it, only play(),
// stop() and halt() are called.
class SoundCommentaryPlayer {
public:
    explicit SoundCommentaryPlayer(std::optional<Samples> samples)
        : m_samples(samples)
        , m_loop(pa_mainloop_new())
    {
        m_thread = std::thread([this] { run(); });
    }

    ~SoundCommentaryPlayer()
    {
        halt();
        closeStreams();
        dropConnection();
        pa_mainloop_free(m_loop);
    }

    void play() { wish(Wish::Play); }
    void stop() { wish(Wish::Stop); }
    void wake()
    {
        // Apart from the wish: a press does not take back a click before it.
        m_woken = true;
        pa_mainloop_wakeup(m_loop);
    }

    // Ends the thread; what it holds is left as it is.
    void halt()
    {
        m_quit = true;
        pa_mainloop_wakeup(m_loop);
        std::lock_guard lock(m_halting);
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    enum class Wish { None, Play, Stop };

    void wish(Wish wish)
    {
        // Only the latest counts: a play replaces a play or a stop not yet
        // acted on, and a stop a play.
        m_wish = wish;
        pa_mainloop_wakeup(m_loop);
    }

    void run()
    {
        pthread_setname_np(pthread_self(), "commentary");
        if (!m_samples)
            return;  // nothing to play: every click stays silent
        // Connected before the first play, so that it starts as quickly as
        // the others.
        connect();
        while (!m_quit) {
            // Woken, the held stream is looked at again when its time is up.
            int timeout = -1;
            if (m_awakeUntil)
                timeout = int(std::max<Clock::duration>(*m_awakeUntil - Clock::now(), 0us) / 1us);
            if (pa_mainloop_prepare(m_loop, timeout) < 0)
                return;
            // Getting ready empties the loop's wakeup pipe: a wish made since
            // it was last looked at would wait for the server's next word.
            if (m_quit || m_wish != Wish::None || m_woken)
                pa_mainloop_wakeup(m_loop);
            if (pa_mainloop_poll(m_loop) < 0 || pa_mainloop_dispatch(m_loop) < 0)
                return;
            if (m_quit)
                return;
            actOnWish();
            keepUp();
        }
    }

    void actOnWish()
    {
        if (m_woken.exchange(false))
            m_awakeUntil = Clock::now() + kAwakeFor;
        const Wish wish = m_wish.exchange(Wish::None);
        if (wish == Wish::None)
            return;
        closeStream();
        m_playWaits = false;
        if (wish != Wish::Play)
            return;
        m_playWaits = true;
        m_playWished = Clock::now();
        m_holdRefused = false;
        if (m_context && pa_context_get_state(m_context) != PA_CONTEXT_READY
            && Clock::now() - m_connecting > kConnectionGivenUpAfter)
            dropConnection();
        if (!m_context)
            connect();
        startWaitingPlay();
    }

    // After anything the server said: follow the connection and the play.
    void keepUp()
    {
        if (m_context && !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) {
            // The server went away or refused us; a later play connects anew.
            dropConnection();
            m_playWaits = false;
        }
        startWaitingPlay();
        for (auto it = m_closing.begin(); it != m_closing.end();) {
            const pa_stream_state_t state = pa_stream_get_state(*it);
            if (state == PA_STREAM_CREATING) {
                ++it;
                continue;
            }
            if (state == PA_STREAM_READY)
                pa_stream_disconnect(*it);
            pa_stream_unref(*it);
            it = m_closing.erase(it);
        }
        if (m_next && !PA_STREAM_IS_GOOD(pa_stream_get_state(m_next))) {
            // Refused: the next play makes its own, as it would have.
            pa_stream_unref(m_next);
            m_next = nullptr;
            m_holdRefused = true;
        }
        if (!m_next && !m_holdRefused && m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY)
            m_next = newStream(PA_STREAM_START_CORKED);
        if (m_awakeUntil && Clock::now() >= *m_awakeUntil)
            m_awakeUntil.reset();
        if (m_next && pa_stream_get_state(m_next) == PA_STREAM_READY) {
            // Awake, it is let go empty; after that, held again.
            const bool awake = m_awakeUntil.has_value();
            if ((pa_stream_is_corked(m_next) == 1) == awake)
                release(pa_stream_cork(m_next, !awake, nullptr, nullptr));
        }
        if (!m_stream)
            return;
        const pa_stream_state_t state = pa_stream_get_state(m_stream);
        if (!PA_STREAM_IS_GOOD(state))
            closeStream();
        else if (state == PA_STREAM_READY)
            feed();
    }

    void startWaitingPlay()
    {
        if (!m_playWaits || !m_context || pa_context_get_state(m_context) != PA_CONTEXT_READY)
            return;
        m_playWaits = false;
        // A play that waited too long for the server is not started late.
        if (Clock::now() - m_playWished > kPlayWaitsAtMost)
            return;
        // A held stream gets the beginning and is let go in feed(), from
        // keepUp() straight after this.
        m_stream = m_next ? std::exchange(m_next, nullptr) : newStream(PA_STREAM_NOFLAGS);
        m_awakeUntil.reset();
        m_position = 0;
    }

    // A playback stream of the recording, made with the server; held
    // (corked) until a play lets it go, or playing at once.
    pa_stream *newStream(pa_stream_flags_t flags)
    {
        pa_proplist *properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_MEDIA_NAME, "Komentář");
        pa_stream *stream = pa_stream_new_with_proplist(m_context, "Komentář", &m_samples->format, nullptr, properties);
        pa_proplist_free(properties);
        if (!stream)
            return nullptr;
        const auto bytesFor = [&](std::chrono::milliseconds time) {
            return std::uint32_t(pa_usec_to_bytes(pa_usec_t(time.count()) * 1000, &m_samples->format));
        };
        pa_buffer_attr buffer;
        buffer.maxlength = std::uint32_t(-1);
        buffer.tlength = bytesFor(kAhead);
        buffer.prebuf = bytesFor(kStartWith);
        buffer.minreq = bytesFor(kTopUpEvery);
        buffer.fragsize = std::uint32_t(-1);
        if (pa_stream_connect_playback(stream, nullptr, &buffer, pa_stream_flags_t(flags | PA_STREAM_EARLY_REQUESTS),
                                       nullptr, nullptr)
            < 0) {
            pa_stream_unref(stream);
            return nullptr;
        }
        return stream;
    }

    void feed()
    {
        const std::size_t writable = pa_stream_writable_size(m_stream);
        if (writable != std::size_t(-1) && m_position < m_samples->size) {
            std::size_t count = std::min(writable, m_samples->size - m_position);
            count -= count % pa_frame_size(&m_samples->format);
            if (count > 0 && pa_stream_write(m_stream, m_samples->data + m_position, count, nullptr, 0,
                                             PA_SEEK_RELATIVE) == 0)
                m_position += count;
        }
        // A held stream, its beginning now with the server, is let go.
        if (pa_stream_is_corked(m_stream) == 1)
            release(pa_stream_cork(m_stream, 0, nullptr, nullptr));
        // Once all is handed over, the stream lasts until the server has
        // played it.
        if (m_position == m_samples->size && !m_draining)
            m_draining = pa_stream_drain(m_stream, nullptr, nullptr);
        if (m_draining && pa_operation_get_state(m_draining) != PA_OPERATION_RUNNING)
            closeStream();
    }

    void closeStream()
    {
        if (m_draining) {
            pa_operation_cancel(m_draining);
            release(m_draining);
            m_draining = nullptr;
        }
        if (!m_stream)
            return;
        switch (pa_stream_get_state(m_stream)) {
        case PA_STREAM_READY:
            release(pa_stream_cork(m_stream, 1, nullptr, nullptr));
            release(pa_stream_flush(m_stream, nullptr, nullptr));
            pa_stream_disconnect(m_stream);
            pa_stream_unref(m_stream);
            break;
        case PA_STREAM_CREATING:
            // It cannot be closed before the server has made it: closed
            // then, before a sample reaches it.
            m_closing.push_back(m_stream);
            break;
        default:
            pa_stream_unref(m_stream);
            break;
        }
        m_stream = nullptr;
    }

    void closeStreams()
    {
        closeStream();
        if (m_next) {
            if (pa_stream_get_state(m_next) == PA_STREAM_READY)
                pa_stream_disconnect(m_next);
            pa_stream_unref(m_next);
            m_next = nullptr;
        }
        for (pa_stream *stream : m_closing)
            pa_stream_unref(stream);
        m_closing.clear();
    }

    void connect()
    {
        pa_proplist *properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Vedení tepla v tyči");
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "cz.rodheat.rodheat");
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "cz.rodheat.rodheat");
        m_context = pa_context_new_with_proplist(pa_mainloop_get_api(m_loop), "rodheat", properties);
        pa_proplist_free(properties);
        m_connecting = Clock::now();
        // A failure shows as the connection's state, seen in keepUp().
        if (m_context)
            pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
    }

    void dropConnection()
    {
        closeStreams();
        if (!m_context)
            return;
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }

    const std::optional<Samples> m_samples;
    pa_mainloop *const m_loop;
    std::thread m_thread;
    std::mutex m_halting;
    std::atomic<bool> m_quit = false;
    std::atomic<Wish> m_wish = Wish::None;
    std::atomic<bool> m_woken = false;

    // Only in the sound thread:
    pa_context *m_context = nullptr;
    Clock::time_point m_connecting;
    bool m_playWaits = false;
    Clock::time_point m_playWished;
    pa_stream *m_stream = nullptr;  // playing
    std::size_t m_position = 0;     // bytes handed to the server
    pa_stream *m_next = nullptr;    // held, for the next play
    std::optional<Clock::time_point> m_awakeUntil;  // held, but let go empty till then
    bool m_holdRefused = false;     // the server would not make it
    pa_operation *m_draining = nullptr;
    std::vector<pa_stream *> m_closing;  // closed by a play or stop while being made
};

namespace {

std::atomic<SoundCommentaryPlayer *> g_playing{nullptr};

void haltAtExit()
{
    if (SoundCommentaryPlayer *player = g_playing.exchange(nullptr))
        player->halt();
}

} // namespace

SoundCommentary::SoundCommentary(const QString &recording)
    : m_player(std::make_unique<SoundCommentaryPlayer>(samplesOf(recording)))
{
    static const bool registered = std::atexit(haltAtExit) == 0;
    Q_UNUSED(registered);
    g_playing = m_player.get();
}

SoundCommentary::~SoundCommentary()
{
    SoundCommentaryPlayer *player = m_player.get();
    g_playing.compare_exchange_strong(player, nullptr);
}

void SoundCommentary::play()
{
    m_player->play();
}

void SoundCommentary::wake()
{
    m_player->wake();
}

void SoundCommentary::stop()
{
    m_player->stop();
}
