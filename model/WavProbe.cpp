#include "WavProbe.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "FileSystem.h"

#if DARO_HAVE_SNDFILE
#include <sndfile.h>
#endif

namespace {

// Texts in code page 1250.
constexpr const char* NotRiffWave = "brak nag\xB3\xF3wka RIFF/WAVE";       // nagłówka
constexpr const char* NoFmt = "brak bloku \"fmt \" przed blokiem \"data\"";
constexpr const char* NoData = "brak bloku \"data\"";
constexpr const char* ShortFmt = "za kr\xF3tki blok \"fmt \"";             // krótki
constexpr const char* CannotOpen = "nie mo\xBFna otworzy\xE6 pliku";       // można otworzyć

std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const unsigned char* p) {
    return static_cast<std::uint32_t>(U16(p)) | static_cast<std::uint32_t>(U16(p + 2)) << 16;
}

std::string Hex16(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", v & 0xFFFFu);
    return text;
}

// The samples per block an ADPCM kind of this block size and channel count must give.
long ImaSamplesPerBlock(long align, long channels) { return (align - 4 * channels) * 8 / (4 * channels) + 1; }
long MsSamplesPerBlock(long align, long channels) { return 2 * (align - 6 * channels) / channels; }

// Why the "fmt " chunk (its first `size` bytes) describes no sound the preview plays;
// nothing when it does.
std::optional<std::string> FmtFault(const unsigned char* fmt, std::size_t size) {
    if (size < 16) return ShortFmt;
    unsigned tag = U16(fmt);
    const unsigned channels = U16(fmt + 2);
    const std::uint32_t rate = U32(fmt + 4);
    const unsigned align = U16(fmt + 12);
    const unsigned bits = U16(fmt + 14);
    const unsigned extra = size >= 18 ? U16(fmt + 16) : 0;

    if (channels == 0 || channels > 1024)
        return "nieprawid\xB3owa liczba kana\xB3\xF3w: " + std::to_string(channels);  // nieprawidłowa, kanałów
    if (rate == 0 || rate > 0x7FFFFFFFu)
        return "nieprawid\xB3owa cz\xEAstotliwo\x9C\xE6 pr\xF3" "bkowania: " + std::to_string(rate);  // częstotliwość próbkowania
    const std::string badBits = "nieobs\xB3ugiwana liczba bit\xF3w pr\xF3" "bki: " + std::to_string(bits);  // nieobsługiwana, bitów próbki
    const auto blockFault = [&](long wanted) -> std::optional<std::string> {
        const unsigned given = U16(fmt + 18);
        if (wanted == static_cast<long>(given)) return std::nullopt;
        // liczba próbek w bloku ... nie zgadza się z rozmiarem bloku
        return "liczba pr\xF3" "bek w bloku (" + std::to_string(given) +
               ") nie zgadza si\xEA z rozmiarem bloku (" + std::to_string(align) + ")";
    };

    if (tag == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the kind is the first two bytes of a GUID
        static constexpr unsigned char GuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        if (size < 40 || extra < 22 || std::memcmp(fmt + 26, GuidTail, sizeof GuidTail) != 0)
            return "nieobs\xB3ugiwany rodzaj WAVE_FORMAT_EXTENSIBLE";  // nieobsługiwany
        tag = U16(fmt + 24);
        if (tag != 1 && tag != 3 && tag != 6 && tag != 7)
            return "nieobs\xB3ugiwany rodzaj WAVE_FORMAT_EXTENSIBLE " + Hex16(tag);
    }
    switch (tag) {
        case 1:  // PCM
            if (bits == 0 || bits > 32) return badBits;
            return std::nullopt;
        case 3:  // IEEE float
            if (bits != 32 && bits != 64) return badBits;
            return std::nullopt;
        case 6:  // A-law
        case 7:  // mu-law
            return std::nullopt;
        case 0x11:  // IMA ADPCM
            if (size < 20) return ShortFmt;
            if (bits != 4) return badBits;
            if (channels > 2) return "nieprawid\xB3owa liczba kana\xB3\xF3w: " + std::to_string(channels);
            return blockFault(ImaSamplesPerBlock(align, channels));
        case 0x02: {  // MS ADPCM, with its table of coefficients (the first seven count)
            if (size < 22) return ShortFmt;
            const unsigned coefficients = U16(fmt + 20) < 7 ? U16(fmt + 20) : 7;
            if (size < 22 + 4 * coefficients) return ShortFmt;
            if (bits != 4) return badBits;
            if (channels > 2) return "nieprawid\xB3owa liczba kana\xB3\xF3w: " + std::to_string(channels);
            if (auto fault = blockFault(MsSamplesPerBlock(align, channels))) return fault;
            if (U16(fmt + 18) < 7 * channels) return blockFault(-1);
            return std::nullopt;
        }
        default:
            // nieobsługiwany rodzaj zapisu dźwięku
            return "nieobs\xB3ugiwany rodzaj zapisu d\x9Fwi\xEAku " + Hex16(tag);
    }
}

