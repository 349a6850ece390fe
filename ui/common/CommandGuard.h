#pragma once

#include <QString>
#include <exception>
#include <functional>

class IPrompts;
class QWidget;

// The message of an error as the user reads it: texts from script files are code page
// 1250, file names are the platform's path bytes.
QString ErrorMessage(const std::exception& error);

// Runs one command. An error it does not catch itself ends it and goes to the default
// error report; errors never reach Qt's event loop. `after` runs in every case (the main
// window re-applies its enabling rules there).
void RunGuarded(QWidget* owner, IPrompts& prompts, const std::function<void()>& command,
                const std::function<void()>& after = {});
