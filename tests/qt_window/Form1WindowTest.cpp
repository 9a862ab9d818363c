// The launcher window as a user meets it: built from the Zukora menu, keys
// and clicks reaching the core Form1, and what the client area shows.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/qt_window/QtPrinting.h"
#include "core/window/Form1.h"
#include "fakes/FakePlatform.h"
#include "fakes/FakeProcessOps.h"
#include "fakes/FakeShellOps.h"
#include "backends/qt/QtForm1Window.h"
#include "fakes/MenuControls.h"

namespace zuk::test {
namespace {

// Each test gets a real QtForm1Window driven by a Form1 whose platform, shell and process calls go
// to fakes. Input enters through Qt as a user's would, and tests read the result from the widgets,
// from the fakes' records and from the reported errors.
class Form1WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Form1 takes the window in its constructor, so the window can learn of its form only once
        // both exist. This has to come before the window is shown and receives input.
        window.Attach(form);
        // Errors land in the two vectors instead of in front of a user. Both are pushed together,
        // so the same index in each belongs to the same error.
        window.SetErrorReporter([this](QWidget* parent, const std::string& what) {
            reportParents.push_back(parent);
            reports.push_back(what);
        });
        window.ShowAtStart();
        // Qt has no focus widget while none of its windows is active, so Focused() and Press()
        // depend on this wait. A failed ASSERT in SetUp also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget* Focused() const { return QApplication::focusWidget(); }
    // The placeholder turns a missing focus into a readable mismatch instead of a null
    // dereference.
    QString FocusedName() const { return Focused() ? Focused()->objectName() : QStringLiteral("<none>"); }
    // Gives null for a control that is not a button, which is how the layout test tells the
    // picture from the rest.
    QAbstractButton* Button(ControlId id) const { return qobject_cast<QAbstractButton*>(window.Control(id)); }

    // Keys go in where the window system would put them, so that they reach
    // the focused control and the shortcut machinery as a real key would.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.windowHandle(), key, modifiers);
        // Handles what the key left in the event queue, so a test can check focus and launches
        // right after Press() returns.
        QApplication::processEvents();
    }

    bool AllEnabled() const {
        for (const auto& control : BuiltInMenu().controls)
            if (!window.Control(control.id)->isEnabled()) return false;
        return true;
    }

    // Members are built in the order they stand. The log comes first because the three fakes take
    // it, and as they share it, one empty log speaks for all of them.
    CallLog log;
    FakePlatform platform{log};
    FakeShellOps shell{log};
    FakeProcessOps processes{log};
    // Stands before the form, which is given the window when it is built. Destruction runs the
    // other way, so the form goes while its window still exists.
    QtForm1Window window{BuiltInMenu()};
    Form1 form{BuiltInMenu(), window, platform, shell, processes};
    std::vector<std::string> reports;
    std::vector<QWidget*> reportParents;
};

// One row for each control of the built-in window. The left and top are relative to the client
// area and may be negative.
struct Expected {
    ControlId id;
    const char* name;
    // Null marks the picture, which has no caption and must not be a button.
    const char* caption;           // UTF-8
    int left, top, width, height;  // pixels
};

// The window as drawn on paper, in pixels at 96 dpi.
const Expected kExpected[] = {
    {Id("cmdreadme"), "cmdreadme", "Readme", 80, 192, 201, 33},
    {Id("cmdocodigo"), "cmdocodigo", "Documentação do Código", 80, 232, 201, 33},
    {Id("cmdmonografia"), "cmdmonografia", "Monografia", 80, 272, 201, 33},
    {Id("cmdinstjava"), "cmdinstjava", "Instalação da JVM", 80, 312, 201, 33},
    {Id("cmdinsprolog"), "cmdinsprolog", "Instalação do Prolog", 80, 352, 201, 33},
    {Id("cmdmanualuser"), "cmdmanualuser", "Manual do Usuário", 80, 392, 201, 33},
    {Id("cmdsimvec"), "cmdsimvec", "Descompactar Simulador", 80, 432, 201, 33},
    {Id("Picture1"), "Picture1", nullptr, -8, 0, 365, 484},
};

