// The message boxes the actions show, answered by key presses as a user would.
#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/qt_window/QtPrinting.h"
#include "core/interfaces/Platform.h"
#include "backends/qt/LauncherMessageBox.h"
#include "backends/qt/MessageStyle.h"
#include "backends/qt/QtForm1Window.h"
#include "core/menu/BuiltInMenu.h"
#include "backends/qt/QtPlatform.h"

namespace zuk::test {
namespace {

using SB = QMessageBox::StandardButton;

// Filled by ShowAndAnswer while the box is on screen, because the checks run only after the box
// has been answered. The two stayedOpen flags and stuck start false and are set only by a later
// tick that still finds a box open.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    std::vector<SB> buttons;
    SB defaultButton = SB::NoButton;
    QWidget* parent = nullptr;
    const QMessageBox* box = nullptr;  // only to compare with another, never read
    QImage picture;
    bool stayedOpenAfterEscape = false;
    bool stayedOpenAfterClose = false;
    bool stuck = false;  // the key did not answer the box
};

// Shows a box through the platform while a timer plays the user: it records
// what the box shows, presses Escape and tries to close it, and when the box
// is still open after that, presses the given key.
int ShowAndAnswer(Platform& platform, const std::string& text, int style, Qt::Key key, SeenBox& seen) {
    QTimer driver;
    driver.setInterval(10);
    // One step is taken per tick. A box that Escape closes is not there for the next tick, so the
    // later stages do not run and both stayedOpen flags stay false.
    enum { Look, AfterEscape, AfterClose, Done } stage = Look;
    int waited = 0;  // ticks since the key; a button's own animation takes some
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks that come before the box is on screen, or after it has gone, change nothing, so
        // the stage advances only with a visible box in front.
        if (box == nullptr || !box->isVisible()) return;
        switch (stage) {
            case Look:
                seen.title = box->windowTitle();
                seen.text = box->text();
                seen.icon = box->icon();
                for (QAbstractButton* b : box->buttons()) seen.buttons.push_back(box->standardButton(b));
                seen.defaultButton = box->standardButton(box->defaultButton());
                seen.parent = box->parentWidget();
                seen.box = box;
                // The picture has to be taken before the first key press, since Escape may already
                // close the box.
                seen.picture = box->grab().toImage();
                QTest::keyClick(box, Qt::Key_Escape);
                stage = AfterEscape;
                break;
            case AfterEscape:
                // Being here with a visible box is the proof that the Escape sent on the previous
                // tick did not answer it.
                seen.stayedOpenAfterEscape = true;
                box->close();
                stage = AfterClose;
                break;
            case AfterClose:
                seen.stayedOpenAfterClose = true;
                QTest::keyClick(box, key);
                stage = Done;
                break;
            case Done:
                // At 10 ms a tick this allows about one second after the key. Then the box is
                // rejected, so that ShowMessage returns and the test fails through stuck instead
                // of hanging.
                if (++waited < 100) break;
                seen.stuck = true;
                box->reject();
                break;
        }
    });
    // The timer must be running before ShowMessage is called, as that call comes back only with
    // the answer. The ticks are delivered by the event loop that runs while the box is open.
    driver.start();
    return platform.ShowMessage(text, style);
}

// One style and what the box must make of it. For example, 0x103 is button set 3 (Yes, No, Cancel)
// with 0x100 making the second button the default, so No is expected as the default, Escape
// answers 2, which is Cancel, and Return would answer No.
struct BoxCase {
    const char* what;
    int style;
    std::vector<SB> buttons;
    SB defaultButton;
    QMessageBox::Icon icon;
    int escapeAnswer;  // 0: Escape and the close button do nothing
    Qt::Key key;       // pressed when the box is still open
    int keyAnswer;
};

