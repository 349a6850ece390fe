// The audio track probes: our own RIFF/WAVE header reader on a table of good and bad
// headers, and, where the build has libsndfile, libsndfile's verdict on the same bytes,
// which our reader must share.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#if DARO_HAVE_SNDFILE
#include <sndfile.h>
#endif

#include "TempDir.h"
#include "WavProbe.h"

namespace {

// Low byte first, as RIFF stores numbers: 0x1234 becomes 34 12. Bits above the sixteenth are
// dropped.
void Le16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
// The low half goes first, so 44100, or 0xAC44, becomes 44 AC 00 00.
void Le32(std::string& s, std::uint32_t v) {
    Le16(s, v & 0xFFFF);
    Le16(s, v >> 16);
}

// The size field counts the body without its pad byte. "abc" gets size 3 but takes 12 bytes: 4 for
// the id, 4 for the size, 3 for the body and 1 of padding. With `pad` false it takes 11, and what
// follows starts at an odd offset. The id must have at least four characters, since four are
// copied whatever they are.
std::string Chunk(const char* id, const std::string& body, bool pad = true) {
    std::string s(id, 4);
    Le32(s, static_cast<std::uint32_t>(body.size()));
    s += body;
    if (pad && body.size() % 2) s += '\0';
    return s;
}

std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    // The size counts "WAVE" and the chunks but not "RIFF" or the field itself, so a file with no
    // chunks says 4.
    Le32(s, static_cast<std::uint32_t>(chunks.size() + 4));
    return s + "WAVE" + chunks;
}

// The table fills this by position: tag, channels, rate, align, bits. Values left out keep the
// defaults, 16-bit stereo PCM, where align is 2 channels * 2 bytes = 4.
struct Fmt {
    unsigned tag = 1, channels = 2;
    std::uint32_t rate = 44100;
    unsigned align = 4, bits = 16;
};

// The 16 bytes every "fmt " chunk starts with.
std::string FmtBody(const Fmt& f) {
    std::string s;
    Le16(s, f.tag);
    Le16(s, f.channels);
    Le32(s, f.rate);
    // Bytes per second, 44100 * 4 = 176400 by default. The product is unsigned and wraps: a rate
    // of 2^31 with align 2 writes 0 here.
    Le32(s, f.rate * f.align);
    Le16(s, f.align);
    Le16(s, f.bits);
    return s;
}

// With the extra bytes' size and the extra bytes.
std::string FmtBody(const Fmt& f, const std::string& extra) {
    std::string s = FmtBody(f);
    // The size is taken from the bytes really passed, so a shortened `extra` still gives a chunk
    // that agrees with itself.
    Le16(s, static_cast<unsigned>(extra.size()));
    return s + extra;
}

const std::string Samples(400, '\0');

std::string Wav(const Fmt& f) { return Riff(Chunk("fmt ", FmtBody(f)) + Chunk("data", Samples)); }

// A mono block has a 4-byte header holding one sample, then two samples a byte: 256 bytes give
// (256 - 4) * 2 + 1 = 505. Stereo needs 512 bytes for the same 505. The cases with 504 and 506
// miss this count by one on either side.
std::string Ima(unsigned channels, unsigned align, unsigned samplesPerBlock, unsigned bits = 4) {
    std::string extra;
    Le16(extra, samplesPerBlock);
    return Riff(Chunk("fmt ", FmtBody({0x11, channels, 22050, align, bits}, extra)) +
                Chunk("data", std::string(1024, '\0')));
}