TEST_F(Form1WindowTest, ControlsStandWhereTheLayoutPutsThemWithTheirCaptions) {
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zukora"));
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        QWidget* control = window.Control(e.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->objectName(), QString::fromLatin1(e.name));
        // The picture at -8 with width 365 covers columns -8 to 356 of a client area that shows 0
        // to 355. Its left and right border lines are therefore out of sight, while the top one
        // shows in row 0.
        EXPECT_EQ(control->geometry(), QRect(e.left, e.top, e.width, e.height));
        EXPECT_TRUE(control->isVisible());
        EXPECT_TRUE(control->isEnabled());
        if (e.caption) {
            ASSERT_NE(Button(e.id), nullptr);
            EXPECT_EQ(Button(e.id)->text(), QString::fromUtf8(e.caption));
            EXPECT_TRUE(Button(e.id)->shortcut().isEmpty());
        } else {
            EXPECT_EQ(Button(e.id), nullptr);
        }
    }
}

// Another medium's menu: its own title, size and buttons, an access key, and
// an '&' in a text, which stands for itself.
const char kKeyedMenu[] =
    "launcher-menu\t1\n"
    "title\tTools & More\n"
    "caption\tTools\n"
    "client\t4800\t3600\n"
    "button\tguide\t900\t1200\t3000\t495\tR&D Guide\tg\n"
    "document\t1\tnone\tLnotepad.exe\tL \tQ\tF\tL\\\\Guide.txt\tQ\n"
    "button\tplain\t900\t1800\t3000\t495\tA & B\t\n"
    "document\t1\tnone\tF\tL\\\\Tools\\\\plain.exe\n"
    "picture\tPicture1\t0\t0\t4800\t3600\n"
    "stacking\tplain\tguide\tPicture1\n"
    "end\n";

// Builds its own window and form because the fixture is tied to the built-in menu. The form and
// the window must be given the same menu, since the ids looked up below come from it.
TEST(Form1WindowOtherMenu, AnotherMenuGivesItsWindowAndItsAccessKeyClicksItsButton) {
    const Menu menu = ReadMenu(kKeyedMenu);
    CallLog log;
    FakePlatform platform{log};
    FakeShellOps shell{log};
    FakeProcessOps processes{log};
    QtForm1Window window{menu};
    Form1 form{menu, window, platform, shell, processes};
    window.Attach(form);
    window.ShowAtStart();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tools & More"));
    // The menu's measures are 15 to a pixel: 4800 / 15 = 320 and 3600 / 15 = 240.
    EXPECT_EQ(window.size(), QSize(320, 240));
    auto* guide = qobject_cast<QAbstractButton*>(window.Control(menu.Named("guide")));
    auto* plain = qobject_cast<QAbstractButton*>(window.Control(menu.Named("plain")));
    ASSERT_TRUE(guide && plain);
    // The key marked at its first place, whatever its case; every other '&' doubled.
    EXPECT_EQ(guide->text(), QStringLiteral("R&&D &Guide"));
    // Qt takes a single '&' in a button's text as the mark of an access key, so a literal one has
    // to be doubled. The window title above has no such rule and keeps its '&' single.
    EXPECT_EQ(plain->text(), QStringLiteral("A && B"));
    EXPECT_EQ(guide->shortcut(), QKeySequence(Qt::ALT | Qt::Key_G));
    EXPECT_TRUE(plain->shortcut().isEmpty());

    // A button pressed by its access key clicks once its press has been shown.
    QTest::keyClick(window.windowHandle(), Qt::Key_G, Qt::AltModifier);
    // The click follows the key press with a delay, so the launch is waited for, up to five
    // seconds, rather than expected at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !platform.launches.empty(); }, 5000));
    ASSERT_EQ(platform.launches.size(), 1u);
    EXPECT_EQ(platform.launches[0].commandLine, "notepad.exe \"" + platform.applicationFolder + "\\Guide.txt\"");
    // Alt with a letter that no button has as its key does nothing.
    QTest::keyClick(window.windowHandle(), Qt::Key_A, Qt::AltModifier);
    // Since a click by access key comes late, checking at once would prove nothing. The pause
    // gives an unwanted click time to show up as a second launch.
    QTest::qWait(300);
    EXPECT_EQ(platform.launches.size(), 1u);
}

