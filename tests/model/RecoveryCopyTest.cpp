// The bytes of a recovery copy: what a copy holds comes back as it was written, every
// version written so far still reads, and anything but one whole copy is damaged.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "RecoveryCopy.h"

namespace {

std::string EveryByte() {
    std::string bytes;
    for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
    return bytes;
}

TRecoveryCopy WithLanguage() {
    return {"[Title]\r\nEND\n\r\n", "uwaga\nNOTE 1\n",
            TRecoveryCopy::Language{"polski.txt", 255, std::string("a\0b\r\nc\n", 7)}};
}

TRecoveryCopy WithLevelEdits() {
    TRecoveryCopy copy = WithLanguage();
    copy.LevelEdits = TRecoveryCopy::LevelGroup{.Index = 7,
                                                .Name = std::string("Pa\xB3") + "ac\nEND\n",
                                                .FileName = EveryByte(),
                                                .Track = "12a ",
                                                .Legend = std::string("\0 \r\n", 4),
                                                .Horizon = true,
                                                .ColAddHorizon = true,
                                                .UVRotate = true};
    return copy;
}

// All three parts, the source memo's typing too.
TRecoveryCopy WithSource() {
    TRecoveryCopy copy = WithLevelEdits();
    copy.SourceText = std::string("[Title]\r\nSOURCE 3\r\nEND\n\0", 24);
    return copy;
}

// A level group's edits with one check box ticked, at the last place a level list has.
TRecoveryCopy OneBoxTicked(std::size_t box) {
    TRecoveryCopy::LevelGroup g;
    g.Index = std::numeric_limits<std::uint32_t>::max();
    const std::array boxes{&g.Horizon, &g.Lightning, &g.ColAddHorizon, &g.YoungLara, &g.UVRotate};
    *boxes[box] = true;
    return {"", "", std::nullopt, g};
}

TEST(RecoveryCopy, ComesBackAsItWasWritten) {
    std::vector<TRecoveryCopy> copies{TRecoveryCopy{}, TRecoveryCopy{"[Title]\r\n[Level]\r\n", ""},
                                      WithLanguage(), WithLevelEdits(), WithSource()};
    // Each box alone, so that one read into another's place shows.
    for (std::size_t box = 0; box < 5; ++box) copies.push_back(OneBoxTicked(box));
    for (const TRecoveryCopy& copy : copies) {
        const auto back = DecodeRecovery(EncodeRecovery(copy));
        ASSERT_TRUE(back.has_value()) << EncodeRecovery(copy);
        EXPECT_EQ(*back, copy) << EncodeRecovery(copy);
    }
}

// Copies written by earlier versions, byte for byte as they wrote them, still read.
TEST(RecoveryCopy, EveryVersionWrittenSoFarReads) {
    const std::string v2 =
        "DARO-RECOVERY 2\nSCRIPT 0\n\nNOTE 0\n\nLEVEL 12 10010 4 3 2 1\nAlfaa.b7xL\nEND\n";
    const TRecoveryCopy v2Copy{
        "", "", std::nullopt,
        TRecoveryCopy::LevelGroup{12, "Alfa", "a.b", "7x", "L", true, false, false, true, false}};
    const struct {
        std::string bytes;
        TRecoveryCopy copy;
    } cases[] = {
        {"DARO-RECOVERY 1\nSCRIPT 9\n[Title]\r\n\nNOTE 5\nuwaga\nLANGUAGE 3 6 2\npl.txtab\nEND\n",
         {"[Title]\r\n", "uwaga", TRecoveryCopy::Language{"pl.txt", 3, "ab"}}},
        {v2, v2Copy},
        {"DARO-RECOVERY 3\nSCRIPT 0\n\nNOTE 0\n\nSOURCE 4\nab\r\n\nEND\n",
         {"", "", std::nullopt, std::nullopt, "ab\r\n"}},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeRecovery(c.bytes), c.copy) << c.bytes;
    std::string v3 = v2;
    v3.replace(std::string_view("DARO-RECOVERY ").size(), 1, "3");
    EXPECT_EQ(EncodeRecovery(v2Copy), v3) << "this version writes version 3";
}

TEST(RecoveryCopy, AnythingButOneWholeCopyIsDamaged) {
    const std::string whole = EncodeRecovery(WithSource());
    // Every cut short copy, whatever the place of the cut.
    for (std::size_t n = 0; n < whole.size(); ++n)
        EXPECT_FALSE(DecodeRecovery(whole.substr(0, n)).has_value()) << n;
    const auto replaced = [&](std::string_view what, std::string_view with) {
        std::string bytes = whole;
        const std::size_t at = bytes.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        return bytes.replace(at, what.size(), with);
    };
    const std::string body = whole.substr(std::string_view("DARO-RECOVERY 3").size());
    for (const std::string& bad : {
             whole + "x",
             "DARO-RECOVERY 0" + body,
             "DARO-RECOVERY 4" + body,  // a newer version's
             "DARO-RECOVERY 1" + body,  // version 1 kept no level edits
             "DARO-RECOVERY 2" + body,  // version 2 kept no source text
             "DARO-RECOVERY " + body,
             replaced("LANGUAGE 255", "LANGUAGE 256"),
             replaced("SCRIPT " + std::to_string(WithLevelEdits().Script.size()),
                      "SCRIPT 99999999"),
             replaced("LEVEL 7 10101", "LEVEL 7 10201"),
             replaced("LEVEL 7 10101", "LEVEL 7 1010"),
             replaced("LEVEL 7 ", "LEVEL 4294967296 "),
             std::string("\xEF\xBB\xBF") + whole,
         })
        EXPECT_FALSE(DecodeRecovery(bad).has_value()) << bad;
}

}  // namespace