// Moves the position forward; past the end is allowed, and the next read finds nothing.
bool Skip(std::FILE* f, std::uint64_t bytes) {
#ifdef _WIN32
    return _fseeki64(f, static_cast<long long>(bytes), SEEK_CUR) == 0;
#else
    return fseeko(f, static_cast<off_t>(bytes), SEEK_CUR) == 0;
#endif
}

bool PrintableId(const unsigned char* id) {
    for (int i = 0; i < 4; ++i)
        if (id[i] < 0x20 || id[i] > 0x7E) return false;
    return true;
}

}  // namespace

std::optional<std::string> RiffWavFault(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenFileForReading(path), std::fclose);
    if (!file) return CannotOpen;
    std::FILE* f = file.get();
    unsigned char head[12];
    if (std::fread(head, 1, sizeof head, f) != sizeof head || std::memcmp(head, "RIFF", 4) != 0 ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
        return NotRiffWave;

    std::optional<std::string> fmtFault = NoFmt;  // until a "fmt " chunk says otherwise
    unsigned char chunk[8];
    while (std::fread(chunk, 1, sizeof chunk, f) == sizeof chunk && PrintableId(chunk)) {
        const std::uint32_t size = U32(chunk + 4);
        std::uint64_t rest = std::uint64_t{size} + (size & 1);
        if (std::memcmp(chunk, "data", 4) == 0) return fmtFault;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The longest kind (MS ADPCM with seven coefficients) needs 50 bytes.
            std::array<unsigned char, 64> fmt{};
            const std::size_t got = std::fread(fmt.data(), 1, size < fmt.size() ? size : fmt.size(), f);
            if (got < (size < fmt.size() ? size : fmt.size())) break;  // the file ends in it
            fmtFault = FmtFault(fmt.data(), got);
            if (fmtFault) return fmtFault;
            rest -= got;
        }
        if (!Skip(f, rest)) break;
    }
    return fmtFault ? fmtFault : std::optional<std::string>(NoData);
}

#if DARO_HAVE_SNDFILE
std::optional<std::string> SndFileWavFault(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return std::string(sf_strerror(nullptr));
    sf_close(file);
    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) {
        SF_FORMAT_INFO format{};
        format.format = major;
        sf_command(nullptr, SFC_GET_FORMAT_INFO, &format, sizeof format);
        // plik w innym formacie
        return std::string("plik w innym formacie: ") + (format.name ? format.name : "?");
    }
    // The preview refuses these itself.
    if (info.samplerate <= 0 || info.channels <= 0)
        return "nieprawid\xB3owa cz\xEAstotliwo\x9C\xE6 lub liczba kana\xB3\xF3w";
    return std::nullopt;
}
#endif

TWavProbe DefaultWavProbe() {
#if DARO_HAVE_SNDFILE
    return SndFileWavFault;
#else
    return RiffWavFault;
#endif
}
