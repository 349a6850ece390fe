#include "TSpinEdit.h"

#include <QLocale>
#include <algorithm>

#include "Codecs.h"
#include "Errors.h"
#include "Texts.h"

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent) {}

int TSpinEdit::Value() const {
    return valueFromText(text());
}

QValidator::State TSpinEdit::validate(QString& text, int&) const {
    const QString point = QLocale().decimalPoint();
    for (const QChar c : text)
        if ((c < u'0' || c > u'9') && c != u'+' && c != u'-' && !point.contains(c))
            return QValidator::Invalid;
    // Every text made of these counts, so the spin box never refuses or rewrites a
    // keystroke; valueFromText decides what the text means.
    return QValidator::Acceptable;
}

int TSpinEdit::valueFromText(const QString& text) const {
    try {
        return std::clamp(StrToInt(FromQ(text)), minimum(), maximum());
    } catch (const EConvertError&) {
        return minimum();
    }
}

QString TSpinEdit::textFromValue(int value) const {
    return QString::number(value);
}
