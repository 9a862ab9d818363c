// Qt's own texts (the standard buttons of a message box, the file dialog's
// labels and messages) in the user's language, as the system's own boxes
// follow the system's language on Windows. The launcher's texts are
// Portuguese whatever the language.
#pragma once

class QCoreApplication;

namespace zuk {

// Loads Qt's translation for the user's locale (LANG and friends), when the
// system has one, and installs it in app for as long as app lives.
void LoadToolkitTranslations(QCoreApplication& app);

}  // namespace zuk
