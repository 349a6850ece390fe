// The recovery store on its own (the bytes of a copy are tested in tests/model): one copy
// per start folder and per running editor, written within seconds of a change;
// every copy an editor left behind, however it ended, found by a later one, and nothing
// found deleted unless the caller says so; a copy that cannot be written told once and
// tried again at each change.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#endif

#include "QtPrinters.h"
#include "TRecoveryStore.h"

namespace {

using Kind = TLeftover::Kind;

// --- The store --------------------------------------------------------------------------

class RecoveryStore : public ::testing::Test {
public:
    QTemporaryDir temp;
    const QString folder = temp.filePath(QStringLiteral("recovery"));
    static constexpr const char* kScript = "[Title]\r\n[Options]\r\n[Language]\r\n[Level]\r\n";
    std::optional<TRecoveryCopy> unsaved = TRecoveryCopy{kScript, "uwaga"};

    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        // The first place's name, taken by the first editor in an empty folder.
        first_ = Store()->FileName();
        ASSERT_TRUE(first_.endsWith(QStringLiteral(".recovery"))) << first_.toStdString();
    }

    std::unique_ptr<TRecoveryStore> Store(const std::string& startDir = "/projekty/a") {
        return std::make_unique<TRecoveryStore>(folder, startDir, [this] { return unsaved; });
    }
    // The copy of the place given, of editors started in /projekty/a: "<hash>.recovery",
    // "<hash>-1.recovery", ...
    QString Place(int slot) const {
        return slot == 0
                   ? first_
                   : first_.chopped(9) + u'-' + QString::number(slot) + QStringLiteral(".recovery");
    }
    static QString LockOf(const QString& copy) { return copy.chopped(9) + QStringLiteral(".lock"); }
    std::string Copy(const std::string& note) const { return EncodeRecovery({kScript, note}); }

    static std::string Bytes(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString()
                                           : std::string("<unreadable>");
    }
    static void Write(const QString& file, const std::string& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    static void SetAge(const QString& file, int seconds) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                                  QFileDevice::FileModificationTime));
    }
    // Takes write permission from the folder or file; false when this user writes anyway
    // (root), and then nothing is changed.
    static bool MakeReadOnly(const QString& path, const QString& probe) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QFile f(probe);
        if (!f.open(QIODevice::WriteOnly)) return true;
        f.remove();
        MakeWritable(path);
        return false;
    }
    // Takes read permission from the file; false when this user reads it anyway (root).
    static bool MakeUnreadable(const QString& file) {
        QFile::setPermissions(file, {});
        if (!QFile(file).open(QIODevice::ReadOnly)) return true;
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return false;
    }
    static void MakeWritable(const QString& path) {
        QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

private:
    QString first_;
};

TEST_F(RecoveryStore, EditorsInTwoFoldersOrTwoInOneNeverShareACopy) {
    auto a = Store("/projekty/a");
    auto b = Store("/projekty/b");
    auto a2 = Store("/projekty/a");
    const QString names[] = {a->FileName(), b->FileName(), a2->FileName()};
    for (const QString& n : names) EXPECT_TRUE(n.startsWith(folder)) << n.toStdString();
    EXPECT_NE(names[0], names[1]);
    EXPECT_NE(names[0], names[2]);
    a->WriteNow();
    const TRecoveryCopy first = *unsaved;
    unsaved->Note = "druga";
    b->WriteNow();
    EXPECT_EQ(Bytes(names[0]), EncodeRecovery(first));
    EXPECT_EQ(Bytes(names[1]), EncodeRecovery(*unsaved));
    EXPECT_FALSE(QFile::exists(names[2]));
}

TEST_F(RecoveryStore, WritesSoonAfterAChangeThenWaitsForNothing) {
    auto store = Store();
    QSignalSpy updated(store.get(), &TRecoveryStore::Updated);
    store->Schedule();
    store->Schedule();  // a second change in the same moment: one write
    EXPECT_TRUE(store->Pending());
    ASSERT_TRUE(updated.wait(TRecoveryStore::DelayMs + 5000));
    EXPECT_FALSE(store->Pending()) << "no timer runs while nothing waits";
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(DecodeRecovery(Bytes(store->FileName())), unsaved);
    EXPECT_TRUE(store->LastWriteOk());

    unsaved.reset();  // everything saved
    store->WriteNow();
    EXPECT_FALSE(QFile::exists(store->FileName()));
}

