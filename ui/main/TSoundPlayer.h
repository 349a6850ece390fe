#pragma once

#include <memory>

#include "IAudioPlayer.h"

// The program's player: libsndfile decodes the WAV file (PCM and the ADPCM kinds) and Qt
// Multimedia's QAudioSink plays it. The sink pulls 16-bit samples that are decoded as it
// asks for them, so opening a long track costs no more than reading its header, and memory
// stays small whatever the track's length. With no audio output nothing is heard, but the
// track still opens (so a bad file is still refused) and is decoded at the pace it would
// be heard, so that its position tells how far it has really been decoded.
class TSoundPlayer : public IAudioPlayer {
public:
    TSoundPlayer();
    ~TSoundPlayer() override;
    TSoundPlayer(const TSoundPlayer&) = delete;
    TSoundPlayer& operator=(const TSoundPlayer&) = delete;

    void Open(const QString& fileName) override;
    void Play() override;
    qint64 Position() const override;
    void Close() override;
    bool IsOpen() const override;

private:
    struct TTrack;
    std::unique_ptr<TTrack> track_;
};
