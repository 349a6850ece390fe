#pragma once

#include <QElapsedTimer>
#include <QString>

#include "IAudioPlayer.h"

// The Windows build's player, over the system's own sound service (winmm's PlaySound),
// which plays the PCM and IMA ADPCM WAV files by itself, in the background. Open judges the
// file by its header with our own RIFF reader, so that a file the preview cannot play is
// refused before anything is played; Play hands the system the file name, and the next
// Play or Close stops it. The system tells nothing of how far it has played, so the
// position is the time since Play.
class TWinSoundPlayer : public IAudioPlayer {
public:
    TWinSoundPlayer() = default;
    ~TWinSoundPlayer() override;
    TWinSoundPlayer(const TWinSoundPlayer&) = delete;
    TWinSoundPlayer& operator=(const TWinSoundPlayer&) = delete;

    void Open(const QString& fileName) override;
    void Play() override;
    qint64 Position() const override;
    void Close() override;
    bool IsOpen() const override;

private:
    QString fileName_;
    bool open_ = false;
    QElapsedTimer sincePlay_;
};