// clang-format off
const BoxCase kCases[] = {
    {"yes/no question", kMbYesNo, {SB::Yes, SB::No}, SB::Yes, QMessageBox::NoIcon, 0, Qt::Key_Return, kIdYes},
    {"yes/no answered No", kMbYesNo, {SB::Yes, SB::No}, SB::Yes, QMessageBox::NoIcon, 0, Qt::Key_N, kIdNo},
    {"exclamation", kMbIconExclamation, {SB::Ok}, SB::Ok, QMessageBox::Warning, kIdOk, Qt::Key_Return, kIdOk},
    {"ok/cancel question", 0x21, {SB::Ok, SB::Cancel}, SB::Ok, QMessageBox::Question, 2, Qt::Key_Return, kIdOk},
    {"yes/no/cancel, second default", 0x103, {SB::Yes, SB::No, SB::Cancel}, SB::No, QMessageBox::NoIcon, 2,
     Qt::Key_Return, kIdNo},
    {"abort/retry/ignore, critical", 0x12, {SB::Abort, SB::Retry, SB::Ignore}, SB::Abort, QMessageBox::Critical, 0,
     Qt::Key_Return, 3},
    {"ok, information", 0x40, {SB::Ok}, SB::Ok, QMessageBox::Information, kIdOk, Qt::Key_Return, kIdOk},
};
// clang-format on

class LauncherMessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.show();
        // A fatal failure here keeps the test body from running, so no box is shown over a window
        // that is not on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Declared before the platform, which holds a pointer to it: members are built in this order
    // and destroyed in reverse, so the window outlives the platform.
    QtForm1Window window{BuiltInMenu()};
    QtPlatform platform{&window};
};

TEST_F(LauncherMessageBoxTest, BoxShowsTheStyleAndAnswersLikeAWindowsBox) {
    for (const BoxCase& c : kCases) {
        SCOPED_TRACE(c.what);
        SeenBox seen;
        const int answer = ShowAndAnswer(platform, "Pergunta?", c.style, c.key, seen);

        EXPECT_EQ(seen.title, QStringLiteral("Zukora"));
        EXPECT_EQ(seen.parent, &window);
        EXPECT_EQ(seen.icon, c.icon);
        // Sorted copies are compared because the order in which the box lists its buttons need not
        // be that of the table. A missing, extra or repeated button still makes the two differ.
        std::vector<SB> sortedSeen = seen.buttons, sortedWanted = c.buttons;
        std::sort(sortedSeen.begin(), sortedSeen.end());
        std::sort(sortedWanted.begin(), sortedWanted.end());
        EXPECT_EQ(sortedSeen, sortedWanted);
        EXPECT_EQ(seen.defaultButton, c.defaultButton);
        // With an escape answer the box is gone before the key is pressed, so keyAnswer is not
        // compared. Without one, both Escape and closing must have left the box open, and the
        // answer must come from the key.
        if (c.escapeAnswer != 0) {
            EXPECT_FALSE(seen.stayedOpenAfterEscape);
            EXPECT_EQ(answer, c.escapeAnswer);
        } else {
            EXPECT_TRUE(seen.stayedOpenAfterEscape);
            EXPECT_TRUE(seen.stayedOpenAfterClose);
            EXPECT_FALSE(seen.stuck);
            EXPECT_EQ(answer, c.keyAnswer);
        }
    }
}

TEST_F(LauncherMessageBoxTest, CrLfIsOneLineBreakAndAccentsAndMarkupShowAsWritten) {
    SeenBox seen;
    ShowAndAnswer(platform,
                  "Ocorreu um erro devido à erros de permissão.\r\nFavor <b>executar</b> o passo 3.",
                  kMbIconExclamation, Qt::Key_Return, seen);
    EXPECT_EQ(
        seen.text,
        QString::fromUtf8("Ocorreu um erro devido à erros de permissão.\nFavor <b>executar</b> o passo 3."));
}

