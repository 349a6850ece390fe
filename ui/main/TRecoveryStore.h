#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RecoveryCopy.h"

class QLockFile;

// A copy of this start folder that no running editor holds.
struct TLeftover {
    // Copy (read whole: Copy holds it), Damaged or Newer, as ReadRecovery judges it.
    using Kind = TRecoveryReading::Kind;
    QString File;
    Kind Type = Kind::Copy;
    // When the copy was last written.
    QDateTime Written;
    TRecoveryCopy Copy;
};

// Keeps a copy of the unsaved work of one editor in the user's data folder, so that a
// crash or a killed session loses nothing that was more than a few seconds old. Each
// editor holds a lock on its own copy while it runs: a copy whose lock nobody holds was
// left by an editor that did not end cleanly. Copies are named after the folder the
// editor was started in, so editors started in different folders never meet.
class TRecoveryStore : public QObject {
    Q_OBJECT

public:
    // What there is to keep now, or nothing when no work is unsaved.
    using Source = std::function<std::optional<TRecoveryCopy>()>;

    // The longest a change waits before its copy is written.
    static constexpr int DelayMs = 3000;
    // How many editors started in one folder keep copies at the same time.
    static constexpr int Places = 64;

    TRecoveryStore(const QString& folder, const std::string& startDir, Source source,
                   QObject* parent = nullptr);
    ~TRecoveryStore() override;

    // The recovery folder in the user's application data folder.
    static QString DefaultFolder();

    // This editor's copy; empty while the folder cannot be used (each write tries again).
    QString FileName() const { return file_; }
    bool Pending() const { return timer_.isActive(); }
    // False when the last write of the copy failed; true before the first.
    bool LastWriteOk() const { return lastWriteOk_; }

    // Every copy of this start folder that no running editor holds, newest first: those of
    // editors that ended without a clean exit, this editor's own place included until it
    // first writes or removes its copy there. Each stays locked by this editor, and so is
    // offered to no other, until Discard or SetAside; one left alone is offered again at
    // the next start. Deal with them before this editor first writes or removes its own
    // copy, which replaces or removes the one found in its place.
    std::vector<TLeftover> Leftovers();
    // Removes a copy Leftovers found; false when it is still there.
    bool Discard(const TLeftover& leftover);
    // Moves a copy Leftovers found out of the way, beside where it was, under a name no
    // editor looks for; its new path, or empty when it could not be moved.
    QString SetAside(const TLeftover& leftover);

public slots:
    // Something changed: the copy follows within DelayMs.
    void Schedule();
    // Writes the copy now, or removes it when nothing is unsaved.
    void WriteNow();
    // Removes the copy and forgets a pending write; false when the copy is still there.
    bool Remove();

signals:
    // After every write or removal of the copy, whether it succeeded or not.
    void Updated();
    // The first time in this run that the copy could not be written: a message for the
    // user naming the file and the reason. Later failures are not told again.
    void WriteFailed(const QString& message);

private:
    QString Claim(bool emptyOnly);
    QString SlotBase(int slot) const;

    QString folder_;
    QString base_;
    std::unique_ptr<QLockFile> lock_;
    QString file_;
    // Why no place could be taken, while none is ours.
    QString claimError_;
    // The copy in our own place was left by an earlier editor.
    bool ownIsLeftover_ = false;
    // The locks of the copies Leftovers found, by copy file.
    std::map<QString, std::unique_ptr<QLockFile>> held_;
    Source source_;
    QTimer timer_;
    bool lastWriteOk_ = true;
    bool failureTold_ = false;
};
