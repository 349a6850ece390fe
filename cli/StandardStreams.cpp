/*
 * On Windows, gathers what is written to each stream in a string and sends it to the standard
 * handle, as UTF-16 to a console and as plain bytes elsewhere. The buffer has no put area, so
 * single characters pass through overflow and blocks through xsputn, and both append to that
 * string. Output leaves on a flush, on destruction or, when redirected, once 64 KB has gathered.
 * Other systems use the standard C++ streams and add only a flush at the end.
 */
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
        // GetConsoleMode fails for a file or a pipe, so its success marks a console; the mode
        // itself is not used.
        console_ = handle_ && handle_ != INVALID_HANDLE_VALUE && GetConsoleMode(handle_, &mode);
    }
    ~THandleBuf() override { Flush(); }

protected:
    int_type overflow(int_type c) override {
        // An eof argument carries no character and only asks for a flush; not_eof turns it into a
        // value that means success.
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return sync() == 0 ? traits_type::not_eof(c) : traits_type::eof();
        pending_ += traits_type::to_char_type(c);
        if (Full() && !Flush()) return traits_type::eof();
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        pending_.append(s, static_cast<std::size_t>(n));
        if (Full() && !Flush()) return 0;
        return n;
    }
    int sync() override { return Flush() ? 0 : -1; }

private:
    // A console is written at each flush only, so that no UTF-8 character is cut in two.
    bool Full() const { return !console_ && pending_.size() >= (1 << 16); }

    bool Flush() {
        // With nothing pending even a missing handle counts as success.
        if (pending_.empty()) return true;
        const bool ok = handle_ && handle_ != INVALID_HANDLE_VALUE &&
                        (console_ ? WriteConsoleText(pending_) : WriteBytes(pending_));
        // Cleared after a failure too, so a later flush does not send the same bytes again.
        pending_.clear();
        return ok;
    }

    bool WriteBytes(std::string_view bytes) {
        while (!bytes.empty()) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
            // A write may take only part of the chunk, so the loop goes on from there; zero bytes
            // count as failure, or it would never end.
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
        // The first call only counts the UTF-16 units, the second fills them in: the two bytes of
        // "ł" give one unit.
        const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(n), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), n);
        std::wstring_view rest = wide;
        while (!rest.empty()) {
            // Older consoles refuse a write of much more than 64 KB.
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 8192));
            DWORD written = 0;
            if (!WriteConsoleW(handle_, rest.data(), chunk, &written, nullptr) || written == 0)
                return false;
            rest.remove_prefix(written);
        }
        return true;
    }

    HANDLE handle_;
    bool console_ = false;
    std::string pending_;
};

}  // namespace

struct TStandardStreams::Impl {
    // The buffers stand before the streams that point to them, so they are destroyed after them.
    THandleBuf outBuf{STD_OUTPUT_HANDLE};
    THandleBuf errBuf{STD_ERROR_HANDLE};
    std::ostream out{&outBuf};
    std::ostream err{&errBuf};
    // Each output operation on err ends with a flush, so messages do not wait for 64 KB.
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

// Empty, but unique_ptr needs a complete type to destroy; impl_ stays null here.
struct TStandardStreams::Impl {};

TStandardStreams::TStandardStreams() = default;
TStandardStreams::~TStandardStreams() {
    std::cout.flush();
    std::cerr.flush();
}
std::ostream& TStandardStreams::Out() { return std::cout; }
std::ostream& TStandardStreams::Err() { return std::cerr; }

#endif