// The same box built plainly, with the application's own style all through.
QImage PlainBoxPicture(QWidget& owner, const SeenBox& seen) {
    // Built only from what was recorded in seen, never through seen.box, which may point to a box
    // that no longer exists. The same owner is used so that both boxes inherit the same
    // surroundings.
    QMessageBox plain(&owner);
    plain.setWindowTitle(seen.title);
    plain.setTextFormat(Qt::PlainText);
    plain.setText(seen.text);
    plain.setIcon(seen.icon);
    for (const SB button : seen.buttons) plain.addButton(button);
    // Comes after the buttons are added, since the default is looked up among the buttons the box
    // already has.
    plain.setDefaultButton(seen.defaultButton);
    plain.show();
    // ADD_FAILURE rather than an ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    if (!QTest::qWaitForWindowExposed(&plain)) ADD_FAILURE() << "the plain box did not show";
    return plain.grab().toImage();
}

TEST_F(LauncherMessageBoxTest, RememberedIconsDrawTheBoxAsTheApplicationStyleDoes) {
    for (const int style : {kMbYesNo, kMbIconExclamation, 0x12, 0x40}) {
        SCOPED_TRACE(style);
        for (int shown = 0; shown < 2; ++shown) {  // the icons looked up, then remembered
            SeenBox seen;
            ShowAndAnswer(platform, "Pergunta?", style, Qt::Key_Return, seen);
            // A null picture means the timer never met a visible box, so there would be nothing to
            // compare.
            ASSERT_FALSE(seen.picture.isNull());
            EXPECT_EQ(seen.picture, PlainBoxPicture(window, seen)) << "shown " << shown + 1 << " times";
        }
    }
}

// The box readied over the owner and not shown yet, if any.
QMessageBox* ReadiedBox(QWidget& owner) {
    // A readied box is recognised only by being a direct child of the owner and not visible. A box
    // that had been answered but still hung hidden under the owner would be found here too.
    for (QMessageBox* box : owner.findChildren<QMessageBox*>(Qt::FindDirectChildrenOnly))
        if (!box->isVisible()) return box;
    return nullptr;
}

void Ready(QWidget& owner, const std::string& text, int style) {
    // Each call does one step and returns whether more remain. The limit of 100 keeps a
    // preparation that never finishes from hanging the test.
    for (int step = 0; step < 100 && PrepareLauncherMessage(&owner, text, style); ++step) {
    }
}

