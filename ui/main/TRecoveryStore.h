#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QLockFile;

// What a recovery copy keeps of the unsaved work.
struct TRecoveryCopy {
    // The script text the editor would generate now: code page 1250, CR LF after each line.
    std::string Script;
    // The note, which a script text carries only as a comment that reading passes over.
    std::string Note;
    // The language memo's unsaved text, as its file would hold it, and its language.
    struct Language {
        std::string FileName;
        std::uint8_t Number = 0;
        std::string Text;
        bool operator==(const Language&) const = default;
    };
    std::optional<Language> LanguageMemo;
    bool operator==(const TRecoveryCopy&) const = default;
};

std::string EncodeRecovery(const TRecoveryCopy& copy);
// Nothing when the bytes are not one whole copy.
std::optional<TRecoveryCopy> DecodeRecovery(std::string_view bytes);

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

    TRecoveryStore(const QString& folder, const std::string& startDir, Source source,
                   QObject* parent = nullptr);
    ~TRecoveryStore() override;

    // The recovery folder in the user's application data folder.
    static QString DefaultFolder();

    // This editor's copy; empty when the folder cannot be used (then nothing is kept).
    QString FileName() const { return file_; }
    bool Pending() const { return timer_.isActive(); }

    enum class Leftover { None, Copy, Damaged };
    // The copy an earlier editor left in this editor's place.
    Leftover Check(TRecoveryCopy& copy) const;

public slots:
    // Something changed: the copy follows within DelayMs.
    void Schedule();
    // Writes the copy now, or removes it when nothing is unsaved.
    void WriteNow();
    // Removes the copy and forgets a pending write.
    void Remove();

signals:
    // After every write or removal of the copy.
    void Updated();

private:
    std::unique_ptr<QLockFile> lock_;
    QString file_;
    Source source_;
    QTimer timer_;
};
