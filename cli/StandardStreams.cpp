#include "StandardStreams.h"

#include <iostream>

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <streambuf>
#include <string>
#include <string_view>

namespace {

// A standard handle as a stream buffer, written with the Windows calls themselves so that
// the C runtime's text mode never sees the bytes.
class THandleBuf : public std::streambuf {
public:
    explicit THandleBuf(DWORD which) : handle_(GetStdHandle(which)) {
        DWORD mode = 0;
        console_ = handle_ && handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode);
    }
    ~THandleBuf() override { Flush(true); }

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
        pending_ += traits_type::to_char_type(c);
        if (pending_.size() >= Limit && !Flush(false)) return traits_type::eof();
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending_.append(s, static_cast<std::size_t>(n));
        if (pending_.size() >= Limit && !Flush(false)) return 0;
        return n;
    }
    int sync() override { return Flush(false) ? 0 : -1; }

private:
    static constexpr std::size_t Limit = 1 << 16;

    // Writes what is pending. A console gets whole UTF-8 characters only; a character cut
    // by the buffer's end waits for the rest, unless this is the last flush.
    bool Flush(bool last) {
        if (pending_.empty()) return true;
        if (!handle_ || handle_ == INVALID_HANDLE_VALUE) {
            pending_.clear();
            return false;
        }
        if (!console_) {
            const bool ok = WriteBytes(pending_);
            pending_.clear();
            return ok;
        }
        const std::size_t whole = last ? pending_.size() : WholeCharacters(pending_);
        const bool ok = WriteConsoleText(std::string_view(pending_).substr(0, whole));
        pending_.erase(0, whole);
        return ok;
    }

    bool WriteBytes(std::string_view bytes) {
        while (!bytes.empty()) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
            if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr) || written == 0)
                return false;
            bytes.remove_prefix(written);
        }
        return true;
    }

    bool WriteConsoleText(std::string_view utf8) {
        if (utf8.empty()) return true;
        // Bytes that are not UTF-8 show as the replacement character.
        const int size = static_cast<int>(utf8.size());
        const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
        std::wstring_view rest = wide;
        while (!rest.empty()) {
            DWORD written = 0;
            if (!WriteConsoleW(handle_, rest.data(), static_cast<DWORD>(rest.size()), &written,
                               nullptr) ||
                written == 0)
                return false;
            rest.remove_prefix(written);
        }
        return true;
    }

    // The length of the text without a UTF-8 character cut short at its end.
    static std::size_t WholeCharacters(std::string_view text) {
        const std::size_t n = text.size();
        for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
            const auto c = static_cast<unsigned char>(text[n - back]);
            if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
            const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            return length > back ? n - back : n;
        }
        return n;
    }

    HANDLE handle_;
    bool console_ = false;
    std::string pending_;
};

}  // namespace

struct TStandardStreams::Impl {
    THandleBuf outBuf{STD_OUTPUT_HANDLE};
    THandleBuf errBuf{STD_ERROR_HANDLE};
    std::ostream out{&outBuf};
    std::ostream err{&errBuf};
    Impl() { err.setf(std::ios::unitbuf); }
};

TStandardStreams::TStandardStreams() : impl_(std::make_unique<Impl>()) {}
TStandardStreams::~TStandardStreams() {
    impl_->out.flush();
    impl_->err.flush();
}
std::ostream& TStandardStreams::Out() { return impl_->out; }
std::ostream& TStandardStreams::Err() { return impl_->err; }

#else

struct TStandardStreams::Impl {};

TStandardStreams::TStandardStreams() = default;
TStandardStreams::~TStandardStreams() {
    std::cout.flush();
    std::cerr.flush();
}
std::ostream& TStandardStreams::Out() { return std::cout; }
std::ostream& TStandardStreams::Err() { return std::cerr; }

#endif
