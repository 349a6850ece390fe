// The two play buttons of the main window: the title's beside "Muzyka :" on the "Menu" page
// and the level's on the levels page. A recording player stands in for the real one where
// what matters is which file is opened and when a track is stopped; the real player is
// driven through the window on tracks the tests write.
#include <QFileInfo>
#include <QTest>
#include <cmath>
#include <fstream>
#include <numbers>
#include <optional>

#if DARO_HAVE_SNDFILE
#include <sndfile.h>
#else
#include "Texts.h"
#include "WavProbe.h"
#endif
#ifndef _WIN32
#include <unistd.h>
#endif

#include "IAudioPlayer.h"
#include "OknoFixture.h"
#include "Platform.h"
#include "WavWriter.h"

namespace fs = std::filesystem;

namespace {

const QString kBadPath = QStringLiteral("Błędna ścieżka audio !");
// The level button's own message: a plain "e" in "Błedna".
const QString kLevelBadNumber = QStringLiteral("Błedna ścieżka audio !");

// Records what the window asks of its player. A track counts as started once Play has run
// on it; a test may also set `open` and `position` to stand for a track already playing.
class TRecordingPlayer : public IAudioPlayer {
public:
    QStringList calls;
    bool open = false;
    qint64 position = 0;
    // When set, Open fails with this text, as the back end does on a file it cannot decode.
    std::optional<std::string> openError;

    void Open(const QString& fileName) override {
        calls << QStringLiteral("Open ") + fileName;
        open = false;
        position = 0;
        if (openError) throw EMediaError(*openError);
        open = true;
    }
    void Play() override {
        calls << QStringLiteral("Play");
        if (open) position = 40;
    }
    qint64 Position() const override { return open ? position : 0; }
    void Close() override {
        calls << QStringLiteral("Close");
        open = false;
        position = 0;
    }
    bool IsOpen() const override { return open; }

    void Reset() {
        calls.clear();
        open = false;
        position = 0;
        openError.reset();
    }

    // A track that has been playing for a while, as after an earlier press.
    void Playing() {
        open = true;
        position = 1500;
    }
};

struct TButton {
    const char* what;
    QString page;
    const char* edit;
    const char* button;
    QString badNumber;
};

const TButton kTitle{"title", QStringLiteral("Menu"), "edTitleSnd", "SpeedButton1", kBadPath};
const TButton kLevel{"level", QStringLiteral("Plansze"), "edLevelSnd", "SpeedButton4", kLevelBadNumber};
const TButton* const kButtons[] = {&kTitle, &kLevel};

// Drops root's power to open any file, so that file modes mean what they say; nothing to do
// for an ordinary user, for whom they already do.
class TAsNobody {
public:
    TAsNobody() {
#ifndef _WIN32
        if (geteuid() == 0) {
            dropped_ = setegid(65534) == 0 && seteuid(65534) == 0;
            if (!dropped_) [[maybe_unused]] const int g = setegid(0);
            active_ = dropped_;
        } else {
            active_ = true;
        }
#endif
    }
    ~TAsNobody() {
#ifndef _WIN32
        if (dropped_) {
            [[maybe_unused]] const int u = seteuid(0);
            [[maybe_unused]] const int g = setegid(0);
        }
#endif
    }
    TAsNobody(const TAsNobody&) = delete;
    TAsNobody& operator=(const TAsNobody&) = delete;

    // False where file modes could not be made to bind (root that could not step down).
    bool Active() const { return active_; }

private:
    bool active_ = false;
    bool dropped_ = false;
};

// The window with a level current and the audio folder set to a folder of the test's own.
class AudioButtons : public OknoFixture {
protected:
    fs::path audio;

    void SetUp() override {
        OknoFixture::SetUp();
        if (HasFatalFailure()) return;
        audio = dir.Path() / "audio";
        fs::create_directories(audio);
        UseAudioDir(audio);
        // The level button lives in the level group, usable only while a level is shown.
        ShowPage(QStringLiteral("Plansze"));
        Click("SpeedButton2");
        ASSERT_NE(w->Levels->CurrentLevel, nullptr);
        ASSERT_TRUE(prompts.shown.empty());
    }

    void UseAudioDir(const fs::path& folder) {
        w->Opcje->AudioDir = folder.string();
        ASSERT_EQ(w->Opcje->AudioDir.str(), folder.string()) << "the setting holds it whole";
    }

    // A file in the audio folder; the recording player never looks inside it.
    fs::path Put(const std::string& name, const std::string& bytes = "RIFF") const {
        const fs::path p = audio / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    static QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }
    QString OpenOf(const std::string& name) const { return QStringLiteral("Open ") + Q(audio / name); }

    // Types the track into the button's edit and presses the button, as the user does.
    void Press(const TButton& b, const QString& track) {
        ShowPage(b.page);
        Type(Edit(b.edit), track);
        ASSERT_EQ(Edit(b.edit)->text(), track) << "the edit took the typing";
        Click(b.button);
    }
};

class AudioButtonsFake : public AudioButtons {
protected:
    TRecordingPlayer* player = nullptr;