// What an editor finds in the place it takes, and what it leaves there, as each kind of
// copy is found; nothing is changed by finding it, and the caller moves aside what cannot
// be read.
struct Found {
    const char* name;
    std::string bytes;
    Kind kind;
    std::optional<TRecoveryCopy> copy;
    bool unreadable = false;
};

class RecoveryStoreFinds : public RecoveryStore, public ::testing::WithParamInterface<Found> {};

TEST_P(RecoveryStoreFinds, ACopyLeftInItsPlace) {
    const Found& c = GetParam();
    Write(Place(0), c.bytes);
    if (c.unreadable && !MakeUnreadable(Place(0)))
        GTEST_SKIP() << "permission bits do not stop this user (root) from reading a file";
    auto store = Store();
    ASSERT_EQ(store->FileName(), Place(0));
    const auto found = store->Leftovers();
    if (c.unreadable)
        QFile::setPermissions(Place(0), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].File, Place(0));
    EXPECT_EQ(found[0].Type, c.kind);
    if (c.copy) {
        EXPECT_EQ(found[0].Copy, *c.copy);
    }
    EXPECT_EQ(Bytes(Place(0)), c.bytes) << "finding it changes nothing";

    if (c.kind == Kind::Copy) {
        EXPECT_TRUE(store->Discard(found[0]));
        EXPECT_FALSE(QFile::exists(Place(0)));
    } else {
        const QString aside = store->SetAside(found[0]);
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_TRUE(aside.startsWith(Place(0) + QStringLiteral(".unreadable-")))
            << aside.toStdString();
        EXPECT_EQ(Bytes(aside), c.bytes);
        EXPECT_FALSE(QFile::exists(Place(0)));
    }
    EXPECT_TRUE(store->Leftovers().empty());
    store->WriteNow();
    EXPECT_EQ(DecodeRecovery(Bytes(store->FileName())), unsaved) << "its own place works on";
}

// A copy as the first version wrote it.
const std::string kVersionOne =
    "DARO-RECOVERY 1\nSCRIPT 41\n[Title]\r\n[Options]\r\n[Language]\r\n[Level]\r\n\n"
    "NOTE 5\nuwaga\nEND\n";

TRecoveryCopy Whole() {
    return {RecoveryStore::kScript, "",
            TRecoveryCopy::Language{"polski.txt", 255, std::string("a\0b\r\nc\n", 7)},
            TRecoveryCopy::LevelGroup{.Index = 7,
                                      .Name = std::string("Pa\xB3") + "ac\nEND\n",
                                      .FileName = "data\\zamek",
                                      .Track = "12a ",
                                      .Legend = std::string("\0 \r\n", 4),
                                      .Horizon = true,
                                      .UVRotate = true}};
}