// MS ADPCM with the standard table of seven coefficients, `given` of them written.
std::string MsAdpcm(unsigned channels, unsigned align, unsigned samplesPerBlock,
                    unsigned coefficients = 7, unsigned given = 7, unsigned bits = 4) {
    // The pairs are signed but written as 16-bit two's complement: -256 goes out as 0xFF00, bytes
    // 00 FF.
    static const int table[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64},
                                    {240, 0}, {460, -208}, {392, -232}};
    std::string extra;
    Le16(extra, samplesPerBlock);
    // The declared count is written apart from the pairs that follow, so the two can disagree: 7
    // declared with 3 given leaves 12 bytes where 28 are promised.
    Le16(extra, coefficients);
    // The index wraps after seven, so asking for nine pairs repeats the first two instead of
    // running off the table.
    for (unsigned i = 0; i < given; ++i) {
        Le16(extra, static_cast<std::uint16_t>(table[i % 7][0]));
        Le16(extra, static_cast<std::uint16_t>(table[i % 7][1]));
    }
    return Riff(Chunk("fmt ", FmtBody({2, channels, 22050, align, bits}, extra)) +
                Chunk("data", std::string(2048, '\0')));
}

// WAVE_FORMAT_EXTENSIBLE: the kind in the GUID's first two bytes.
std::string Extensible(unsigned kind, unsigned bits, bool standardGuid = true, unsigned extraSize = 22) {
    // The parts add up to 2 + 4 + 2 + 14 = 22 bytes, the default `extraSize`, so the resize below
    // changes nothing unless a case asks for another size.
    std::string extra;
    Le16(extra, bits);  // valid bits
    Le32(extra, 3);     // channel mask
    Le16(extra, kind);
    const char tail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
    // The length is given because the tail starts with a NUL, at which an append of a C string
    // would stop.
    extra.append(tail, 14);
    if (!standardGuid) extra.back() = 0x72;
    // Runs before FmtBody measures `extra`, so a cut to 20 bytes is also declared as 20.
    extra.resize(extraSize);
    return Riff(Chunk("fmt ", FmtBody({0xFFFE, 2, 44100, 2 * bits / 8, bits}, extra)) +
                Chunk("data", Samples));
}

// `plays` is the one verdict both readers are held to, so a changed entry must suit libsndfile as
// well as our reader.
struct HeaderCase {
    const char* name;
    std::string bytes;
    bool plays;
};

