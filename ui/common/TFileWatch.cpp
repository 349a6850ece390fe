#include "TFileWatch.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include "FileSystem.h"
#include "Texts.h"

namespace {

QByteArray HashOf(const char* data, qsizetype size) {
    return QCryptographicHash::hash(QByteArrayView(data, size), QCryptographicHash::Sha1);
}

}  // namespace

TFileStamp TFileStamp::Of(const QString& file, const std::string& bytes) {
    return {static_cast<qint64>(bytes.size()), QFileInfo(file).lastModified(),
            HashOf(bytes.data(), static_cast<qsizetype>(bytes.size()))};
}

TFileStamp TFileStamp::OnDisk(const QString& file) {
    const QFileInfo info(file);
    if (!info.isFile()) return {};
    try {
        const std::string bytes = ReadFileBytes(PathBytes(file));
        return {static_cast<qint64>(bytes.size()), info.lastModified(),
                HashOf(bytes.data(), static_cast<qsizetype>(bytes.size()))};
    } catch (const std::exception&) {
        // There but not to be read now (held by its writer, say): a change to look at again.
        return {info.size(), info.lastModified(), QByteArray()};
    }
}

TFileWatch::TFileWatch(QObject* parent) : QObject(parent) {
    settle_.setSingleShot(true);
    settle_.setInterval(SettleMs);
    connect(&settle_, &QTimer::timeout, this, &TFileWatch::Look);
    // The folder as well: a file removed and written anew, or renamed into place, is seen
    // through it even when the watch on the file itself went with the old file.
    connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
}

void TFileWatch::Watch(const QString& file, const std::string& bytes) {
    const QString path = QFileInfo(file).absoluteFilePath();
    if (path != file_) Stop();
    file_ = path;
    known_ = TFileStamp::Of(file_, bytes);
    told_ = known_;
    Rewatch();
}

void TFileWatch::Stop() {
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    settle_.stop();
    file_.clear();
    known_ = {};
    told_ = {};
}

bool TFileWatch::IsFor(const QString& file) const {
    if (file_.isEmpty()) return false;
    const QFileInfo a(file_), b(file);
    if (a.exists() && b.exists()) return a.canonicalFilePath() == b.canonicalFilePath();
    return a.absoluteFilePath() == b.absoluteFilePath();
}

bool TFileWatch::ChangedOnDisk() const {
    if (file_.isEmpty()) return false;
    const TFileStamp now = TFileStamp::OnDisk(file_);
    if (!now.Exists()) return known_.Exists();
    return !now.SameBytes(known_);
}

void TFileWatch::TakeDiskAsKnown() {
    if (file_.isEmpty()) return;
    known_ = TFileStamp::OnDisk(file_);
    told_ = known_;
    Rewatch();
}

void TFileWatch::Rewatch() {
    if (file_.isEmpty()) return;
    const QString folder = QFileInfo(file_).absolutePath();
    if (!watcher_.directories().contains(folder)) watcher_.addPath(folder);
    // A watch on a file replaced by a rename stays on the old file, or goes: it is made
    // again on the file now under the name.
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (QFileInfo::exists(file_)) watcher_.addPath(file_);
}

void TFileWatch::Look() {
    if (file_.isEmpty()) return;
    Rewatch();
    const TFileStamp now = TFileStamp::OnDisk(file_);
    if (!now.Exists()) {
        if (told_.Exists() || known_.Exists()) {
            told_ = now;
            if (known_.Exists()) emit Removed();
        }
        return;
    }
    // Back to what the editor knows (its own write, or a change undone): nothing to tell.
    if (now.SameBytes(known_)) {
        const bool wasTold = !told_.SameBytes(known_);
        told_ = now;
        if (wasTold) emit Restored();
        return;
    }
    if (now.SameBytes(told_)) return;
    told_ = now;
    emit Changed();
}