INSTANTIATE_TEST_SUITE_P(
    RecoveryStore, RecoveryStoreFinds,
    ::testing::Values(
        Found{"VersionOne", kVersionOne, Kind::Copy,
              TRecoveryCopy{RecoveryStore::kScript, "uwaga"}},
        Found{"ThisVersion", EncodeRecovery(Whole()), Kind::Copy, Whole()},
        Found{"NewerVersion", "DARO-RECOVERY 4\nKSZTA\x9D\n", Kind::Newer, std::nullopt},
        Found{"FarNewerVersion", "DARO-RECOVERY 123456789012345678901234567890\n", Kind::Newer,
              std::nullopt},
        Found{"CutShort", kVersionOne.substr(0, 40), Kind::Damaged, std::nullopt},
        Found{"NotACopy", std::string("\0\xFF[Title]\r\n", 11), Kind::Damaged, std::nullopt},
        Found{"Empty", "", Kind::Damaged, std::nullopt},
        Found{"NoVersion", "DARO-RECOVERY x\n", Kind::Damaged, std::nullopt},
        Found{"NoScript", EncodeRecovery({"nie skrypt\r\n", ""}), Kind::Damaged, std::nullopt},
        Found{"CannotBeOpened", kVersionOne, Kind::Damaged, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy restored into the editor is replaced by the editor's own first write; a Discard
// that comes after it must not take the editor's own copy with it.
TEST_F(RecoveryStore, TheCopyInItsOwnPlaceIsALeftoverUntilTheEditorWritesThere) {
    Write(Place(0), Copy("z poprzedniej sesji"));
    auto store = Store();
    const auto found = store->Leftovers();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].Copy.Note, "z poprzedniej sesji");
    store->WriteNow();
    EXPECT_TRUE(store->Leftovers().empty());
    EXPECT_TRUE(store->Discard(found[0])) << "gone already";
    EXPECT_EQ(DecodeRecovery(Bytes(Place(0))), unsaved) << "the editor's own copy stays";
}

TEST_F(RecoveryStore, EveryCopyNoRunningEditorHoldsIsFoundNewestFirst) {
    auto running = Store();
    running->WriteNow();  // place 0, held while it runs
    Write(Place(1), Copy("najstarsza"));
    Write(Place(2), Copy("najnowsza"));
    Write(Place(5), Copy("średnia"));  // past an empty place
    SetAge(Place(1), 300);
    SetAge(Place(5), 200);
    SetAge(Place(2), 100);
    Store("/projekty/b")->WriteNow();  // another start folder's

    auto next = Store();
    EXPECT_EQ(next->FileName(), Place(1)) << "the first place no editor holds";
    const auto found = next->Leftovers();
    std::vector<std::pair<QString, std::string>> seen;
    for (const TLeftover& l : found) seen.emplace_back(l.File, l.Copy.Note);
    EXPECT_EQ(seen, (std::vector<std::pair<QString, std::string>>{
                        {Place(2), "najnowsza"}, {Place(5), "średnia"}, {Place(1), "najstarsza"}}));
    EXPECT_EQ(next->Leftovers().size(), 3u) << "found again until dealt with";

    auto another = Store();
    EXPECT_EQ(another->FileName(), Place(3));
    EXPECT_TRUE(another->Leftovers().empty()) << "each copy is offered to one editor only";

    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(next->Discard(found[0]));
    EXPECT_FALSE(QFile::exists(Place(2)));
    EXPECT_EQ(Store()->FileName(), Place(2)) << "its lock is given up with it";
    EXPECT_TRUE(QFile::exists(running->FileName()));
}

// Another editor, in a process of its own, holds its copy while it runs and ends without
// releasing the lock: killed, or gone with no clean-up at all.
class RecoveryStoreAfterAnEditorEnded : public RecoveryStore,
                                        public ::testing::WithParamInterface<bool> {};

TEST_P(RecoveryStoreAfterAnEditorEnded, FindsItsCopy) {
    const bool killed = GetParam();
    QProcess other;
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(QStringLiteral(RECOVERY_HOLDER_EXE),
                {folder, QStringLiteral("/projekty/a"), QStringLiteral("z procesu"),
                 killed ? QStringLiteral("wait") : QStringLiteral("exit")});
    ASSERT_TRUE(other.waitForStarted(30000)) << other.errorString().toStdString();
    // It prints its copy's path once the copy is written.
    while (!other.canReadLine() && other.waitForReadyRead(30000)) {
    }
    ASSERT_EQ(QString::fromUtf8(other.readLine().trimmed()), Place(0));

    std::unique_ptr<TRecoveryStore> store;
    if (killed) {
        store = Store();
        EXPECT_EQ(store->FileName(), Place(1));
        EXPECT_TRUE(store->Leftovers().empty()) << "a running editor's copy is its own";
        other.kill();
    }
    ASSERT_TRUE(other.waitForFinished(30000));
    EXPECT_EQ(other.exitStatus(), killed ? QProcess::CrashExit : QProcess::NormalExit);
    ASSERT_TRUE(QFile::exists(LockOf(Place(0)))) << "its lock was never released";

    if (!store) {
        store = Store();
        EXPECT_EQ(store->FileName(), Place(0)) << "the place of an editor that has gone is free";
    }
    const auto found = store->Leftovers();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].File, Place(0));
    EXPECT_EQ(found[0].Type, Kind::Copy);
    EXPECT_EQ(found[0].Copy.Note, "z procesu");
}

INSTANTIATE_TEST_SUITE_P(RecoveryStore, RecoveryStoreAfterAnEditorEnded, ::testing::Bool(),
                         [](const auto& info) {
                             return info.param ? "Killed" : "GoneWithoutCleanUp";
                         });

// A copy that cannot be written: told once, tried again at every change, written at the
// first change after the cause has gone.
struct Blocking {
    const char* name;
    // Where the message points: the folder when no copy could be placed in it.
    bool namesFolder;
    // The system's error that the message gives as the reason, when it is known.
    int systemError;
    // False when this user cannot be stopped this way.
    std::function<bool(RecoveryStore&)> block;
    std::function<void(RecoveryStore&)> unblock;
};