TEST_F(Form1WindowTest, WindowHasAFixedSizeNoMinMaxButtonsAnIconAndStartsCentred) {
    EXPECT_EQ(window.size(), QSize(356, 482));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), QSize(356, 482));
    EXPECT_EQ(window.maximumSize(), QSize(356, 482));

    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Window));
    // With this hint Qt drops its default title bar decorations, so the title and the close button
    // have to be asked for by their own flags.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window.windowState(), Qt::WindowNoState);

    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_TRUE(window.windowIcon().availableSizes().contains(QSize(72, 72)));

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint offset = window.geometry().center() - screen.center();
    // The allowance is for the sum of both distances: an offset of 1,1 passes and 2,1 does not. It
    // leaves room for the rounding of centres to whole pixels.
    EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

// There are eight stops, the picture among them, and both walks end where they began. The second
// walk relies on the first having returned the focus to cmdreadme.
TEST_F(Form1WindowTest, TabWalksTheFocusOrderRoundAndShiftTabWalksItBack) {
    ASSERT_EQ(FocusedName(), QStringLiteral("cmdreadme"));
    const std::vector<QString> forward = {"cmdocodigo",    "cmdmonografia", "cmdinstjava", "cmdinsprolog",
                                          "cmdmanualuser", "cmdsimvec",     "Picture1",    "cmdreadme"};
    for (std::size_t i = 0; i < forward.size(); ++i) {
        Press(Qt::Key_Tab);
        EXPECT_EQ(FocusedName(), forward[i]) << "after Tab " << i + 1;
    }
    const std::vector<QString> backward = {"Picture1",    "cmdsimvec",     "cmdmanualuser", "cmdinsprolog",
                                           "cmdinstjava", "cmdmonografia", "cmdocodigo",    "cmdreadme"};
    for (std::size_t i = 0; i < backward.size(); ++i) {
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still
        // set.
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(FocusedName(), backward[i]) << "after Shift+Tab " << i + 1;
    }
    // Moving the focus must not reach the core: no fake has logged a call.
    EXPECT_TRUE(log.empty());
}

// The disabled button lies between the two names checked, so it has to be skipped in both
// directions.
TEST_F(Form1WindowTest, TabPassesOverADisabledButton) {
    window.SetButtonEnabled(Id("cmdocodigo"), false);
    Press(Qt::Key_Tab);
    EXPECT_EQ(FocusedName(), QStringLiteral("cmdmonografia"));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusedName(), QStringLiteral("cmdreadme"));
}

// What each button starts with the fake's application folder C:\Medium.
struct ClickCase {
    ControlId id;
    std::string commandLine;
    int windowStyle;
};

// The buttons that launch a program directly. cmdsimvec is left out because it opens a folder
// dialog first. The readme must stay the first entry, as another test takes element 0 for it.
const std::vector<ClickCase>& DocumentClicks() {
    static const std::vector<ClickCase> cases = {
        {Id("cmdreadme"), R"(notepad.exe "C:\Medium\Readme.txt")", 1},
        {Id("cmdocodigo"), R"(\Internet Explorer\iexplore.exe "C:\Medium\Simulador\doc\index.html")", 3},
        {Id("cmdmonografia"), R"(C:\Medium\Utils\FoxitReader.exe "C:\Medium\Documentos\ZUK.pdf")", 3},
        {Id("cmdinstjava"), R"(C:\Medium\Utils\jre-6u3-windows-i586-p.exe)", 1},
        {Id("cmdinsprolog"), R"(C:\Medium\Utils\Prolog 5.6.57.exe)", 1},
        {Id("cmdmanualuser"),
         "C:\\Medium\\Utils\\FoxitReader.exe \"C:\\Medium\\Documentos\\Manual do Usuário.pdf\"", 3},
    };
    return cases;
}

