#pragma once

#include <stdexcept>
#include <string>

// Failures carry the system's own message texts. Where a failure comes from a line of
// a file being read, the reader records that line (counted from 1) so that callers can
// say where it was; the message itself never changes.
class EError : public std::runtime_error {
public:
    explicit EError(const std::string& message) : std::runtime_error(message) {}

    int Line() const { return line_; }
    void SetLine(int line) { line_ = line; }

private:
    int line_ = 0;
};

// A text that does not convert to a number.
class EConvertError : public EError {
public:
    using EError::EError;
};

// A read or write of a file that went wrong after it was opened.
class EInOutError : public EError {
public:
    using EError::EError;
};

// A file that cannot be opened: "Cannot open file %s".
class EFOpenError : public EError {
public:
    explicit EFOpenError(const std::string& fileName)
        : EError("Cannot open file " + fileName), fileName_(fileName) {}

    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
};
