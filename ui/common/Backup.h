#pragma once

#include <QString>

class IPrompts;
class QWidget;

// Before a save replaces a file: its version now is kept as FILE.bak beside it. When that
// cannot be done the user is asked "Nie można zachować poprzedniej wersji pliku ... Zapisać
// mimo to ?"; false when the save is not to go on.
bool KeepPreviousVersion(IPrompts& prompts, QWidget* owner, const QString& fileName);
