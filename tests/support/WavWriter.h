#pragma once

// WAV files written by the tests themselves, the same bytes on every build (the Windows
// build has no libsndfile): a RIFF header, a "fmt " chunk and the samples.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace wav {

inline void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A whole file from its "fmt " chunk's body and its samples' bytes.
inline std::string File(const std::string& fmt, const std::string& data) {
    std::string out = "RIFF";
    Put32(out, static_cast<std::uint32_t>(4 + 8 + fmt.size() + 8 + data.size()));
    out += "WAVEfmt ";
    Put32(out, static_cast<std::uint32_t>(fmt.size()));
    out += fmt;
    out += "data";
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
    return out;
}

inline void Save(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// 16-bit PCM, mono, of a 440 Hz tone (silence at amplitude 0).
inline void WritePcm16(const std::filesystem::path& path, unsigned rate, unsigned ms,
                       double amplitude = 8000) {
    std::string fmt;
    Put16(fmt, 1);  // PCM
    Put16(fmt, 1);
    Put32(fmt, rate);
    Put32(fmt, rate * 2);
    Put16(fmt, 2);
    Put16(fmt, 16);
    std::string data;
    const unsigned frames = rate * ms / 1000;
    for (unsigned i = 0; i < frames; ++i)
        Put16(data, static_cast<unsigned>(static_cast<std::int16_t>(
                        amplitude * std::sin(2 * std::numbers::pi * 440 * i / rate))) & 0xFFFF);
    Save(path, File(fmt, data));
}

// IMA ADPCM, mono, 4 bits, blocks of 256 bytes (505 samples each): each block a header of
// its first sample and step index, then codes that keep it near silence.
inline void WriteImaAdpcm(const std::filesystem::path& path, unsigned rate, unsigned blocks) {
    constexpr unsigned kBlock = 256, kSamplesPerBlock = (kBlock - 4) * 2 + 1;
    std::string fmt;
    Put16(fmt, 0x11);  // IMA ADPCM
    Put16(fmt, 1);
    Put32(fmt, rate);
    Put32(fmt, rate * kBlock / kSamplesPerBlock);
    Put16(fmt, kBlock);
    Put16(fmt, 4);
    Put16(fmt, 2);  // the extra bytes: samples per block
    Put16(fmt, kSamplesPerBlock);
    std::string data;
    for (unsigned b = 0; b < blocks; ++b) {
        Put16(data, 0);   // first sample
        data += '\0';     // step index
        data += '\0';
        data.append(kBlock - 4, '\x08');  // +0 and -0 steps, alternately
    }
    Save(path, File(fmt, data));
}

}  // namespace wav