TEST_F(Form1WindowTest, EnterReturnAndSpaceClickTheFocusedButtonOnce) {
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        for (const ClickCase& c : DocumentClicks()) {
            SCOPED_TRACE(std::string(BuiltInMenu().Layout(c.id).name) + " key " + std::to_string(key));
            // Emptied before every press, so that a size of 1 below means this key clicked this
            // button exactly once, not twice and not by an earlier round.
            platform.launches.clear();
            window.Control(c.id)->setFocus(Qt::TabFocusReason);
            Press(key);
            ASSERT_EQ(platform.launches.size(), 1u);
            EXPECT_EQ(platform.launches[0], (Launch{c.commandLine, c.windowStyle}));
            // An action that ends without an error leaves its button usable again; the last test
            // covers the case where it fails.
            EXPECT_TRUE(AllEnabled());
        }
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(Form1WindowTest, EnterAtStartRunsTheReadmeAction) {
    // No focus is set here on purpose of the check: the key must find the readme button focused by
    // the window's own start.
    Press(Qt::Key_Return);
    ASSERT_EQ(platform.launches.size(), 1u);
    EXPECT_EQ(platform.launches[0].commandLine, DocumentClicks()[0].commandLine);
}

TEST_F(Form1WindowTest, UnpackButtonOpensTheFolderDialogOwnedByTheWindow) {
    window.Control(Id("cmdsimvec"))->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Space);
    ASSERT_EQ(shell.dialogs.size(), 1u);
    // The dialog must carry this window's native handle as its owner, not a null one.
    EXPECT_EQ(shell.dialogs[0].hwndOwner, window.WindowHandle());
    EXPECT_EQ(shell.dialogs[0].lpszTitle, "Please select a folder:");
    EXPECT_TRUE(platform.launches.empty()) << "a cancelled dialog starts nothing";
    // Cancelling counts as a normal end of the action, so the button is enabled again.
    EXPECT_TRUE(window.Control(Id("cmdsimvec"))->isEnabled());
}

TEST_F(Form1WindowTest, MouseClicksReachTheButtonsButNotThePicture) {
    for (const ClickCase& c : DocumentClicks()) {
        platform.launches.clear();
        // Without a position QTest clicks the middle of the widget.
        QTest::mouseClick(window.Control(c.id), Qt::LeftButton);
        ASSERT_EQ(platform.launches.size(), 1u) << BuiltInMenu().Layout(c.id).name;
        EXPECT_EQ(platform.launches[0].commandLine, c.commandLine);
    }
    platform.launches.clear();
    log.clear();
    // Each point misses the button column, which spans x 80 to 280 and y 192 to 464: the first
    // lies above it, the second to its right, the third below and the last to its left.
    for (const QPoint at : {QPoint(20, 20), QPoint(300, 250), QPoint(180, 475), QPoint(40, 300)}) {
        QWidget* hit = window.childAt(at);
        EXPECT_EQ(hit, window.Control(Id("Picture1"))) << at.x() << "," << at.y();
        // The click needs the picture's own coordinates. As the picture starts at x -8, client
        // point 20,20 becomes 28,20.
        QTest::mouseClick(window.Control(Id("Picture1")), Qt::LeftButton, {},
                          window.Control(Id("Picture1"))->mapFrom(&window, at));
    }
    EXPECT_TRUE(log.empty());
}

