#include "TRecoveryStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>

namespace {

const QString CopyExtension = QStringLiteral(".recovery");

// One copy file as Leftovers reports it.
TLeftover ReadLeftover(const QString& file) {
    TLeftover found{file, TLeftover::Kind::Damaged, QFileInfo(file).lastModified(), {}};
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return found;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return found;
    TRecoveryReading reading =
        ReadRecovery(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    found.Type = reading.Type;
    found.Copy = std::move(reading.Copy);
    return found;
}

// A write cut short (a full disk) tells no reason; the next one fails with it. The file
// is unbuffered, so that no write is cut short unseen inside a flush.
bool WriteAll(QSaveFile& f, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const qint64 n = f.write(bytes.data() + done, static_cast<qint64>(bytes.size() - done));
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool RemoveFile(const QString& file) {
    return QFile::remove(file) || !QFileInfo::exists(file);
}

}  // namespace

TRecoveryStore::TRecoveryStore(const QString& folder, const std::string& startDir, Source source,
                               QObject* parent)
    : QObject(parent), folder_(folder), source_(std::move(source)) {
    timer_.setSingleShot(true);
    timer_.setInterval(DelayMs);
    connect(&timer_, &QTimer::timeout, this, &TRecoveryStore::WriteNow);

    if (!folder.isEmpty()) {
        const QByteArray key = QCryptographicHash::hash(
            QByteArray(startDir.data(), static_cast<qsizetype>(startDir.size())),
            QCryptographicHash::Sha1);
        base_ = QDir(folder).filePath(QString::fromLatin1(key.toHex().left(16)));
    }
    claimError_ = Claim(false);
    ownIsLeftover_ = !file_.isEmpty() && QFileInfo(file_).isFile();
}

TRecoveryStore::~TRecoveryStore() = default;

QString TRecoveryStore::DefaultFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("recovery"));
}

QString TRecoveryStore::SlotBase(int slot) const {
    return slot == 0 ? base_ : base_ + u'-' + QString::number(slot);
}

// Takes the first place no running editor holds; the reason when none can be taken. At
// start that may be a place where an editor left a copy, which Leftovers offers; a place
// taken later must be empty, or a copy nobody has been offered yet would be written over.
QString TRecoveryStore::Claim(bool emptyOnly) {
    if (base_.isEmpty()) return QStringLiteral("Nie ma folderu na dane programu.");
    if (!QDir().mkpath(folder_)) return QStringLiteral("Nie można utworzyć folderu.");
    for (int slot = 0; slot < Places; ++slot) {
        const QString base = SlotBase(slot);
        if (emptyOnly && QFileInfo::exists(base + CopyExtension)) continue;
        auto lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
        // Only a lock whose editor has gone is stale, however long it has been held.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            file_ = base + CopyExtension;
            return {};
        }
        switch (lock->error()) {
            case QLockFile::LockFailedError:
                break;  // another editor's place
            case QLockFile::PermissionError:
                return QStringLiteral("Brak prawa zapisu w folderze.");
            default:
                return QStringLiteral("Nie można utworzyć pliku blokady.");
        }
    }
    return QStringLiteral("Wszystkie miejsca na kopie zajmują inne edytory.");
}

std::vector<TLeftover> TRecoveryStore::Leftovers() {
    std::vector<TLeftover> found;
    if (base_.isEmpty()) return found;
    for (int slot = 0; slot < Places; ++slot) {
        const QString base = SlotBase(slot);
        const QString file = base + CopyExtension;
        if (!QFileInfo(file).isFile()) continue;
        if (file == file_) {
            if (ownIsLeftover_) found.push_back(ReadLeftover(file));
            continue;
        }
        if (!held_.contains(file)) {
            auto lock = std::make_unique<QLockFile>(base + QStringLiteral(".lock"));
            lock->setStaleLockTime(0);
            // A running editor's own copy.
            if (!lock->tryLock(0)) continue;
            // Its editor may have ended cleanly, removing it, since we looked.
            if (!QFileInfo(file).isFile()) continue;
            held_.emplace(file, std::move(lock));
        }
        found.push_back(ReadLeftover(file));
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const TLeftover& a, const TLeftover& b) { return a.Written > b.Written; });
    return found;
}

bool TRecoveryStore::Discard(const TLeftover& leftover) {
    const QString& file = leftover.File;
    if (!file_.isEmpty() && file == file_) {
        // Once this editor has written its own copy, the one found there is gone.
        if (!ownIsLeftover_) return true;
        if (!RemoveFile(file)) return false;
        ownIsLeftover_ = false;
        return true;
    }
    const auto held = held_.find(file);
    // Not ours to remove: it is gone, or a running editor holds it.
    if (held == held_.end()) return !QFileInfo::exists(file);
    // One that stays is kept locked, so that no other editor offers it in this run.
    if (!RemoveFile(file)) return false;
    held_.erase(held);
    return true;
}

QString TRecoveryStore::SetAside(const TLeftover& leftover) {
    const QString& file = leftover.File;
    const bool own = !file_.isEmpty() && file == file_;
    const auto held = held_.find(file);
    if (own ? !ownIsLeftover_ : held == held_.end()) return {};
    // Beside the copy, where the user finds it, under a name that is no copy's.
    const QString stem = file + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stem;
    for (int n = 2; QFileInfo::exists(target); ++n) target = stem + u'-' + QString::number(n);
    if (!QFile::rename(file, target)) return {};
    if (own)
        ownIsLeftover_ = false;
    else
        held_.erase(held);
    return target;
}

void TRecoveryStore::Schedule() {
    // Also while no place is ours: the write tries to take one again.
    if (!timer_.isActive()) timer_.start();
}

void TRecoveryStore::WriteNow() {
    timer_.stop();
    const std::optional<TRecoveryCopy> copy = source_();
    if (!copy) {
        Remove();
        return;
    }
    if (file_.isEmpty()) claimError_ = Claim(true);
    QString reason = claimError_;
    if (!file_.isEmpty()) {
        // Written whole or not at all; a failed write leaves the last copy as it was.
        QSaveFile f(file_);
        if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
            WriteAll(f, EncodeRecovery(*copy)) && f.commit())
            ownIsLeftover_ = false;
        else
            reason = f.errorString();
    }
    lastWriteOk_ = reason.isEmpty();
    // Told once: every change tries again, and a full disk must not interrupt each one.
    if (!lastWriteOk_ && !failureTold_) {
        failureTold_ = true;
        emit WriteFailed(
            QStringLiteral("Nie można zapisać kopii niezapisanej pracy:\n%1\n%2")
                .arg(QDir::toNativeSeparators(file_.isEmpty() ? folder_ : file_), reason));
    }
    emit Updated();
}

bool TRecoveryStore::Remove() {
    timer_.stop();
    bool gone = true;
    if (!file_.isEmpty()) {
        gone = RemoveFile(file_);
        if (gone) ownIsLeftover_ = false;
    }
    emit Updated();
    return gone;
}
