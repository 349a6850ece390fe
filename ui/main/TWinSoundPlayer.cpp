#include "TWinSoundPlayer.h"

#include <algorithm>

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <mmsystem.h>

#include "Texts.h"
#include "WavProbe.h"

TWinSoundPlayer::~TWinSoundPlayer() {
    Close();
}

void TWinSoundPlayer::Open(const QString& fileName) {
    Close();
    // The reader's text is the model's (code page 1250), as the error report expects.
    if (const auto fault = RiffWavFault(PathBytes(fileName))) throw EMediaError(*fault);
    fileName_ = fileName;
    open_ = true;
}

void TWinSoundPlayer::Play() {
    if (!open_ || sincePlay_.isValid()) return;
    sincePlay_.start();
    // Asynchronous: the call returns at once and the system plays the file to its end.
    // Without NODEFAULT a file it cannot play would sound the system's default beep.
    PlaySoundW(reinterpret_cast<LPCWSTR>(fileName_.utf16()), nullptr,
               SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

qint64 TWinSoundPlayer::Position() const {
    if (!open_ || !sincePlay_.isValid()) return 0;
    return std::max<qint64>(1, sincePlay_.elapsed());
}

void TWinSoundPlayer::Close() {
    if (open_ && sincePlay_.isValid()) PlaySoundW(nullptr, nullptr, 0);
    open_ = false;
    fileName_.clear();
    sincePlay_.invalidate();
}

bool TWinSoundPlayer::IsOpen() const {
    return open_;
}
