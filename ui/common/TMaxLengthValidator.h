#pragma once

#include <QValidator>

// Limits what the user can type to a number of characters, while the program may still
// show a longer text (QLineEdit's own maximum length would cut that text, and a later
// Apply would store the cut value).
class TMaxLengthValidator : public QValidator {
public:
    TMaxLengthValidator(int maxLength, QObject* parent) : QValidator(parent), max_(maxLength) {}

    State validate(QString& input, int&) const override {
        return input.size() <= max_ ? Acceptable : Invalid;
    }

private:
    int max_;
};
