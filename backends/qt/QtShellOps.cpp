#include "backends/qt/QtShellOps.h"

#include "core/menu/BuiltInMenu.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QStandardPaths>
#include <QString>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <utility>

#include "core/interfaces/BenchSwitch.h"
#include "core/interfaces/CommandLineRule.h"
#include "core/interfaces/LauncherTexts.h"
#include "core/interfaces/Platform.h"
#include "backends/qt/TypedFolder.h"

namespace zuk {

namespace {

struct ShellItem {
    std::string path;  // UTF-8, absolute; empty for an item without one
};

ShellItem* ItemFrom(ItemList item) { return reinterpret_cast<ShellItem*>(item); }
ItemList ListFrom(ShellItem* item) { return reinterpret_cast<ItemList>(item); }

// The chosen folder travels inside a Windows-style command line between
// quote characters, and its backslashes are read as separators there: a
// name holding either would reach the unzip tool as another folder.
bool FitsACommandLine(const QString& path) { return !path.contains(QChar('"')) && !path.contains(QChar('\\')); }

// Where the system's folder dialog opens with no folder given: the user's
// desktop folder (XDG's, which the toolkit reads), else the home folder.
// Never the launcher's working folder, which is often the read-only medium.
QString DesktopFolder() {
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir()) return desktop;
    return QDir::homePath();
}

QString QTextUpToNul(const std::string& text) {
    const std::string_view shown = TextUpToNul(text);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

// Closes whatever popup is open: the name field's completion list, say,
// which Enter leaves open when it accepts the folder. A popup is a window of
// its own and would otherwise stay on screen over what follows. Hidden, not
// closed: a close comes back to the window as the desktop's request would,
// and the wait for a started program swallows those.
void ClosePopups() {
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->hide();
        if (QApplication::activePopupWidget() == popup) break;  // one that stays
    }
}

// Hands back the folder that the name field names at the moment the user
// accepts, and refuses, with the dialog left open, a name that names no
// folder or one that the command line cannot carry.
//
// Qt's own acceptance in folder mode takes the folder from the view's
// selection first and reads the field only when nothing is selected. That
// selection follows the text one change at a time: each text that names a
// folder the folder model can point at gets it selected, and the folders
// selected before are let go only while the field has the keyboard focus. A
// parent folder, or the folder shown when the typing went through its path,
// can so stay selected and win over what the field says, depending on what
// the completion list and the model hold as the text changes.
class CheckedFileDialog : public QFileDialog {
public:
    explicit CheckedFileDialog(QWidget* parent) : QFileDialog(parent, Qt::Widget) {}

    // The folder accepted, taken as it was accepted: by the time the
    // dialog's exec() returns, an open completion list may have acted on the
    // same Enter and changed the field.
    const QString& Chosen() const { return chosen_; }

    void accept() override {
        // An Enter passed on after the choice, or after the dialog has
        // closed, accepts nothing more.
        if (!chosen_.isEmpty() || !isVisible()) return;
        const auto* nameField = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = nameField != nullptr ? nameField->text() : QString();
        // A quote in the field is the dialog's own mark for a list of names,
        // so the field is looked at besides the folder it names.
        if (!FitsACommandLine(typed)) return Refuse(QString::fromUtf8(kFolderNameUnusable));
        const TypedFolder named = FolderNamedBy(typed, directory().absolutePath());
        switch (named.kind) {
            case TypedFolder::Kind::Folder:
                break;
            case TypedFolder::Kind::Missing:
                return Refuse(QString::fromUtf8(kFolderNotFound) + QLatin1Char('\n') + named.path);
            case TypedFolder::Kind::NotAFolder:
                return Refuse(QString::fromUtf8(kNotAFolder) + QLatin1Char('\n') + named.path);
            case TypedFolder::Kind::TooLong:
                return Refuse(QString::fromUtf8(kFolderPathTooLong));
            case TypedFolder::Kind::Unreadable:
                return Refuse(QString::fromStdString(
                    CannotLookUpText(named.path.toStdString(), named.reason)));
        }
        if (!FitsACommandLine(named.path)) return Refuse(QString::fromUtf8(kFolderNameUnusable));
        chosen_ = named.path;
        // Past QFileDialog's own acceptance, whose choice is the one above.
        QDialog::accept();
    }

private:
    void Refuse(const QString& why) {
        ClosePopups();
        QMessageBox::warning(this, QString::fromStdString(ApplicationTitle()), why);
    }

    QString chosen_;  // set once, when a folder is accepted
};

// The prompt above the folder view and the status area below it, which the
// plain file dialog has no place for.
class FolderDialog : public QDialog {
public:
    FolderDialog(QWidget* owner, const BrowseInfo& info) : QDialog(owner) {
        const QString prompt = QString::fromStdString(info.lpszTitle);
        setWindowTitle(prompt);
        auto* layout = new QVBoxLayout(this);

        auto* promptLabel = new QLabel(prompt, this);
        promptLabel->setObjectName("prompt");
        promptLabel->setTextFormat(Qt::PlainText);
        promptLabel->setWordWrap(true);
        layout->addWidget(promptLabel);

        // Qt's own dialog, not the desktop's: it behaves the same everywhere
        // and can be embedded here.
        files = new CheckedFileDialog(this);
        // A dialog stays a window of its own even with a parent; embedded,
        // it has to be told to be a plain child widget.
        files->setWindowFlags(Qt::Widget);
        files->setOption(QFileDialog::DontUseNativeDialog);
        files->setFileMode(QFileDialog::Directory);
        files->setOption(QFileDialog::ShowDirsOnly);
        files->setDirectory(DesktopFolder());
        layout->addWidget(files);

        status = new QLabel(this);
        status->setObjectName("status");
        status->setTextFormat(Qt::PlainText);  // a folder name may look like markup
        // Like the system's folder dialog: a status area only when asked
        // for, and none in the new style.
        status->setHidden((info.ulFlags & kBifStatusText) == 0 || (info.ulFlags & kBifNewDialogStyle) != 0);
        layout->addWidget(status);

        connect(files, &QDialog::finished, this, &QDialog::done);
    }