TEST_F(LauncherMessageBoxTest, ABoxReadiedAheadIsTheNextBoxOfItsStyle) {
    const char* const question = "Você deseja iniciar o Simulador?";
    const char* const longQuestion =
        "Uma pergunta bem mais longa do que aquela para a qual a caixa foi preparada, longa o bastante para "
        "ocupar mais de uma linha na caixa?";
    // Every row readies a yes/no box first, whatever style is then shown. Only a row whose own
    // style is yes/no can therefore take the readied box; the warning must get another one.
    struct ReadyCase {
        const char* what;
        const char* readiedFor;
        const char* text;
        int style;
        Qt::Key key;
        int answer;
        bool takesTheReadiedBox;
        enum { Nothing, Font, Language } changesMeanwhile;  // between readying and showing
    };
    const ReadyCase cases[] = {
        {"the question it was readied for", question, question, kMbYesNo, Qt::Key_N, kIdNo, true, ReadyCase::Nothing},
        {"another question of its style", question, "Outra pergunta?", kMbYesNo, Qt::Key_Return, kIdYes, true,
         ReadyCase::Nothing},
        {"a longer question of its style, on more than one line", question, longQuestion, kMbYesNo, Qt::Key_N,
         kIdNo, true, ReadyCase::Nothing},
        {"a question on more than one line that it was readied for", longQuestion, longQuestion, kMbYesNo,
         Qt::Key_N, kIdNo, true, ReadyCase::Nothing},
        {"its question after the desktop's font has changed", question, question, kMbYesNo, Qt::Key_N, kIdNo, true,
         ReadyCase::Font},
        {"its question after the toolkit's language has changed", question, question, kMbYesNo, Qt::Key_N, kIdNo,
         true, ReadyCase::Language},
        {"a warning", question, "Aviso.", kMbIconExclamation, Qt::Key_Return, kIdOk, false, ReadyCase::Nothing},
    };
    // Kept so that each round can put the font back, and so that the enlarged font is always 1.5
    // times the usual one rather than growing from round to round.
    const QFont usualFont = QApplication::font();
    for (const ReadyCase& c : cases) {
        SCOPED_TRACE(c.what);
        Ready(window, c.readiedFor, kMbYesNo);
        QMessageBox* readied = ReadiedBox(window);
        ASSERT_NE(readied, nullptr);
        // Readied out of sight, and the window's own widgets stay as they were: making the
        // box's window ahead must not turn them into windows of their own.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The readied box is itself found among the children, but it counts as a window and is
        // skipped. Only the parts embedded in the launcher window must have stayed without a
        // native window.
        for (const QWidget* part : window.findChildren<QWidget*>())
            if (!part->isWindow()) {
                EXPECT_FALSE(part->testAttribute(Qt::WA_NativeWindow)) << part->objectName().toStdString();
            }
        if (c.changesMeanwhile == ReadyCase::Font) {
            QFont larger = usualFont;
            larger.setPointSizeF(usualFont.pointSizeF() * 1.5);
            QApplication::setFont(larger);
        }
        // Lives until the end of the round, so it is still there while the box is shown and while
        // the plain box is built for comparison.
        QTranslator portuguese;  // the buttons read "Sim" and "Não"
        if (c.changesMeanwhile == ReadyCase::Language) {
            ASSERT_TRUE(portuguese.load(QStringLiteral("qtbase_pt_BR"),
                                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
            QCoreApplication::installTranslator(&portuguese);
        }

        SeenBox seen;
        EXPECT_EQ(ShowAndAnswer(platform, c.text, c.style, c.key, seen), c.answer);
        EXPECT_EQ(seen.text, QString::fromUtf8(c.text));
        // Only the addresses are compared, as the shown box may already be destroyed.
        EXPECT_EQ(seen.box == readied, c.takesTheReadiedBox);
        // Sized, laid out and drawn as a box made for the text there and then.
        ASSERT_FALSE(seen.picture.isNull());
        // The plain box is made while the changed font or language is still in force, so a readied
        // box that kept its old size or button texts would differ. That is why both are restored
        // only further down.
        EXPECT_EQ(seen.picture, PlainBoxPicture(window, seen));
        // A box that was taken must be gone from under the window once answered, while one that
        // was passed over must still be waiting untouched.
        EXPECT_EQ(ReadiedBox(window), c.takesTheReadiedBox ? nullptr : readied);
        // Clears the box the warning row leaves behind, so that no round starts with one from the
        // round before. Deleting null, as in the other rows, does nothing.
        delete ReadiedBox(window);
        QApplication::setFont(usualFont);
        QCoreApplication::removeTranslator(&portuguese);
    }
}

TEST(MessageStyleTest, ButtonSetsWindowsDoesNotDefineAreRefused) {
    // The lowest hex digit chooses the button set. 0x3F carries the icon bits 0x30 beside the
    // digit F, which shows that a set is refused with an icon present as well.
    for (const int style : {6, 7, 0x0F, 0x3F}) EXPECT_THROW(DecodeMessageStyle(style), PlatformError) << style;
    EXPECT_NO_THROW(DecodeMessageStyle(kMbYesNo | kMbIconExclamation));
}

TEST(MessageStyleTest, DefaultButtonBeyondTheSetFallsBackToTheFirst) {
    // 0x200 asks for the third button, but yes/no has two, so the first, Yes, is taken. 0x100 asks
    // for the second, which exists, and gives No.
    EXPECT_EQ(DecodeMessageStyle(kMbYesNo | 0x200).defaultButton, SB::Yes);
    EXPECT_EQ(DecodeMessageStyle(kMbYesNo | 0x100).defaultButton, SB::No);
}

}  // namespace
}  // namespace zuk::test