TEST_F(Form1WindowTest, KeysOnThePictureAndEscapeF1AltDoNothing) {
    window.Control(Id("Picture1"))->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(FocusedName(), QStringLiteral("Picture1"));
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_F1}) Press(key);
    EXPECT_EQ(FocusedName(), QStringLiteral("Picture1"));

    // No access keys: Alt with the first letter of any caption (or any other) presses nothing,
    // wherever the focus is.
    for (QWidget* focus : {window.Control(Id("Picture1")), window.Control(Id("cmdreadme"))}) {
        focus->setFocus(Qt::TabFocusReason);
        for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) Press(static_cast<Qt::Key>(key), Qt::AltModifier);
        Press(Qt::Key_Escape);
        Press(Qt::Key_F1);
        Press(Qt::Key_Return, Qt::AltModifier);
    }

    // The streamed log.front() is evaluated only when the expectation fails, which is when the log
    // has an entry to show.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(AllEnabled());
}

TEST_F(Form1WindowTest, ADisabledButtonIgnoresMouseAndKeys) {
    window.SetButtonEnabled(Id("cmdmonografia"), false);
    EXPECT_FALSE(window.Control(Id("cmdmonografia"))->isEnabled());
    QTest::mouseClick(window.Control(Id("cmdmonografia")), Qt::LeftButton);
    EXPECT_TRUE(platform.launches.empty());
    // The same click after enabling shows that the earlier silence came from the disabled state
    // and not from a click that missed.
    window.SetButtonEnabled(Id("cmdmonografia"), true);
    QTest::mouseClick(window.Control(Id("cmdmonografia")), Qt::LeftButton);
    EXPECT_EQ(platform.launches.size(), 1u);
}

TEST_F(Form1WindowTest, ChildrenAreStackedWithThePictureAtTheBack) {
    // Back to front, so the reverse of the front-to-back stacking order.
    const std::vector<QString> backToFront = {"Picture1",      "cmdreadme",     "cmdocodigo", "cmdinsprolog",
                                              "cmdmanualuser", "cmdmonografia", "cmdsimvec",  "cmdinstjava"};
    std::vector<QString> children;
    // Qt keeps child widgets in stacking order, the topmost last. Children that are not widgets,
    // or are windows of their own, take no part in it and are left out.
    for (const QObject* child : window.children())
        if (const auto* widget = qobject_cast<const QWidget*>(child); widget && !widget->isWindow())
            children.push_back(widget->objectName());
    EXPECT_EQ(children, backToFront);

    for (const Expected& e : kExpected) {
        if (e.id == Id("Picture1")) continue;
        // QRect's bottomRight() is the last pixel inside the rectangle, for cmdreadme 280,224, so
        // all three points belong to the button.
        const QRect r = window.Control(e.id)->geometry();
        for (const QPoint p : {r.topLeft(), r.center(), r.bottomRight()})
            EXPECT_EQ(window.childAt(p), window.Control(e.id)) << e.name;
    }
}