class RecoveryStoreWriteFails : public RecoveryStore,
                                public ::testing::WithParamInterface<Blocking> {};

TEST_P(RecoveryStoreWriteFails, IsToldOnceAndTriedAgain) {
    const Blocking& c = GetParam();
    if (!c.block(*this))
        GTEST_SKIP() << "permission bits do not stop this user (root) from writing";
    auto store = Store();
    QSignalSpy failed(store.get(), &TRecoveryStore::WriteFailed);
    store->WriteNow();
    const bool firstOk = store->LastWriteOk();
    store->Schedule();
    const bool retried = store->Pending();
    store->WriteNow();
    const bool secondOk = store->LastWriteOk();
    // No check runs while the cause is in force: a file size limit would stop its report.
    c.unblock(*this);

    EXPECT_FALSE(firstOk);
    EXPECT_TRUE(retried) << "each change tries again";
    EXPECT_FALSE(secondOk);
    ASSERT_EQ(failed.count(), 1) << "told once";
    const QStringList lines = failed[0][0].toString().split(u'\n');
    ASSERT_EQ(lines.size(), 3) << failed[0][0].toString().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Nie można zapisać kopii niezapisanej pracy:"));
    EXPECT_EQ(lines[1], QDir::toNativeSeparators(c.namesFolder ? folder : Place(0)));
    EXPECT_FALSE(lines[2].trimmed().isEmpty()) << "the reason";
    if (c.systemError) {
        EXPECT_EQ(lines[2], qt_error_string(c.systemError));
    }

    store->Schedule();
    ASSERT_TRUE(store->Pending());
    store->WriteNow();  // as the timer would
    EXPECT_TRUE(store->LastWriteOk());
    EXPECT_EQ(store->FileName(), Place(0));
    EXPECT_EQ(DecodeRecovery(Bytes(Place(0))), unsaved);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2)
        << "the copy and its lock, nothing half-written";
}

#ifdef Q_OS_UNIX
rlimit savedLimit{};
void (*savedHandler)(int) = nullptr;
#endif

std::vector<Blocking> WriteBlockings() {
    std::vector<Blocking> rows{
        {"FolderCannotBeMade", true, 0,
         [](RecoveryStore& t) {
             EXPECT_TRUE(QDir(t.folder).removeRecursively());
             RecoveryStore::Write(t.folder, "plik w miejscu folderu");
             return true;
         },
         [](RecoveryStore& t) { EXPECT_TRUE(QFile::remove(t.folder)); }},
        {"FolderReadOnly", true, 0,
         [](RecoveryStore& t) {
             return RecoveryStore::MakeReadOnly(t.folder, t.folder + "/proba");
         },
         [](RecoveryStore& t) { RecoveryStore::MakeWritable(t.folder); }},
        {"FolderInPlaceOfTheCopy", false, 0,
         [](RecoveryStore& t) {
             EXPECT_TRUE(QDir().mkpath(t.Place(0) + QStringLiteral("/w-srodku")));
             return true;
         },
         [](RecoveryStore& t) { EXPECT_TRUE(QDir(t.Place(0)).removeRecursively()); }},
    };
#ifdef Q_OS_UNIX
    // A full disk: the write itself is cut short.
    rows.push_back({"WriteCutShort", false, EFBIG,
                    [](RecoveryStore& t) {
                        t.unsaved->Note.assign(8 * 1024, 'x');
                        getrlimit(RLIMIT_FSIZE, &savedLimit);
                        savedHandler = std::signal(SIGXFSZ, SIG_IGN);
                        rlimit small = savedLimit;
                        small.rlim_cur = 4 * 1024;
                        return setrlimit(RLIMIT_FSIZE, &small) == 0;
                    },
                    [](RecoveryStore&) {
                        setrlimit(RLIMIT_FSIZE, &savedLimit);
                        std::signal(SIGXFSZ, savedHandler);
                    }});
#endif
    return rows;
}

INSTANTIATE_TEST_SUITE_P(RecoveryStore, RecoveryStoreWriteFails,
                         ::testing::ValuesIn(WriteBlockings()),
                         [](const auto& info) { return std::string(info.param.name); });