    // Whatever popup is open belongs to the dialog, and goes with it.
    void done(int result) override {
        ClosePopups();
        QDialog::done(result);
    }

    CheckedFileDialog* files;
    QLabel* status;
};

// The closed dialog reports nothing more: what its signals were tied to
// belongs to the call that showed it.
struct LaterDeleter {
    void operator()(FolderDialog* dialog) const {
        dialog->files->disconnect(dialog);
        if (BenchSwitch("ZUK_BENCH_NO_LATE_TEARDOWN"))
            delete dialog;
        else
            dialog->deleteLater();
    }
};

// The callback is a plain function pointer that the dialog's event loop
// calls; nothing it throws may unwind through Qt.
void CallBack(ShellOps& shell, const BrowseInfo& info, DialogHandle dialog, std::uint32_t message,
              std::intptr_t param) {
    try {
        info.lpfn(shell, dialog, message, param, info.lParam);
    } catch (...) {
    }
}

}  // namespace

QtShellOps::~QtShellOps() {
    for (const ItemList item : owned_) delete ItemFrom(item);
}

ItemList QtShellOps::BrowseForFolder(const BrowseInfo& info) {
    // Taking the dialog apart takes milliseconds (its folder model, its
    // watcher, its history), which would all come between the user's choice
    // and what the launcher does with it: the closed dialog is destroyed
    // once the launcher is back in its main loop, when the action is over.
    const std::unique_ptr<FolderDialog, LaterDeleter> owned(new FolderDialog(owner_, info));
    FolderDialog& dialog = *owned;
    const auto handle = reinterpret_cast<DialogHandle>(&dialog);
    struct OpenDialog {
        DialogHandle& slot;
        DialogHandle outer;
        ~OpenDialog() { slot = outer; }
    } restore{openDialog_, std::exchange(openDialog_, handle)};

    if (info.lpfn != nullptr) {
        CallBack(*this, info, handle, kBffmInitialized, 0);
        // One report per change: entering a folder and selecting it in the
        // view may both signal the same path.
        auto last = std::make_shared<QString>();
        const auto report = [this, &info, handle, last](const QString& path) {
            if (path.isEmpty() || path == *last) return;
            *last = path;
            ReportSelection(info, handle, QDir::cleanPath(path).toStdString());
        };
        QObject::connect(dialog.files, &QFileDialog::currentChanged, &dialog, report);
        QObject::connect(dialog.files, &QFileDialog::directoryEntered, &dialog, report);
        report(dialog.files->selectedFiles().value(0));
    }

    const IdleSteps idle(idleWork_);
    if (dialog.exec() != QDialog::Accepted) return 0;
    const QString& chosen = dialog.files->Chosen();
    auto* item = new ShellItem{chosen.isEmpty() ? std::string() : chosen.toStdString()};
    owned_.insert(ListFrom(item));
    return ListFrom(item);
}

void QtShellOps::ReportSelection(const BrowseInfo& info, DialogHandle dialog, const std::string& path) {
    ShellItem selected{path};
    const ItemList outer = std::exchange(lent_, ListFrom(&selected));
    CallBack(*this, info, dialog, kBffmSelChanged, static_cast<std::intptr_t>(lent_));
    lent_ = outer;
}

int QtShellOps::GetPathFromIDList(ItemList item, std::string& buffer) {
    if (item == 0 || (item != lent_ && owned_.count(item) == 0)) return 0;
    const std::string& path = ItemFrom(item)->path;
    if (path.empty()) return 0;
    if (buffer.size() < path.size() + 1) buffer.resize(path.size() + 1);
    buffer.replace(0, path.size() + 1, path.c_str(), path.size() + 1);
    return 1;
}

void QtShellOps::FreeItemList(ItemList item) {
    // The lent item belongs to the dialog: only chosen items are released.
    if (owned_.erase(item) != 0) delete ItemFrom(item);
}

void QtShellOps::SendDialogMessage(DialogHandle dialog, std::uint32_t message, std::uintptr_t wParam,
                                   const std::string& text) {
    if (dialog == 0 || dialog != openDialog_) return;
    auto* target = reinterpret_cast<FolderDialog*>(dialog);
    switch (message) {
        case kBffmSetSelection:
            // wParam 0 would mean an item list instead of a path; only paths are sent here.
            if (wParam != 0) target->files->selectFile(QDir::cleanPath(QTextUpToNul(text)));
            break;
        case kBffmSetStatusText:
            target->status->setText(QTextUpToNul(text));
            break;
        default:
            break;
    }
}

}  // namespace zuk