std::vector<HeaderCase> HeaderCases() {
    // Some bad cases differ from a good one in a single respect. The MS ADPCM mono block of 9
    // bytes has the right count for its size, (9 - 7) * 2 + 2 = 6, so it is the size that is
    // refused. Lengths that lie are judged by place: a LIST chunk claiming 1000000 bytes hides the
    // "fmt " chunk and fails, while a "data" chunk claiming 100000 with 400 present still plays.
    // The file cut at 24 bytes keeps the 12-byte RIFF header, the chunk's 8-byte header and 4
    // bytes of its body.
    std::vector<HeaderCase> cases = {
        {"PCM 16 bits stereo", Wav({}), true},
        {"PCM 8 bits mono", Wav({1, 1, 8000, 1, 8}), true},
        {"PCM 24 bits", Wav({1, 2, 48000, 6, 24}), true},
        {"PCM 32 bits", Wav({1, 2, 48000, 8, 32}), true},
        {"PCM 12 bits, kept in 16", Wav({1, 1, 22050, 2, 12}), true},
        {"PCM of no bits", Wav({1, 1, 22050, 2, 0}), false},
        {"PCM 40 bits", Wav({1, 1, 22050, 5, 40}), false},
        {"PCM 64 bits", Wav({1, 1, 22050, 8, 64}), false},
        {"float 32 bits", Wav({3, 2, 44100, 8, 32}), true},
        {"float 64 bits", Wav({3, 2, 44100, 16, 64}), true},
        {"float 16 bits", Wav({3, 2, 44100, 4, 16}), false},
        {"float 24 bits", Wav({3, 2, 44100, 6, 24}), false},
        {"A-law", Wav({6, 1, 8000, 1, 8}), true},
        {"mu-law", Wav({7, 1, 8000, 1, 8}), true},
        {"MPEG layer 3", Wav({0x55, 1, 8000, 1, 0}), false},
        {"format tag 0", Wav({0, 1, 8000, 1, 16}), false},
        {"rate 0", Wav({1, 1, 0, 2, 16}), false},
        {"rate 1", Wav({1, 1, 1, 2, 16}), true},
        {"rate 2^31 - 1", Wav({1, 1, 0x7FFFFFFF, 2, 16}), true},
        {"rate 2^31", Wav({1, 1, 0x80000000u, 2, 16}), false},
        {"no channels", Wav({1, 0, 44100, 2, 16}), false},
        {"1024 channels", Wav({1, 1024, 8000, 2048, 16}), true},
        {"1025 channels", Wav({1, 1025, 8000, 2050, 16}), false},
        {"block align that disagrees with PCM", Wav({1, 2, 44100, 3, 16}), true},
        {"IMA ADPCM mono", Ima(1, 256, 505), true},
        {"IMA ADPCM stereo", Ima(2, 512, 505), true},
        {"IMA ADPCM, large blocks", Ima(1, 4096, 8185), true},
        {"IMA ADPCM, samples per block one short", Ima(1, 256, 504), false},
        {"IMA ADPCM, samples per block one over", Ima(1, 256, 506), false},
        {"IMA ADPCM, block smaller than its header", Ima(1, 3, 1), false},
        {"IMA ADPCM of 3 bits", Ima(1, 256, 505, 3), false},
        {"IMA ADPCM, 3 channels", Ima(3, 768, 505), false},
        {"IMA ADPCM without samples per block",
         Riff(Chunk("fmt ", FmtBody({0x11, 1, 22050, 256, 4})) + Chunk("data", Samples)), false},
        {"MS ADPCM mono", MsAdpcm(1, 256, 500), true},
        {"MS ADPCM stereo", MsAdpcm(2, 512, 500), true},
        {"MS ADPCM, more coefficients than the seven", MsAdpcm(1, 256, 500, 9, 9), true},
        {"MS ADPCM, fewer coefficients", MsAdpcm(1, 256, 500, 4, 4), true},
        {"MS ADPCM, samples per block one short", MsAdpcm(1, 256, 499), false},
        {"MS ADPCM, the smallest block", MsAdpcm(1, 10, 8), true},
        {"MS ADPCM, a block too small", MsAdpcm(1, 9, 6), false},
        {"MS ADPCM stereo, a block too small", MsAdpcm(2, 25, 13), false},
        {"MS ADPCM, coefficients cut short", MsAdpcm(1, 256, 500, 7, 3), false},
        {"MS ADPCM of 8 bits", MsAdpcm(1, 256, 500, 7, 7, 8), false},
        {"MS ADPCM, 3 channels", MsAdpcm(3, 768, 500), false},
        {"extensible PCM 16", Extensible(1, 16), true},
        {"extensible PCM 24", Extensible(1, 24), true},
        {"extensible float 32", Extensible(3, 32), true},
        {"extensible PCM 40", Extensible(1, 40), false},
        {"extensible float 16", Extensible(3, 16), false},
        {"extensible of another GUID", Extensible(1, 16, false), false},
        {"extensible with too few extra bytes", Extensible(1, 16, true, 20), false},
        {"extensible IMA ADPCM", Extensible(0x11, 4), false},
        {"other chunks first, one of an odd size",
         Riff(Chunk("LIST", std::string(33, 'x')) + Chunk("JUNK", "abc") + Chunk("fmt ", FmtBody({})) +
              Chunk("data", Samples)),
         true},
        {"a long \"fmt \" chunk", Riff(Chunk("fmt ", FmtBody({}) + std::string(984, '\0')) + Chunk("data", Samples)), true},
        {"\"fmt \" of 14 bytes", Riff(Chunk("fmt ", FmtBody({}).substr(0, 14)) + Chunk("data", Samples)), false},
        {"no \"data\" chunk", Riff(Chunk("fmt ", FmtBody({}))), false},
        {"no \"fmt \" chunk", Riff(Chunk("data", Samples)), false},
        {"\"data\" before \"fmt \"", Riff(Chunk("data", Samples) + Chunk("fmt ", FmtBody({}))), false},
        {"\"fmt \" in capitals", Riff(Chunk("FMT ", FmtBody({})) + Chunk("data", Samples)), false},
        {"an odd chunk without its pad byte",
         Riff(Chunk("abcd", "xyz", false) + Chunk("fmt ", FmtBody({})) + Chunk("data", Samples)), false},
        {"a chunk of no printable name",
         Riff(Chunk("\x01\x02\x03\x04", "abcd") + Chunk("fmt ", FmtBody({})) + Chunk("data", Samples)), false},
        {"a chunk longer than the file before \"fmt \"",
         Riff(Chunk("LIST", "").substr(0, 4) + std::string("\x40\x42\x0F\x00", 4) +
              Chunk("fmt ", FmtBody({})) + Chunk("data", Samples)),
         false},
        {"data of no samples", Riff(Chunk("fmt ", FmtBody({})) + Chunk("data", "")), true},
        {"data cut short", Riff(Chunk("fmt ", FmtBody({})) + "data" + std::string("\xA0\x86\x01\x00", 4) + Samples),
         true},
        {"file ends inside \"fmt \"", Riff(Chunk("fmt ", FmtBody({}))).substr(0, 24), false},
        {"RIFF size that is wrong", Wav({}).replace(4, 4, std::string("\x01\x00\x00\x00", 4)), true},
        {"not WAVE", Wav({}).replace(8, 4, "AVI "), false},
        {"RIFF header only", Riff(""), false},
        {"empty file", "", false},
        {"text", "To nie jest d\xBCwi\xEAk, tylko tekst pliku.\r\n", false},
    };
    return cases;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HeaderCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class WavHeaders : public ::testing::TestWithParam<HeaderCase> {
protected:
    TempDir dir;
};

}  // namespace

