#include "backends/qt/FatalErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "core/interfaces/LauncherTexts.h"
#include "core/interfaces/Platform.h"

namespace zuk {

void ReportFatalError(QWidget* parent, const std::string& what) {
    const QString text = QString::fromUtf8(kFatalErrorReport) + QStringLiteral("\n\n") + QString::fromUtf8(what.c_str());
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
    QCoreApplication::exit(kFailureExitStatus);
}

}  // namespace zuk
