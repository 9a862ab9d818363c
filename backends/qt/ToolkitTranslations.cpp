#include "backends/qt/ToolkitTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

namespace zuk {

void LoadToolkitTranslations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    // Looks for qtbase_pt_BR, then qtbase_pt, and so on down the locale's
    // names; a locale with none (C, English) keeps Qt's built-in texts.
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace zuk
