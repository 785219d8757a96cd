#pragma once
// The reader's texts in the user's language. The command tables (menus, status-bar prompts, tool tips) hold
// their English texts marked with QT_TRANSLATE_NOOP("Command", ...); they are translated where they are shown.

#include <QCoreApplication>
#include <QString>

namespace folivra {

inline QString CommandText(const char* text) { return QCoreApplication::translate("Command", text); }

}  // namespace folivra
