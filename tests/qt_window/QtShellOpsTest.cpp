// The Qt folder dialog, driven by timers that play the user: choosing,
// cancelling, a refused folder, and the callback protocol through the
// launcher's own folder picker.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/qt_window/QtPrinting.h"
#include "backends/qt/QtProcessOps.h"
#include "backends/qt/QtShellOps.h"
#include "tests/qt_window/Sleeper.h"
#include "core/wrappers/FolderPicker.h"

namespace zuk::test {
namespace {

using namespace std::string_literals;

const std::string kPrompt = "Please select a folder:";

// Runs act once ready() holds, polling on the event loop of whatever modal
// dialog is running by then. Gives up after a few seconds and closes every
// dialog, so a test that goes wrong fails instead of hanging. What is still
// pending when the user object goes away is dropped with it.
void When(QObject* user, std::function<bool()> ready, std::function<void()> act, int triesLeft = 500) {
    QTimer::singleShot(10, user, [user, ready, act, triesLeft] {
        if (ready()) return act();
        if (triesLeft > 0) return When(user, ready, act, triesLeft - 1);
        ADD_FAILURE() << "the expected dialog did not show up";
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d != nullptr && d->isVisible()) d->reject();
    });
}

// The folder dialog once it is on screen, or null.
QDialog* OpenFolderDialog() {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (modal == nullptr || !modal->isVisible() || modal->findChild<QFileDialog*>() == nullptr) return nullptr;
    return modal;
}
QFileDialog* Files(QDialog* dialog) { return dialog->findChild<QFileDialog*>(); }
// What the Choose button does.
void PressChoose(QFileDialog* files) { static_cast<QDialog*>(files)->accept(); }
// Clicks a folder of the current directory in the list, as a user selects
// it; false while the list has not loaded it yet.
bool ClickFolder(QFileDialog* files, const QString& name) {
    auto* list = files->findChild<QListView*>("listView");
    if (list == nullptr || list->model() == nullptr) return false;
    const QAbstractItemModel& model = *list->model();
    for (int row = 0; row < model.rowCount(list->rootIndex()); ++row) {
        const QModelIndex index = model.index(row, 0, list->rootIndex());
        if (index.data().toString() != name) continue;
        // A real click takes the focus from the name field before it selects,
        // and the dialog fills the field only from a selection made away from
        // it; a click sent straight to the widget skips that step.
        if (auto* field = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) field->clearFocus();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        return true;
    }
    return false;
}

QString LabelText(QDialog* dialog, const char* name) { return dialog->findChild<QLabel*>(name)->text(); }

// The user picks a folder and presses Choose.
void WhenOpenChoose(QObject* user, const QString& folder) {
    When(
        user, [] { return OpenFolderDialog() != nullptr; },
        [folder] {
            QFileDialog* files = Files(OpenFolderDialog());
            files->selectFile(folder);
            PressChoose(files);
        });
}

BrowseInfo PlainInfo() {
    BrowseInfo info;
    info.lpszTitle = kPrompt;
    info.ulFlags = kBifReturnOnlyFsDirs | kBifStatusText;
    return info;
}

struct QtShellOpsTest : ::testing::Test {
    QTemporaryDir temp;
    QtShellOps shell{nullptr};
    QObject user;  // plays the user through timers

