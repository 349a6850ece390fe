// The real player on tracks the tests write with libsndfile. Headless machines have no
// audio output, so what is checked is what the main window relies on: open, the position
// moving on as the track is decoded once Play is called, close, and libsndfile's own text
// for a file it refuses.
#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include <sndfile.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include "TSoundPlayer.h"
#include "TempDir.h"

namespace {

struct TWavKind {
    const char* name;
    int subtype;
    int channels;
    int sampleRate;
};

// The kinds of WAV the tracks come in, with rates and channel counts that differ.
const TWavKind kKinds[] = {
    {"pcm16.wav", SF_FORMAT_PCM_16, 2, 44100},
    {"pcm8.wav", SF_FORMAT_PCM_U8, 1, 8000},
    {"ima.wav", SF_FORMAT_IMA_ADPCM, 1, 22050},
    {"ms.wav", SF_FORMAT_MS_ADPCM, 2, 11025},
};

// A fifth of a second of a 440 Hz tone.
constexpr qint64 kToneMs = 200;

std::string WriteTone(const TempDir& dir, const TWavKind& kind) {
    const auto path = dir.File(kind.name);
    SF_INFO info{};
    info.samplerate = kind.sampleRate;
    info.channels = kind.channels;
    info.format = SF_FORMAT_WAV | kind.subtype;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        ADD_FAILURE() << "cannot write " << kind.name << ": " << sf_strerror(nullptr);
        return path;
    }
    const sf_count_t frames = kind.sampleRate * kToneMs / 1000;
    std::vector<short> samples(static_cast<size_t>(frames * kind.channels));
    for (sf_count_t i = 0; i < frames; ++i)
        for (int c = 0; c < kind.channels; ++c)
            samples[static_cast<size_t>(i * kind.channels + c)] = static_cast<short>(
                8000 * std::sin(2 * std::numbers::pi * 440 * double(i) / kind.sampleRate));
    EXPECT_EQ(sf_writef_short(file, samples.data(), frames), frames);
    sf_close(file);
    return path;
}

// What libsndfile itself says when asked to read the file.
std::string LibsndfileError(const std::string& path) {
    SF_INFO info{};
    if (SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info)) {
        sf_close(file);
        return {};
    }
    return sf_strerror(nullptr);
}

// Generous waits: the position is asked to move on, never to keep time. Play leaves it at
// 1 at once; it moves past that only as the track is really decoded.
bool Started(const IAudioPlayer& player) {
    for (int i = 0; i < 200 && player.Position() <= 1; ++i) QTest::qWait(50);
    return player.Position() > 1;
}

bool PlayedTo(const IAudioPlayer& player, qint64 ms) {
    for (int i = 0; i < 200 && player.Position() < ms; ++i) QTest::qWait(50);
    return player.Position() >= ms;
}

// Read permission is all the player may need. Root may write to a file whatever its mode,
// so there the open runs as an unprivileged user, for whom mode 0444 means read only.
class TAsUnprivileged {
public:
    TAsUnprivileged() {
#ifndef _WIN32
        if (geteuid() == 0) active_ = setegid(65534) == 0 && seteuid(65534) == 0;
#endif
    }
    ~TAsUnprivileged() {
#ifndef _WIN32
        if (active_) {
            [[maybe_unused]] const int u = seteuid(0);
            [[maybe_unused]] const int g = setegid(0);
        }
#endif
    }
    TAsUnprivileged(const TAsUnprivileged&) = delete;
    TAsUnprivileged& operator=(const TAsUnprivileged&) = delete;

private:
    bool active_ = false;
};

}  // namespace

TEST(AudioPlayer, PlaysEveryKindOfWavToItsEndAndCloses) {
    TempDir dir;
    TSoundPlayer player;
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.Position(), 0);
    player.Play();
    player.Close();
    EXPECT_FALSE(player.IsOpen());

    for (const auto& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        const auto path = WriteTone(dir, kind);
        ASSERT_NO_THROW(player.Open(QString::fromStdString(path)));
        EXPECT_TRUE(player.IsOpen());
        EXPECT_EQ(player.Position(), 0) << "an opened track waits at its start";
        player.Play();
        EXPECT_TRUE(PlayedTo(player, kToneMs)) << "stopped at " << player.Position();
        player.Close();
        EXPECT_FALSE(player.IsOpen());
        EXPECT_EQ(player.Position(), 0);
    }
}

TEST(AudioPlayer, SecondOpenClosesTheFirstAndStartsAtTheStart) {
    TempDir dir;
    const auto first = WriteTone(dir, kKinds[0]);
    const auto second = WriteTone(dir, kKinds[2]);
    TSoundPlayer player;
    player.Open(QString::fromStdString(first));
    player.Play();
    ASSERT_TRUE(Started(player));

    player.Open(QString::fromStdString(second));
    EXPECT_TRUE(player.IsOpen());
    EXPECT_EQ(player.Position(), 0);
    player.Play();
    EXPECT_TRUE(Started(player));
}

TEST(AudioPlayer, RefusesWhatLibsndfileCannotReadWithItsOwnText) {
    TempDir dir;
    const auto good = WriteTone(dir, kKinds[0]);
    const std::string refused[] = {
        dir.Write("text.wav", "To nie jest plik dźwiękowy.\r\nTylko tekst.\r\n"),
        dir.Write("empty.wav", ""),
        dir.File("missing.wav"),
    };
    TSoundPlayer player;
    for (const auto& path : refused) {
        SCOPED_TRACE(path);
        player.Open(QString::fromStdString(good));
        player.Play();
        const std::string expected = LibsndfileError(path);
        ASSERT_FALSE(expected.empty());
        try {
            player.Open(QString::fromStdString(path));
            ADD_FAILURE() << "opened";
        } catch (const EMediaError& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
        EXPECT_FALSE(player.IsOpen()) << "the track open before is closed too";
        EXPECT_EQ(player.Position(), 0);
        player.Play();
        EXPECT_EQ(player.Position(), 0);
    }
}

TEST(AudioPlayer, ReadOnlyTrackPlays) {
    TempDir dir;
    const auto path = WriteTone(dir, kKinds[3]);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    TSoundPlayer player;
    {
        TAsUnprivileged reader;
        ASSERT_NO_THROW(player.Open(QString::fromStdString(path)));
    }
    player.Play();
    EXPECT_TRUE(Started(player));
}
