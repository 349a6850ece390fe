#pragma once

#include <QString>
#include <QtGlobal>

#include "Errors.h"

// A track that the audio back end cannot open or decode. The message is the back end's
// own error text.
class EMediaError : public EError {
public:
    using EError::EError;
};

// The main window's hidden player for audio tracks: at most one track open at a time,
// played in the background. Every call is made on the user-interface thread. Tests pass a
// fake where the real one cannot be observed.
class IAudioPlayer {
public:
    virtual ~IAudioPlayer() = default;

    // Closes a track still open, then opens the file, positioned at its start. Throws
    // EMediaError when the file cannot be opened or decoded; no track is open then.
    virtual void Open(const QString& fileName) = 0;
    // Returns at once; the open track plays in the background to its end. A failure to
    // play is not reported. Nothing happens when no track is open.
    virtual void Play() = 0;
    // Milliseconds into the open track: greater than 0 once Play has started it, 0 when no
    // track is open.
    virtual qint64 Position() const = 0;
    // Stops and closes the open track; nothing happens when none is open.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
};