TEST_P(WavHeaders, OurReaderTakesWhatLibsndfileTakes) {
    const auto& c = GetParam();
    const std::string file = dir.Write("104.wav", c.bytes);
    // The result is empty when the file plays and holds the reason when it does not, hence the
    // negation in the comparison.
    const auto ours = RiffWavFault(file);
    EXPECT_EQ(!ours, c.plays) << (ours ? *ours : "plays");
#if DARO_HAVE_SNDFILE
    // The comparison is with the table and not with `ours`, so a failure tells which of the two
    // readers departs from the expected verdict.
    const auto theirs = SndFileWavFault(file);
    EXPECT_EQ(!theirs, c.plays) << "libsndfile: " << (theirs ? *theirs : "plays");
#endif
}

// Tests are named by index, since GoogleTest takes only letters, digits and underscores there and
// the case names hold spaces and quotes.
INSTANTIATE_TEST_SUITE_P(Table, WavHeaders, ::testing::ValuesIn(HeaderCases()),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(WavProbe, AFileThatCannotBeOpenedDoesNotPlay) {
    TempDir dir;
    EXPECT_TRUE(RiffWavFault(dir.File("brak.wav")));
    // A directory: some systems let it be opened and fail at the first read, and that must count
    // as a fault too.
    EXPECT_TRUE(RiffWavFault(dir.Path().string()));
    // DefaultWavProbe returns the probe, and the second pair of brackets calls it.
    EXPECT_TRUE(DefaultWavProbe()(dir.File("brak.wav")));
}

#if DARO_HAVE_SNDFILE
// The preview would play other formats libsndfile reads; a track must be a WAV file all
// the same, whichever probe looks at it.
TEST(WavProbe, AnotherFormatNamedWavIsRefusedByBoth) {
    TempDir dir;
    const std::string file = dir.File("104.wav");
    SF_INFO info{};
    // For writing, libsndfile takes rate, channels and format from this struct, so they must be
    // set before sf_open.
    info.samplerate = 22050;
    info.channels = 1;
    info.format = SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    const short samples[64] = {};
    sf_write_short(f, samples, 64);
    // Closing completes the file on disk, so it has to come before the probes read it.
    sf_close(f);
    const auto theirs = SndFileWavFault(file);
    ASSERT_TRUE(theirs);
    // The reason must name the format found, so a refusal for some other cause does not pass.
    EXPECT_NE(theirs->find("AIFF"), std::string::npos) << *theirs;
    EXPECT_TRUE(RiffWavFault(file));
}
#endif
