#pragma once
// Qt's own words (the entry boxes' context menus, the message boxes'
// buttons) in Russian, as everything else the programs say.
class QCoreApplication;

namespace talven::look {

// Loads Qt's Russian translation from where Qt keeps its translations
// (Debian's qt6-translations-l10n); false, and English, when it is not there.
bool install_qt_translation(QCoreApplication* app);

}  // namespace talven::look
