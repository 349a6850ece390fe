#include "TRecoveryStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "TScript.h"

namespace {

// "DARO-RECOVERY <version>\n" starts every copy. Version 2 added the level group's edits.
constexpr std::string_view Magic = "DARO-RECOVERY ";
constexpr std::uint64_t Version = 2;

const QString CopyExtension = QStringLiteral(".recovery");

// Reads "<number>" and the separator after it; false when there is none.
bool Number(std::string_view& in, std::size_t& value, char separator) {
    const auto [end, error] = std::from_chars(in.data(), in.data() + in.size(), value);
    if (error != std::errc() || end == in.data() || end == in.data() + in.size() ||
        *end != separator)
        return false;
    in.remove_prefix(static_cast<std::size_t>(end - in.data()) + 1);
    return true;
}

bool Word(std::string_view& in, std::string_view word) {
    if (!in.starts_with(word)) return false;
    in.remove_prefix(word.size());
    return true;
}

bool Bytes(std::string_view& in, std::size_t size, std::string& out) {
    if (size > in.size()) return false;
    out.assign(in.substr(0, size));
    in.remove_prefix(size);
    return true;
}

// The version the first line names; nothing when there is no such line. A version too
// large to count is newer than any.
std::optional<std::uint64_t> FormatVersion(std::string_view& in) {
    if (!Word(in, Magic)) return std::nullopt;
    std::uint64_t version = 0;
    const auto [end, error] = std::from_chars(in.data(), in.data() + in.size(), version);
    if (end == in.data() || end == in.data() + in.size() || *end != '\n') return std::nullopt;
    if (error == std::errc::result_out_of_range)
        version = std::numeric_limits<std::uint64_t>::max();
    in.remove_prefix(static_cast<std::size_t>(end - in.data()) + 1);
    return version;
}

// The level group's check boxes in the order a copy keeps them, one '0' or '1' each.
template <class Group>
auto LevelFlags(Group& g) {
    return std::array{&g.Horizon, &g.Lightning, &g.ColAddHorizon, &g.YoungLara, &g.UVRotate};
}

// One copy file as Leftovers reports it.
TLeftover ReadLeftover(const QString& file) {
    TLeftover found{file, TLeftover::Kind::Damaged, QFileInfo(file).lastModified(), {}};
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return found;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return found;
    std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (auto copy = DecodeRecovery(view); copy && IsScriptText(copy->Script)) {
        found.Type = TLeftover::Kind::Copy;
        found.Copy = std::move(*copy);
    } else if (const auto version = FormatVersion(view); version && *version > Version) {
        found.Type = TLeftover::Kind::Newer;
    }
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

std::string EncodeRecovery(const TRecoveryCopy& copy) {
    std::string out(Magic);
    out += std::to_string(Version) + "\n";
    out += "SCRIPT " + std::to_string(copy.Script.size()) + "\n";
    out += copy.Script;
    out += "\nNOTE " + std::to_string(copy.Note.size()) + "\n";
    out += copy.Note;
    out += "\n";
    if (const auto& l = copy.LanguageMemo) {
        out += "LANGUAGE " + std::to_string(l->Number) + " " + std::to_string(l->FileName.size()) +
               " " + std::to_string(l->Text.size()) + "\n";
        out += l->FileName;
        out += l->Text;
        out += "\n";
    }
    if (const auto& g = copy.LevelEdits) {
        out += "LEVEL " + std::to_string(g->Index) + " ";
        for (const bool* flag : LevelFlags(*g)) out += *flag ? '1' : '0';
        for (const std::string* s : {&g->Name, &g->FileName, &g->Track, &g->Legend})
            out += " " + std::to_string(s->size());
        out += "\n";
        out += g->Name + g->FileName + g->Track + g->Legend;
        out += "\n";
    }
    out += "END\n";
    return out;
}

std::optional<TRecoveryCopy> DecodeRecovery(std::string_view in) {
    const auto version = FormatVersion(in);
    if (!version || *version < 1 || *version > Version) return std::nullopt;
    TRecoveryCopy copy;
    std::size_t size = 0;
    if (!Word(in, "SCRIPT ") || !Number(in, size, '\n') || !Bytes(in, size, copy.Script) ||
        !Word(in, "\nNOTE ") || !Number(in, size, '\n') || !Bytes(in, size, copy.Note) ||
        !Word(in, "\n"))
        return std::nullopt;
    if (Word(in, "LANGUAGE ")) {
        TRecoveryCopy::Language l;
        std::size_t number = 0;
        std::size_t nameSize = 0;
        if (!Number(in, number, ' ') || number > 255 || !Number(in, nameSize, ' ') ||
            !Number(in, size, '\n') || !Bytes(in, nameSize, l.FileName) ||
            !Bytes(in, size, l.Text) || !Word(in, "\n"))
            return std::nullopt;
        l.Number = static_cast<std::uint8_t>(number);
        copy.LanguageMemo = std::move(l);
    }
    if (*version >= 2 && Word(in, "LEVEL ")) {
        TRecoveryCopy::LevelGroup g;
        std::size_t index = 0;
        if (!Number(in, index, ' ') || index > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        g.Index = static_cast<std::uint32_t>(index);
        for (bool* flag : LevelFlags(g)) {
            if (in.empty() || (in.front() != '0' && in.front() != '1')) return std::nullopt;
            *flag = in.front() == '1';
            in.remove_prefix(1);
        }
        std::size_t sizes[4] = {};
        if (!Word(in, " ") || !Number(in, sizes[0], ' ') || !Number(in, sizes[1], ' ') ||
            !Number(in, sizes[2], ' ') || !Number(in, sizes[3], '\n') ||
            !Bytes(in, sizes[0], g.Name) || !Bytes(in, sizes[1], g.FileName) ||
            !Bytes(in, sizes[2], g.Track) || !Bytes(in, sizes[3], g.Legend) || !Word(in, "\n"))
            return std::nullopt;
        copy.LevelEdits = std::move(g);
    }
    if (in != "END\n") return std::nullopt;
    return copy;
}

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
