#pragma once

#include <functional>
#include <optional>
#include <string>

// Whether the editor's audio preview can play a track: nothing when it can, otherwise why
// not, as a short text (code page 1250; libsndfile's own texts are English). Asked only of
// a file that exists and opens for reading. A probe reads the file's header, never its
// samples.
using TWavProbe = std::function<std::optional<std::string>(const std::string& path)>;

// Our own reader of a RIFF/WAVE header, in standard C++, for builds without libsndfile. It
// takes what libsndfile takes for the common kinds of WAV file, and refuses the rest:
//   - "RIFF", a size, "WAVE", then chunks, each an id of four printable characters and a
//     size, an odd size followed by a pad byte;
//   - a "fmt " chunk of at least 16 bytes before the "data" chunk, with a rate of 1 to
//     2^31 - 1 and 1 to 1024 channels;
//   - PCM of 1 to 32 bits, IEEE float of 32 or 64 bits, A-law and mu-law; IMA ADPCM and
//     MS ADPCM of 4 bits, 1 or 2 channels, and samples per block that agree with the block
//     size; WAVE_FORMAT_EXTENSIBLE of PCM, float, A-law or mu-law.
// The "data" chunk is found, never read.
std::optional<std::string> RiffWavFault(const std::string& path);

#if DARO_HAVE_SNDFILE
// libsndfile's verdict, as the preview opens the file: its own text when it cannot open the
// file; a file of another format than WAV, or of no rate or channels, is refused too.
std::optional<std::string> SndFileWavFault(const std::string& path);
#endif

// The probe of this build: libsndfile's where the build has it (the preview decodes with
// it), ours elsewhere.
TWavProbe DefaultWavProbe();
