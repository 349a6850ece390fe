#pragma once

#include <QSpinBox>

// A spin edit: an integer field with up and down arrows. The keyboard may put in digits,
// signs and the decimal separator in any order, so the field can hold a text that is out
// of range or not an integer at all; it reads as an integer kept within the range, and a
// text that is not an integer reads as the range's minimum.
class TSpinEdit : public QSpinBox {
    Q_OBJECT

public:
    explicit TSpinEdit(QWidget* parent = nullptr);

    // The text as it stands, read by the rule above. Unlike value(), never lags behind
    // what the user has typed.
    int Value() const;

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
    // Plain decimal digits, as valueFromText reads them, whatever the locale's digits.
    QString textFromValue(int value) const override;
};
