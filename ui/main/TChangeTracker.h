#pragma once

#include <QObject>

// Whether the script being edited holds changes made since it was last read, started
// afresh or saved.
class TChangeTracker : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool IsChanged() const { return changed_; }

public slots:
    // A change reached the model or the global controls.
    void MarkChanged();
    // The script and its file agree again (Read, New, a successful Save).
    void MarkClean();

signals:
    // After every change, so that a recovery copy can follow it.
    void Changed();
    // When the script turns changed or clean.
    void ChangedStateChanged(bool changed);

private:
    bool changed_ = false;
};
