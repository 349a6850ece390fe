#include "TRecoveryStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <charconv>

#include "TScript.h"

namespace {

constexpr std::string_view Magic = "DARO-RECOVERY 1\n";

// Reads "<number>" and the separator after it; false when there is none.
bool Number(std::string_view& in, std::size_t& value, char separator) {
    const auto [end, error] = std::from_chars(in.data(), in.data() + in.size(), value);
    if (error != std::errc() || end == in.data() || end == in.data() + in.size() || *end != separator)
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

}  // namespace

std::string EncodeRecovery(const TRecoveryCopy& copy) {
    std::string out(Magic);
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
    out += "END\n";
    return out;
}

std::optional<TRecoveryCopy> DecodeRecovery(std::string_view in) {
    TRecoveryCopy copy;
    std::size_t size = 0;
    if (!Word(in, Magic) || !Word(in, "SCRIPT ") || !Number(in, size, '\n') ||
        !Bytes(in, size, copy.Script) || !Word(in, "\nNOTE ") || !Number(in, size, '\n') ||
        !Bytes(in, size, copy.Note) || !Word(in, "\n"))
        return std::nullopt;
    if (Word(in, "LANGUAGE ")) {
        TRecoveryCopy::Language l;
        std::size_t number = 0;
        std::size_t nameSize = 0;
        if (!Number(in, number, ' ') || number > 255 || !Number(in, nameSize, ' ') ||
            !Number(in, size, '\n') || !Bytes(in, nameSize, l.FileName) || !Bytes(in, size, l.Text) ||
            !Word(in, "\n"))
            return std::nullopt;
        l.Number = static_cast<std::uint8_t>(number);
        copy.LanguageMemo = std::move(l);
    }
    if (in != "END\n") return std::nullopt;
    return copy;
}

TRecoveryStore::TRecoveryStore(const QString& folder, const std::string& startDir, Source source,
                               QObject* parent)
    : QObject(parent), source_(std::move(source)) {
    timer_.setSingleShot(true);
    timer_.setInterval(DelayMs);
    connect(&timer_, &QTimer::timeout, this, &TRecoveryStore::WriteNow);

    if (folder.isEmpty() || !QDir().mkpath(folder)) return;
    const QByteArray key = QCryptographicHash::hash(
        QByteArray(startDir.data(), static_cast<qsizetype>(startDir.size())), QCryptographicHash::Sha1);
    const QString base = QDir(folder).filePath(QString::fromLatin1(key.toHex().left(16)));
    // Two editors started in the same folder take two places; the first free one is ours.
    for (int slot = 0; slot < 64; ++slot) {
        const QString name = slot == 0 ? base : base + u'-' + QString::number(slot);
        auto lock = std::make_unique<QLockFile>(name + QStringLiteral(".lock"));
        // Only a lock whose editor has gone is stale, however long it has been held.
        lock->setStaleLockTime(0);
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            file_ = name + QStringLiteral(".recovery");
            return;
        }
    }
}

TRecoveryStore::~TRecoveryStore() = default;

QString TRecoveryStore::DefaultFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("recovery"));
}

TRecoveryStore::Leftover TRecoveryStore::Check(TRecoveryCopy& copy) const {
    if (file_.isEmpty() || !QFile::exists(file_)) return Leftover::None;
    QFile f(file_);
    if (!f.open(QIODevice::ReadOnly)) return Leftover::Damaged;
    const QByteArray bytes = f.readAll();
    auto decoded = DecodeRecovery(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!decoded || !IsScriptText(decoded->Script)) return Leftover::Damaged;
    copy = std::move(*decoded);
    return Leftover::Copy;
}

void TRecoveryStore::Schedule() {
    if (!file_.isEmpty() && !timer_.isActive()) timer_.start();
}

void TRecoveryStore::WriteNow() {
    timer_.stop();
    if (file_.isEmpty()) return;
    const std::optional<TRecoveryCopy> copy = source_();
    if (!copy) {
        Remove();
        return;
    }
    // Written whole or not at all; a copy that cannot be written is tried again at the
    // next change, without troubling the user.
    const std::string bytes = EncodeRecovery(*copy);
    QSaveFile f(file_);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
        f.commit();
    }
    emit Updated();
}

void TRecoveryStore::Remove() {
    timer_.stop();
    if (file_.isEmpty()) return;
    QFile::remove(file_);
    emit Updated();
}
