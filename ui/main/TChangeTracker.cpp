/*
 * Keeps one changed flag: ChangedStateChanged fires when it flips, Changed at every MarkChanged.
 */
#include "TChangeTracker.h"

void TChangeTracker::MarkChanged() {
    const bool was = changed_;
    changed_ = true;
    if (!was) emit ChangedStateChanged(true);
    emit Changed();
}

void TChangeTracker::MarkClean() {
    if (!changed_) return;
    changed_ = false;
    emit ChangedStateChanged(false);
}