    QString MakeFolder(const QString& name) {
        EXPECT_TRUE(QDir(temp.path()).mkpath(name));
        return QDir::cleanPath(temp.path() + "/" + name);
    }
};

TEST_F(QtShellOpsTest, ChosenFolderIsAnItemWhosePathFillsTheBufferUntilFreed) {
    const QString folder = MakeFolder(QString::fromUtf8("Escolhida ação"));
    QString title, prompt;
    When(
        &user, [] { return OpenFolderDialog() != nullptr; },
        [&] {
            title = OpenFolderDialog()->windowTitle();
            prompt = LabelText(OpenFolderDialog(), "prompt");
        });
    WhenOpenChoose(&user, folder);

    const ItemList item = shell.BrowseForFolder(PlainInfo());

    EXPECT_EQ(title, QString::fromStdString(kPrompt));
    EXPECT_EQ(prompt, QString::fromStdString(kPrompt));
    ASSERT_NE(item, 0u);
    const std::string path = folder.toStdString();
    std::string wide(512, ' ');
    EXPECT_EQ(shell.GetPathFromIDList(item, wide), 1);
    EXPECT_EQ(wide, path + '\0' + std::string(512 - path.size() - 1, ' '));
    std::string narrow(3, ' ');  // grows rather than cutting the path short
    EXPECT_EQ(shell.GetPathFromIDList(item, narrow), 1);
    EXPECT_EQ(narrow, path + '\0');

    shell.FreeItemList(item);
    std::string after(512, ' ');
    EXPECT_EQ(shell.GetPathFromIDList(item, after), 0);
    EXPECT_EQ(shell.GetPathFromIDList(0, after), 0);
    EXPECT_EQ(after, std::string(512, ' '));
}

// The dialog goes, with any popup of its own, as the folder is chosen: by
// the time the choice is handed back, nothing of it is on the screen over
// the question that may follow, and the wait for the program that the
// choice starts, which swallows the desktop's requests to close a window,
// brings nothing of it back.
TEST_F(QtShellOpsTest, ChosenDialogGoesWithItsPopupBeforeTheChoiceIsHandedBack) {
    const QString folder = MakeFolder("Destino");
    QPointer<QDialog> dialog;
    QPointer<QWidget> popup;
    When(
        &user, [] { return OpenFolderDialog() != nullptr; },
        [&] {
            dialog = OpenFolderDialog();
            // Stands for the name field's completion list, left open when the
            // choice is made.
            popup = new QWidget(dialog, Qt::Popup);
            popup->resize(40, 40);
            popup->show();
            Files(dialog)->selectFile(folder);
            PressChoose(Files(dialog));
        });

    const std::string chosen = BrowseForFolder(shell, 0, "", kPrompt, 0, 0);

    ASSERT_EQ(chosen, folder.toStdString());
    const auto nothingLeft = [&] {
        EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
        EXPECT_TRUE(popup.isNull() || !popup->isVisible());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    };
    {
        SCOPED_TRACE("as the choice is handed back");
        nothingLeft();
    }

    const Sleeper sleeper;
    QtProcessOps processes;
    const ProcessHandle process = processes.Open(sleeper.pid);
    ASSERT_NE(process, 0u);
    EXPECT_TRUE(processes.Wait(process));
    processes.Close(process);
    SCOPED_TRACE("after the wait for the started program");
    nothingLeft();
}

TEST_F(QtShellOpsTest, CancelGivesNoItem) {
    When(
        &user, [] { return OpenFolderDialog() != nullptr; }, [] { Files(OpenFolderDialog())->reject(); });

    EXPECT_EQ(shell.BrowseForFolder(PlainInfo()), 0u);
}

TEST_F(QtShellOpsTest, FolderTheCommandLineCannotCarryIsRefusedAndTheDialogOfferedAgain) {
    const QString good = MakeFolder("Boa");
    for (const char* name : {"com\"aspas", "com\\barra"}) {
        SCOPED_TRACE(name);
        const QString bad = MakeFolder(QString::fromUtf8(name));
        QString warningTitle, warningText;
        bool stillOpen = false;
        When(
            &user, [] { return OpenFolderDialog() != nullptr; },
            [&] {
                When(
                    &user, [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                    [&] {
                        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                        warningTitle = box->windowTitle();
                        warningText = box->text();
                        box->accept();
                    });
                QDialog* dialog = OpenFolderDialog();
                // Typed into the name field, as a user does: selecting through
                // the list depends on when the folder view has loaded.
                auto* nameField = Files(dialog)->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(nameField, nullptr);
                nameField->setText(bad);
                PressChoose(Files(dialog));  // returns once the warning is gone
                stillOpen = dialog->isVisible();
                WhenOpenChoose(&user, good);
            });

        const std::string chosen = BrowseForFolder(shell, 0, "", kPrompt, 0, 0);

        EXPECT_EQ(warningTitle, "Zukora");
        EXPECT_TRUE(warningText.contains(QString::fromUtf8("não pode ser usada"))) << warningText.toStdString();
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(chosen, good.toStdString());
    }
}

TEST_F(QtShellOpsTest, StartFolderIsSelectedAndEachSelectionShownInTheStatusArea) {
    const QString start =
        MakeFolder(QString::fromUtf8("Início"));
    const QString other = MakeFolder("Outra/Funda");
    QString selectedAtStart, statusAtStart, statusAfterClick;
    bool statusShown = false;
    When(
        &user, [] { return OpenFolderDialog() != nullptr; },
        [&] {
            QDialog* dialog = OpenFolderDialog();
            selectedAtStart = Files(dialog)->selectedFiles().value(0);
            statusAtStart = LabelText(dialog, "status");
            statusShown = dialog->findChild<QLabel*>("status")->isVisible();
            Files(dialog)->setDirectory(QDir::cleanPath(other + "/.."));
            When(
                &user, [] { return ClickFolder(Files(OpenFolderDialog()), "Funda"); },
                [&] {
                    statusAfterClick = LabelText(OpenFolderDialog(), "status");
                    PressChoose(Files(OpenFolderDialog()));
                });
        });

    const std::string chosen = BrowseForFolder(shell, 0, start.toStdString(), kPrompt, 0, 0);

    EXPECT_EQ(StartFolder, start.toStdString() + '\0');
    EXPECT_EQ(selectedAtStart, start);
    EXPECT_TRUE(statusShown);
    EXPECT_EQ(statusAtStart, start);
    EXPECT_EQ(statusAfterClick, other);
    EXPECT_EQ(chosen, other.toStdString());
}

TEST_F(QtShellOpsTest, StatusAreaOnlyWithStatusTextAndNotInTheNewStyle) {
    struct Case {
        std::uint32_t flags;
        bool shown;
    };
    for (const Case c : {Case{0x5, true}, Case{0x1, false}, Case{0x45, false}}) {
        SCOPED_TRACE(c.flags);
        bool shown = !c.shown;
        When(
            &user, [] { return OpenFolderDialog() != nullptr; },
            [&] {
                shown = OpenFolderDialog()->findChild<QLabel*>("status")->isVisible();
                Files(OpenFolderDialog())->reject();
            });
        BrowseInfo info = PlainInfo();
        info.ulFlags = c.flags;

        shell.BrowseForFolder(info);

        EXPECT_EQ(shown, c.shown);
    }
}

}  // namespace
}  // namespace zuk::test
