#pragma once

#include <string>

class QWidget;

// The save dialogs' question before an existing file is replaced: true when the chosen path (with
// the default extension added to a name without one) names no file, or the user agrees to
// replace it; false keeps the dialog open.
bool ConfirmOverwrite(const std::string& chosen, const std::string& defaultExt, QWidget* owner);

// The game file could not be read, or it is not one.
void WarnUnreadableGame(QWidget* owner);
// The file could not be written.
void WarnUnwritable(QWidget* owner);