    void SetUp() override {
        AudioButtons::SetUp();
        if (HasFatalFailure()) return;
        auto fake = std::make_unique<TRecordingPlayer>();
        player = fake.get();
        w->mpSnd = std::move(fake);
    }

    void Fresh() {
        player->Reset();
        prompts.Clear();
    }
};

}  // namespace

TEST_F(AudioButtonsFake, TrackNumberNamesTheFileByItsLowSixteenBits) {
    struct TCase {
        const char* typed;
        const char* file;
        bool levelToo;  // the level edit takes at most four characters
    };
    const TCase cases[] = {
        {"5", "005.wav", true},        {"12", "012.wav", true},     {"123", "123.wav", true},
        {"1234", "1234.wav", true},    {"0", "000.wav", true},      {"-1", "65535.wav", true},
        {"65535", "65535.wav", false}, {"65541", "005.wav", false}, {"-65531", "005.wav", false},
        {"70000", "4464.wav", false},  {"65536", "000.wav", false},
    };
    for (const char* name : {"000.wav", "005.wav", "012.wav", "123.wav", "1234.wav", "4464.wav", "65535.wav"})
        Put(name);

    for (const TButton* b : kButtons)
        for (const auto& c : cases) {
            if (b == &kLevel && !c.levelToo) continue;
            SCOPED_TRACE(std::string(b->what) + " " + c.typed);
            Fresh();
            Press(*b, QString::fromLatin1(c.typed));
            EXPECT_EQ(player->calls, QStringList({OpenOf(c.file), QStringLiteral("Play")}));
            EXPECT_TRUE(prompts.shown.empty());
        }
    // What is played is the typed number, not one applied to the level.
    EXPECT_EQ(w->Levels->CurrentLevel->Track, 0);
}

TEST_F(AudioButtonsFake, BadNumberStopsThePlayingTrackAndShowsTheButtonsMessage) {
    // Files a wrongly read number could land on.
    Put("000.wav");
    Put("005.wav");
    struct TCase {
        const TButton& button;
        const char* typed;
    };
    const TCase cases[] = {
        {kTitle, "abc"}, {kTitle, ""}, {kTitle, "5x"}, {kTitle, "4294967301"},  // 2^32 + 5: no wrap
        {kLevel, "abc"}, {kLevel, ""}, {kLevel, "5x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button.what) + " \"" + c.typed + "\"");
        Fresh();
        player->Playing();
        Press(c.button, QString::fromLatin1(c.typed));
        EXPECT_EQ(player->calls, QStringList{QStringLiteral("Close")});
        EXPECT_FALSE(player->IsOpen());
        EXPECT_EQ(prompts.Texts(Kind::Error), std::vector<QString>{c.button.badNumber});
        EXPECT_EQ(prompts.shown.size(), 1u);
    }
}

TEST_F(AudioButtonsFake, MissingFileStopsThePlayingTrackAndShowsTheMessage) {
    Put("005.wav");
    fs::create_directory(audio / "008.wav");  // a folder by the track's name is no track
    for (const TButton* b : kButtons)
        for (const char* typed : {"9", "8", "50"}) {
            SCOPED_TRACE(std::string(b->what) + " " + typed);
            Fresh();
            player->Playing();
            Press(*b, QString::fromLatin1(typed));
            EXPECT_EQ(player->calls, QStringList{QStringLiteral("Close")});
            EXPECT_EQ(prompts.Texts(Kind::Error), std::vector<QString>{kBadPath});
            EXPECT_EQ(prompts.shown.size(), 1u);
        }
}

