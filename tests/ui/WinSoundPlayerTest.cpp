// The Windows build's player over the system's sound service: the kinds of WAV the tracks
// come in open and start, a file it cannot play is refused with our WAV reader's own text
// before anything is played, and Close and the next Open stop what plays.
#include <gtest/gtest.h>

#include <QTest>

#include "TWinSoundPlayer.h"
#include "TempDir.h"
#include "Texts.h"
#include "WavWriter.h"

namespace {

struct TTrackKind {
    const char* name;
    void (*write)(const std::filesystem::path&);
};

const TTrackKind kKinds[] = {
    {"pcm16.wav", [](const std::filesystem::path& p) { wav::WritePcm16(p, 22050, 200); }},
    {"ima.wav", [](const std::filesystem::path& p) { wav::WriteImaAdpcm(p, 22050, 10); }},
};

class WinSoundPlayerKinds : public ::testing::TestWithParam<TTrackKind> {};

TEST_P(WinSoundPlayerKinds, OpensPlaysAndCloses) {
    TempDir dir;
    const auto path = dir.Path() / GetParam().name;
    GetParam().write(path);
    TWinSoundPlayer player;
    player.Open(PathText(path.string()));
    EXPECT_TRUE(player.IsOpen());
    EXPECT_EQ(player.Position(), 0) << "not started before Play";
    player.Play();
    EXPECT_GT(player.Position(), 0);
    // Opening the next track stops this one; then closing leaves none open.
    player.Open(PathText(path.string()));
    EXPECT_EQ(player.Position(), 0);
    player.Close();
    EXPECT_FALSE(player.IsOpen());
    EXPECT_EQ(player.Position(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, WinSoundPlayerKinds, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name).substr(0, 3); });

TEST(WinSoundPlayer, RefusesWhatItCannotPlayWithTheReadersText) {
    TempDir dir;
    struct TCase {
        const char* name;
        std::string bytes;
        QString text;
    };
    const TCase cases[] = {
        {"text.wav", "To nie jest plik dźwiękowy.\r\n", QStringLiteral("brak nagłówka RIFF/WAVE")},
        {"mp3.wav",
         wav::File(std::string("\x55\x00\x01\x00\x22\x56\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00", 16),
                   std::string(64, '\0')),
         QStringLiteral("nieobsługiwany rodzaj zapisu dźwięku 0x0055")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TWinSoundPlayer player;
        try {
            player.Open(PathText(dir.Write(c.name, c.bytes)));
            ADD_FAILURE() << "opened";
        } catch (const EMediaError& e) {
            EXPECT_EQ(ToQ(e.what()), c.text);
        }
        EXPECT_FALSE(player.IsOpen());
        player.Play();
        EXPECT_EQ(player.Position(), 0);
    }
}

}  // namespace
