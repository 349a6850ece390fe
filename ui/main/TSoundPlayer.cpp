#include "TSoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <vector>

#include "Platform.h"

namespace {

// Hands the sink the track as interleaved 16-bit samples, decoding only as much as each
// read asks for: the sink reads a period at a time on the user-interface thread, so a
// long track neither waits to be decoded at open nor fills memory.
class TDecodedStream : public QIODevice {
public:
    TDecodedStream(SNDFILE* file, int channels) : file_(file), channels_(channels) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 frameBytes = channels_ * qint64(sizeof(short));
        const sf_count_t wanted = maxSize / frameBytes;
        if (wanted <= 0) return 0;
        // Decoded into our own buffer: the sink's may not be aligned for shorts.
        samples_.resize(static_cast<size_t>(wanted * channels_));
        const sf_count_t got = sf_readf_short(file_, samples_.data(), wanted);
        if (got <= 0) return 0;
        std::memcpy(data, samples_.data(), static_cast<size_t>(got * frameBytes));
        frames_ += got;
        return got * frameBytes;
    }

    qint64 writeData(const char*, qint64) override { return -1; }

public:
    // Frames decoded so far.
    qint64 Frames() const { return frames_; }

private:
    SNDFILE* file_;
    int channels_;
    std::vector<short> samples_;
    qint64 frames_ = 0;
};

}  // namespace

struct TSoundPlayer::TTrack {
    SNDFILE* file = nullptr;
    SF_INFO info{};
    bool played = false;
    // Set when there is no audio output or the sink failed. The track is then decoded as
    // if it were heard, at the pace of the clock, so that its position still tells how
    // much of it has really been decoded.
    bool silent = false;
    QElapsedTimer sinceSilent;
    qint64 framesWhenSilent = 0;
    std::unique_ptr<TDecodedStream> stream;
    std::unique_ptr<QAudioSink> sink;
    std::unique_ptr<QTimer> clock;
    std::vector<char> drain;

    // The sink and the clock read the stream and the stream reads the file: they go in
    // that order.
    ~TTrack() {
        if (sink) {
            sink->disconnect();
            sink->stop();
        }
        sink.reset();
        clock.reset();
        stream.reset();
        if (file) sf_close(file);
    }

    void GoSilent() {
        if (silent) return;
        silent = true;
        framesWhenSilent = stream->Frames();
        sinceSilent.start();
        clock = std::make_unique<QTimer>();
        clock->setInterval(20);
        QObject::connect(clock.get(), &QTimer::timeout, clock.get(), [this] { DecodeToClock(); });
        clock->start();
    }

    // Decodes what the clock says would have been heard by now; stops at the track's end.
    void DecodeToClock() {
        const qint64 frameBytes = info.channels * qint64(sizeof(short));
        const qint64 due = framesWhenSilent + sinceSilent.elapsed() * info.samplerate / 1000;
        while (stream->Frames() < due) {
            const qint64 frames = std::min<qint64>(due - stream->Frames(), 4096);
            drain.resize(static_cast<size_t>(frames * frameBytes));
            if (stream->read(drain.data(), frames * frameBytes) <= 0) {
                clock->stop();
                return;
            }
        }
    }

    // In two steps, so that a length libsndfile could not tell (the largest count) does
    // not overflow.
    qint64 LengthMs() const {
        return info.frames / info.samplerate * 1000 +
               info.frames % info.samplerate * 1000 / info.samplerate;
    }
};

TSoundPlayer::TSoundPlayer() = default;

TSoundPlayer::~TSoundPlayer() {
    Close();
}

void TSoundPlayer::Open(const QString& fileName) {
    Close();
    auto track = std::make_unique<TTrack>();
    track->file = Platform::OpenSoundForReading(fileName, track->info);
    if (!track->file) throw EMediaError(sf_strerror(nullptr));
    // A header without a rate or channels cannot be played (nor its length told).
    if (track->info.samplerate <= 0 || track->info.channels <= 0)
        throw EMediaError("Unsupported sample rate or channel count.");
    // Floating-point tracks are scaled to the 16-bit range instead of clipping.
    sf_command(track->file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    track_ = std::move(track);
}

void TSoundPlayer::Play() {
    if (!track_ || track_->played) return;
    TTrack& t = *track_;
    t.played = true;
    t.stream = std::make_unique<TDecodedStream>(t.file, t.info.channels);

    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull()) {
        t.GoSilent();
        return;
    }
    QAudioFormat format;
    format.setSampleRate(t.info.samplerate);
    format.setChannelCount(t.info.channels);
    format.setSampleFormat(QAudioFormat::Int16);

    t.sink = std::make_unique<QAudioSink>(output, format);
    // A sink that stops with an error plays no more; the track goes on silently.
    QObject::connect(t.sink.get(), &QAudioSink::stateChanged, t.sink.get(),
                     [&t](QAudio::State state) {
                         if (state == QAudio::StoppedState && t.sink->error() != QAudio::NoError)
                             t.GoSilent();
                     });
    t.sink->start(t.stream.get());
    if (t.sink->error() != QAudio::NoError && t.sink->state() == QAudio::StoppedState)
        t.GoSilent();
}

qint64 TSoundPlayer::Position() const {
    if (!track_ || !track_->played) return 0;
    const TTrack& t = *track_;
    const qint64 ms = t.silent ? t.stream->Frames() * 1000 / t.info.samplerate
                               : t.sink->processedUSecs() / 1000;
    // Counted as started from the call of Play, before the first samples reach the output.
    return std::clamp<qint64>(ms, 1, std::max<qint64>(1, t.LengthMs()));
}

void TSoundPlayer::Close() {
    track_.reset();
}

bool TSoundPlayer::IsOpen() const {
    return track_ != nullptr;
}
