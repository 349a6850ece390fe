#pragma once

// The locale of a Polish designer, as the editor meets it at start: Qt's default locale
// (what widgets show and read numbers in) and the C and C++ locales, all with a decimal
// comma; both are put back when it goes.
#include <QLocale>

#include "CommaLocale.h"

class PolishUser {
public:
    PolishUser() { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    ~PolishUser() { QLocale::setDefault(saved_); }
    PolishUser(const PolishUser&) = delete;
    PolishUser& operator=(const PolishUser&) = delete;

    // Whether the C library took a comma locale too (the machine may have none).
    bool CLocaleToo() const { return c_.Active(); }

private:
    QLocale saved_;
    CommaLocale c_;
};
