#include "backends/qt/FatalErrorReport.h"

#include "core/menu/BuiltInMenu.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "core/interfaces/LauncherTexts.h"
#include "core/interfaces/Platform.h"

namespace zuk {

void ReportFatalError(QWidget* parent, const std::string& what) {
    // A NUL ends the reason, as it does in the Windows message box.
    const QString text = QString::fromStdString(FatalErrorReportText(what.c_str(), "\n"));
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(ApplicationTitle()), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    QCoreApplication::exit(kFailureExitStatus);
}

}  // namespace zuk