TEST_F(AudioButtonsFake, EachPressStopsTheTrackThatPlaysAndStartsItsOwnFromTheStart) {
    Put("005.wav");
    Put("012.wav");
    Press(kTitle, "5");
    Press(kLevel, "12");  // the title's track gives way to the level's
    Press(kLevel, "12");  // the same button again restarts its track
    Press(kTitle, "5");
    Press(kTitle, "5");
    const QString open5 = OpenOf("005.wav"), open12 = OpenOf("012.wav");
    const QString play = QStringLiteral("Play"), close = QStringLiteral("Close");
    EXPECT_EQ(player->calls, QStringList({open5, play, close, open12, play, close, open12, play, close, open5,
                                          play, close, open5, play}));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(AudioButtonsFake, ReadableTrackPlaysWhateverItsWritePermission) {
    const fs::path readOnly = Put("005.wav");
    const fs::path unreadable = Put("006.wav");
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(unreadable, fs::perms::owner_write);
    for (const fs::path& folder : {dir.Path(), audio})
        fs::permissions(folder, fs::perms::others_exec | fs::perms::others_read, fs::perm_options::add);

    TAsNobody nobody;
    if (!nobody.Active()) GTEST_SKIP() << "file modes do not bind here";
    Press(kTitle, "5");
    EXPECT_EQ(player->calls, QStringList({OpenOf("005.wav"), QStringLiteral("Play")}));
    EXPECT_TRUE(prompts.shown.empty());

    Fresh();
    Press(kLevel, "6");
    EXPECT_TRUE(player->calls.isEmpty());
    EXPECT_EQ(prompts.Texts(Kind::Error), std::vector<QString>{kBadPath});
}

TEST_F(AudioButtonsFake, TrackTheBackEndRefusesGoesToTheErrorReportAndDoesNotPlay) {
    Put("005.wav");
    for (const TButton* b : kButtons) {
        SCOPED_TRACE(b->what);
        Fresh();
        player->Playing();
        player->openError = "unsupported encoding";
        Press(*b, "5");
        EXPECT_EQ(player->calls, QStringList({QStringLiteral("Close"), OpenOf("005.wav")}));
        EXPECT_FALSE(player->IsOpen());
        ASSERT_EQ(prompts.shown.size(), 1u);
        EXPECT_EQ(prompts.shown[0].kind, Kind::ErrorReport);
        EXPECT_EQ(prompts.shown[0].text, QStringLiteral("unsupported encoding."));
    }
}

TEST_F(AudioButtonsFake, TrackNamedInAnotherLetterCaseIsPlayed) {
    const fs::path upper = Put("005.WAV");
    Press(kLevel, "5");
    ASSERT_EQ(player->calls.size(), 2);
    ASSERT_TRUE(player->calls[0].startsWith(QStringLiteral("Open ")));
    const QString opened = player->calls[0].mid(5);
    // The same file: on Windows a name in any letter case names it.
    EXPECT_EQ(QFileInfo(opened).canonicalFilePath().compare(QFileInfo(Q(upper)).canonicalFilePath(),
                                                            Platform::FileNameCase()),
              0)
        << opened.toStdString();
    EXPECT_EQ(player->calls[1], QStringLiteral("Play"));
    EXPECT_TRUE(prompts.shown.empty());

    // Where names differ by case, the exact name wins over its look-alike.
    Put("012.WAV");
    Put("012.wav");
    if (fs::equivalent(audio / "012.WAV", audio / "012.wav")) return;
    Fresh();
    Press(kTitle, "12");
    EXPECT_EQ(player->calls, QStringList({OpenOf("012.wav"), QStringLiteral("Play")}));
}

TEST_F(AudioButtonsFake, AudioFolderOfFullSettingLengthIsJoinedWhole) {
    const fs::path deep = DeepFolder(dir.Path(), TOpcje::RecordSize - 1);
    ASSERT_EQ(deep.string().size(), 255u);
    UseAudioDir(deep);
    audio = deep;
    Put("005.wav");
    Press(kTitle, "5");
    EXPECT_EQ(player->calls, QStringList({OpenOf("005.wav"), QStringLiteral("Play")}));
    EXPECT_TRUE(prompts.shown.empty());
}

namespace {

// A third of a second of a tone, 16-bit PCM.
void WritePcmTone(const fs::path& path) {
    wav::WritePcm16(path, 22050, 333);
}

}  // namespace

TEST_F(AudioButtons, RealPlayerPlaysAPcmTrack) {
    WritePcmTone(audio / "003.wav");
    Press(kLevel, "3");
    EXPECT_TRUE(prompts.shown.empty());
    ASSERT_TRUE(w->mpSnd->IsOpen());
    // Headless there is no output, yet the track is decoded as it would be heard: its
    // position moves on from the 1 that Play leaves it at.
    for (int i = 0; i < 200 && w->mpSnd->Position() <= 1; ++i) QTest::qWait(50);
    EXPECT_GT(w->mpSnd->Position(), 1);
}

// The text is libsndfile's where it decodes the tracks, our WAV header reader's on Windows.
TEST_F(AudioButtons, RealPlayerRefusesATextFileWithItsReadersOwnText) {
    const fs::path text = Put("007.wav", "To nie jest plik dźwiękowy.\r\nTylko tekst.\r\n");
#if DARO_HAVE_SNDFILE
    SF_INFO info{};
    SNDFILE* probe = sf_open(text.string().c_str(), SFM_READ, &info);
    ASSERT_EQ(probe, nullptr) << "libsndfile reads the text file";
    QString expected = QString::fromUtf8(sf_strerror(nullptr));
#else
    const auto fault = RiffWavFault(text.string());
    ASSERT_TRUE(fault) << "our reader takes the text file";
    QString expected = ToQ(*fault);
#endif
    ASSERT_FALSE(expected.isEmpty());
    if (!expected.endsWith(u'.')) expected += u'.';

    Press(kTitle, "7");
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, Kind::ErrorReport);
    EXPECT_EQ(prompts.shown[0].text, expected);
    EXPECT_FALSE(prompts.shown[0].text.endsWith(QStringLiteral(".."))) << "one full stop only";
    EXPECT_FALSE(w->mpSnd->IsOpen());
}