TEST_F(Form1WindowTest, ClientAreaShowsTheBorderLineThenThePictureEverywhereOutsideTheButtons) {
    // The committed GIF itself, through Qt's own GIF reader: the window shows
    // the pixels the build converted, so this checks the conversion too.
    const QDir here = QFileInfo(QStringLiteral(__FILE__)).dir();
    const QImage picture(here.filePath(QStringLiteral("../../assets/background.gif")), "GIF");
    // The control's 365 by 484 less a border line of one pixel on every side.
    ASSERT_EQ(picture.size(), QSize(363, 482));
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(356, 482));

    const QRgb border = window.Control(Id("Picture1"))->palette().color(QPalette::WindowText).rgb();
    for (int x = 0; x < 356; ++x) ASSERT_EQ(shown.pixel(x, 0), border) << "border line at column " << x;

    std::vector<QRect> buttons;
    for (const Expected& e : kExpected)
        if (e.id != Id("Picture1")) buttons.push_back(window.Control(e.id)->geometry());
    int compared = 0;
    for (int y = 1; y < 482; ++y) {
        for (int x = 0; x < 356; ++x) {
            const QPoint at(x, y);
            if (std::any_of(buttons.begin(), buttons.end(), [&](const QRect& r) { return r.contains(at); })) continue;
            // The picture begins at client x -8 + 1 = -7 and y 0 + 1 = 1, hence x + 7 and y - 1.
            // Client columns 0 to 355 show picture columns 7 to 362, the last one. Rebuilding both
            // colours with qRgb leaves alpha out of the comparison.
            ASSERT_EQ(qRgb(qRed(shown.pixel(at)), qGreen(shown.pixel(at)), qBlue(shown.pixel(at))),
                      qRgb(qRed(picture.pixel(x + 7, y - 1)), qGreen(picture.pixel(x + 7, y - 1)),
                           qBlue(picture.pixel(x + 7, y - 1))))
                << "client pixel " << x << "," << y;
            ++compared;
        }
    }
    // Guards against a loop that skips too much: 171236 pixels below the border line less 46431
    // under the seven buttons makes 124805. The sum holds because the buttons neither overlap nor
    // leave the client area.
    EXPECT_EQ(compared, 356 * 481 - 7 * 201 * 33);
}

// On a screen at twice the pixels the picture is resampled smoothly, as
// Qt draws a picture in a label, not blown up into blocks of pixels.
TEST_F(Form1WindowTest, OnAScreenAtTwiceThePixelsThePictureIsResampledSmoothly) {
    constexpr int kScale = 2;
    const QDir here = QFileInfo(QStringLiteral(__FILE__)).dir();
    const QImage picture = QImage(here.filePath(QStringLiteral("../../assets/background.gif")), "GIF")
                               .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), QSize(363, 482));
    QWidget* control = window.Control(Id("Picture1"));
    ASSERT_EQ(control->size(), QSize(365, 484));

    QImage shown(control->size() * kScale, QImage::Format_RGB32);
    // With the ratio set, painting stays in the control's own 365 by 484 units while the image
    // holds 730 by 968 device pixels.
    shown.setDevicePixelRatio(kScale);
    control->render(&shown);
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.setDevicePixelRatio(kScale);
    expected.fill(Qt::black);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Drawn one unit in from the corner, where the picture starts inside the border line.
        painter.drawImage(QPoint(1, 1), picture);
    }
    // Inside the border line; the outermost rows and columns meet the border.
    for (int y = 2 * kScale; y < (1 + picture.height()) * kScale - 2; ++y) {
        // The picture covers device columns 2 to 727, and the loop takes 4 to 725, leaving out two
        // at either edge where smoothing can mix in what lies beside the picture.
        for (int x = 2 * kScale; x < (1 + picture.width()) * kScale - 2; ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            const int worst = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
            // Up to 3 of 255 levels in a channel are allowed for rounding between the two ways of
            // drawing.
            ASSERT_LE(worst, 3) << "device pixel " << x << "," << y;
        }
    }
}

TEST_F(Form1WindowTest, AnErrorOutOfAnActionIsReportedAndLeavesItsButtonDisabled) {
    // Of the command lines in DocumentClicks(), only the one for cmdinstjava starts with this
    // text.
    platform.failingProgramPrefix = R"(C:\Medium\Utils\jre)";
    QTest::mouseClick(window.Control(Id("cmdinstjava")), Qt::LeftButton);

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(R"(cannot start C:\Medium\Utils\jre-6u3-windows-i586-p.exe)"), std::string::npos)
        << reports[0];
    EXPECT_EQ(reportParents[0], &window);
    // The error cuts the action short, so its own button stays disabled while every other control
    // keeps working.
    for (const Expected& e : kExpected)
        EXPECT_EQ(window.Control(e.id)->isEnabled(), e.id != Id("cmdinstjava")) << e.name;
}

}  // namespace
}  // namespace zuk::test
