// Arbitrary bytes as a recovery copy left behind, judged as the editor judges one at start:
// a copy is damaged (a crash while the disk was full, another program's file) as often as
// it is whole. The reader must answer every input, never crash, read out of bounds or
// hang, and agree with the writer:
//   - what it reads whole, written again, reads back the same;
//   - "newer" only for what this version cannot read;
//   - any copy made of the input's bytes (every byte may stand in its texts) comes back
//     from its own bytes as it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "RecoveryCopy.h"
#include "TScript.h"

namespace {

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fault: %s\n", what);
    std::abort();
}

// The input read as a copy file.
void ReadAsAFile(std::string_view bytes) {
    const TRecoveryReading reading = ReadRecovery(bytes);
    const auto decoded = DecodeRecovery(bytes);
    switch (reading.Type) {
        case TRecoveryReading::Kind::Copy:
            Require(decoded && *decoded == reading.Copy, "a copy read whole decodes otherwise");
            Require(IsScriptText(reading.Copy.Script), "a copy whose script is no script");
            break;
        case TRecoveryReading::Kind::Newer:
            Require(!decoded, "a copy this version reads is called newer");
            Require(bytes.starts_with("DARO-RECOVERY "), "a newer copy with no version line");
            break;
        case TRecoveryReading::Kind::Damaged:
            break;
    }
    if (decoded) {
        const auto again = DecodeRecovery(EncodeRecovery(*decoded));
        Require(again && *again == *decoded, "a copy read and written again reads otherwise");
    }
}

// A copy whose texts and values are the input's bytes.
void WriteAndReadBack(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    TRecoveryCopy copy;
    copy.Script = in.ConsumeRandomLengthString();
    copy.Note = in.ConsumeRandomLengthString();
    if (in.ConsumeBool()) {
        TRecoveryCopy::Language l;
        l.Number = in.ConsumeIntegral<std::uint8_t>();
        l.FileName = in.ConsumeRandomLengthString();
        l.Text = in.ConsumeRandomLengthString();
        copy.LanguageMemo = l;
    }
    if (in.ConsumeBool()) {
        TRecoveryCopy::LevelGroup g;
        g.Index = in.ConsumeIntegral<std::uint32_t>();
        for (bool* flag : {&g.Horizon, &g.Lightning, &g.ColAddHorizon, &g.YoungLara, &g.UVRotate})
            *flag = in.ConsumeBool();
        for (std::string* text : {&g.Name, &g.FileName, &g.Track, &g.Legend})
            *text = in.ConsumeRandomLengthString();
        copy.LevelEdits = g;
    }
    const auto back = DecodeRecovery(EncodeRecovery(copy));
    Require(back && *back == copy, "a copy written does not read back as it was");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadAsAFile(std::string_view(reinterpret_cast<const char*>(data), size));
    WriteAndReadBack(data, size);
    return 0;
}