// An editor that found no place, as every one was held, takes one later; never one where
// a copy waits to be offered, which it would write over.
TEST_F(RecoveryStore, AnEditorWithNoPlaceTakesTheFirstEmptyOneLater) {
    std::vector<std::unique_ptr<TRecoveryStore>> running;
    for (int n = 0; n < TRecoveryStore::Places; ++n) running.push_back(Store());
    auto late = Store();
    EXPECT_TRUE(late->FileName().isEmpty());
    QSignalSpy failed(late.get(), &TRecoveryStore::WriteFailed);
    late->WriteNow();
    EXPECT_FALSE(late->LastWriteOk());
    EXPECT_EQ(failed.count(), 1);

    running[0]->WriteNow();
    running[0].reset();  // gone, its copy left for the next start
    ASSERT_TRUE(running[5]->Remove());
    running[5].reset();  // ended cleanly
    unsaved->Note = "spóźniony";
    late->WriteNow();
    EXPECT_TRUE(late->LastWriteOk());
    EXPECT_EQ(late->FileName(), Place(5));
    EXPECT_EQ(DecodeRecovery(Bytes(Place(5))), unsaved);
    EXPECT_EQ(Bytes(Place(0)), Copy("uwaga"));
    const auto found = late->Leftovers();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].File, Place(0));
}

// A copy found that cannot be removed is said so, and stays this editor's to try again.
class RecoveryStoreCannotDiscard : public RecoveryStore,
                                   public ::testing::WithParamInterface<Blocking> {};

TEST_P(RecoveryStoreCannotDiscard, ACopyThatStays) {
    const Blocking& c = GetParam();
    auto gone = Store();
    auto store = Store();
    Write(Place(0), Copy("zostaje"));
    gone.reset();
    const auto found = store->Leftovers();
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0].File, Place(0));
    if (!c.block(*this))
        GTEST_SKIP() << "permission bits do not stop this user (root) from removing a file";
    const bool discarded = store->Discard(found[0]);
    c.unblock(*this);
    EXPECT_FALSE(discarded);
    EXPECT_TRUE(QFile::exists(Place(0)));
    EXPECT_TRUE(Store()->Leftovers().empty()) << "still held by the editor that found it";
    EXPECT_TRUE(store->Discard(found[0])) << "and removed once it can be";
    EXPECT_FALSE(QFile::exists(Place(0)));
}

INSTANTIATE_TEST_SUITE_P(
    RecoveryStore, RecoveryStoreCannotDiscard,
    ::testing::Values(Blocking{"FolderReadOnly", false, 0,
                               [](RecoveryStore& t) {
                                   return RecoveryStore::MakeReadOnly(t.folder,
                                                                      t.folder + "/proba");
                               },
                               [](RecoveryStore& t) { RecoveryStore::MakeWritable(t.folder); }},
                      Blocking{"FolderInItsPlace", false, 0,
                               [](RecoveryStore& t) {
                                   EXPECT_TRUE(QFile::remove(t.Place(0)));
                                   EXPECT_TRUE(
                                       QDir().mkpath(t.Place(0) + QStringLiteral("/w-srodku")));
                                   return true;
                               },
                               [](RecoveryStore& t) {
                                   EXPECT_TRUE(QDir(t.Place(0)).removeRecursively());
                                   RecoveryStore::Write(t.Place(0), t.Copy("zostaje"));
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecoveryStore, ACopySetAsideIsKeptWhereNoEditorLooks) {
    auto gone = Store();
    auto store = Store();
    const std::string newer = "DARO-RECOVERY 4\nnowsza\n";
    Write(Place(0), newer);
    gone.reset();
    const auto found = store->Leftovers();
    ASSERT_EQ(found.size(), 1u);
    ASSERT_EQ(found[0].Type, Kind::Newer);

    const QString aside = store->SetAside(found[0]);
    EXPECT_EQ(QFileInfo(aside).absolutePath(), QFileInfo(Place(0)).absolutePath());
    EXPECT_TRUE(
        QFileInfo(aside).fileName().startsWith(QFileInfo(Place(0)).fileName() + ".unreadable-"))
        << aside.toStdString();
    EXPECT_EQ(Bytes(aside), newer);
    EXPECT_FALSE(QFile::exists(Place(0)));
    auto next = Store();
    EXPECT_EQ(next->FileName(), Place(0)) << "its lock is given up with it";
    EXPECT_TRUE(next->Leftovers().empty());
    store.reset();
    EXPECT_TRUE(Store()->Leftovers().empty());
    EXPECT_EQ(Bytes(aside), newer);
}

}  // namespace
