#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <optional>
#include <string>

#include "TempDir.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DARO_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DARO_TEST_ASAN 1
#endif
#if defined(DARO_TEST_ASAN) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#define DARO_TEST_LSAN 1
#endif


// glibc keeps a small block of its own when a locale is loaded through LOCPATH; the leak
// checker must not charge it to the code under test.
struct LeakCheckOff {
#ifdef DARO_TEST_LSAN
    LeakCheckOff() { __lsan_disable(); }
    ~LeakCheckOff() { __lsan_enable(); }
#else
    LeakCheckOff() {}
    ~LeakCheckOff() {}
#endif
};

// Switches the C and C++ global locales to one whose decimal separator is a comma, and
// back when it goes. Uses an installed locale when there is one; otherwise compiles one
// with localedef into a private folder named by LOCPATH.
class CommaLocale {
public:
    CommaLocale() {
        const LeakCheckOff off;
        const char* old = std::setlocale(LC_ALL, nullptr);
        oldC_ = old ? old : "C";
        oldCpp_ = std::locale();
        if (const char* p = std::getenv("LOCPATH")) oldLocPath_ = p;

        for (const char* name : {"pl_PL.UTF-8", "pl_PL.utf8", "de_DE.UTF-8", "de_DE.utf8",
                                 "pl_PL", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"})
            if (TryUse(name)) return;
#ifndef _WIN32
        // No installed comma locale: build one in a private folder.
        dir_.emplace();
        const std::string out = (dir_->Path() / "pl_PL.UTF-8").string();
        const std::string cmd =
            "localedef -i pl_PL -f UTF-8 '" + out + "' >/dev/null 2>&1";
        if (std::system(cmd.c_str()) == 0 && std::filesystem::exists(out)) {
            ::setenv("LOCPATH", dir_->Path().c_str(), 1);
            if (TryUse("pl_PL.UTF-8")) return;
        }
#endif
    }
    ~CommaLocale() {
        const LeakCheckOff off;
        std::locale::global(oldCpp_);
        std::setlocale(LC_ALL, oldC_.c_str());
#ifndef _WIN32
        if (oldLocPath_)
            ::setenv("LOCPATH", oldLocPath_->c_str(), 1);
        else
            ::unsetenv("LOCPATH");
#endif
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool Active() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }

private:
    bool TryUse(const char* name) {
        if (!std::setlocale(LC_ALL, name)) return false;
        const std::lconv* lc = std::localeconv();
        if (!lc || std::string(lc->decimal_point) != ",") {
            std::setlocale(LC_ALL, oldC_.c_str());
            return false;
        }
        try {
            std::locale::global(std::locale(name));
        } catch (const std::exception&) {
            // The C locale alone is switched; still a fair test of the C functions.
        }
        std::setlocale(LC_ALL, name);  // std::locale::global may have reset LC_ALL
        name_ = name;
        return true;
    }

    std::string oldC_;
    std::locale oldCpp_;
    std::optional<std::string> oldLocPath_;
    std::optional<TempDir> dir_;
    std::string name_;
};

