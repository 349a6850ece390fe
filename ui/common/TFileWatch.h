#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <string>

// A file as the editor last read or wrote it: its size, time and a hash of its bytes.
struct TFileStamp {
    qint64 Size = -1;  // -1: no file
    QDateTime Time;
    QByteArray Hash;

    static TFileStamp Of(const QString& file, const std::string& bytes);
    // The file as it is on disk now.
    static TFileStamp OnDisk(const QString& file);
    bool Exists() const { return Size >= 0; }
    // The same bytes (the time alone may differ: a file touched, or written back as it was).
    bool SameBytes(const TFileStamp& other) const { return Size == other.Size && Hash == other.Hash; }
};

// Watches one file the editor has open for changes made by other programs. One save by
// another program is one change (events settle for a moment first); a file replaced by a
// rename, as careful programs save, is watched again under its name; a change back to the
// bytes the editor knows, its own writes included, is no change.
class TFileWatch : public QObject {
    Q_OBJECT

public:
    explicit TFileWatch(QObject* parent = nullptr);

    // Watches `file`, whose bytes the editor has just read or written.
    void Watch(const QString& file, const std::string& bytes);
    // Watches nothing (no file is open).
    void Stop();
    QString File() const { return file_; }
    // Whether `file` is the file watched (the same file, however named).
    bool IsFor(const QString& file) const;

    // The file differs from what the editor last read or wrote, or is gone.
    bool ChangedOnDisk() const;
    // The file as it is now on disk is what the editor knows from now on ("Ignoruj").
    void TakeDiskAsKnown();

    // How long events settle before the file is looked at.
    static constexpr int SettleMs = 250;

signals:
    // The file changed on disk (once for each new state of it).
    void Changed();
    // The file is gone: removed, or renamed away.
    void Removed();
    // The file is back to what the editor knows, after a change was told.
    void Restored();

private:
    void Look();
    void Rewatch();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    QString file_;
    TFileStamp known_;
    // What was last told, so that the same state is told once.
    TFileStamp told_;
};
