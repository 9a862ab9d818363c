// Stand-in for the simulator that the medium carries in Simulador/bin/ZUK.zip.
// It only has to prove the unpacking worked: Setup starts it from the
// unpacked folder, and a window of its own shows that it runs. It is drawn
// with Xlib alone, which every X desktop has: once unpacked it runs from the
// user's disk, away from the libraries that the medium brings for Setup.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>

namespace {

// Another medium's stand-in is built from this one with ZUK_STANDIN_TITLE
// and its two lines of text.
#ifndef ZUK_STANDIN_TITLE
#define ZUK_STANDIN_TITLE "Simulador ZUK"
#define ZUK_STANDIN_LINE1 "Versão de demonstração: o simulador foi"
#define ZUK_STANDIN_LINE2 "descompactado e iniciado com sucesso."
#endif
constexpr const char* kTitle = ZUK_STANDIN_TITLE;
constexpr const char* kLines[] = {ZUK_STANDIN_TITLE, "", ZUK_STANDIN_LINE1, ZUK_STANDIN_LINE2};
constexpr unsigned kWidth = 420;
constexpr unsigned kHeight = 200;

void SetTitle(Display* display, Window window) {
    const auto* title = reinterpret_cast<const unsigned char*>(kTitle);
    const int length = static_cast<int>(std::strlen(kTitle));
    XStoreName(display, window, kTitle);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8, PropModeReplace, title,
                    length);
}

// What a window manager (and a desktop's task list) reads to tie the window
// to this process: its PID and the host it runs on.
void SetOwner(Display* display, Window window) {
    const long pid = static_cast<long>(::getpid());
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0) {
        XTextProperty machine;
        char* name = host;
        if (XStringListToTextProperty(&name, 1, &machine) != 0) {
            XSetWMClientMachine(display, window, &machine);
            XFree(machine.value);
        }
    }
}

void Draw(Display* display, Window window, GC gc, XFontSet fonts) {
    XClearWindow(display, window);
    if (fonts == nullptr) return;  // the title alone says what runs
    XFontSetExtents* extents = XExtentsOfFontSet(fonts);
    const int lineHeight = extents->max_logical_extent.height + 4;
    int y = 60;
    for (const char* line : kLines) {
        const int length = static_cast<int>(std::strlen(line));
        XRectangle ink, logical;
        Xutf8TextExtents(fonts, line, length, &ink, &logical);
        Xutf8DrawString(display, window, fonts, gc, (static_cast<int>(kWidth) - logical.width) / 2, y, line,
                        length);
        y += lineHeight;
    }
}

}  // namespace

int main() {
    // The texts are UTF-8. A user's locale that the system lacks, or one of
    // another character set, would cut them at the first accented letter:
    // then C.UTF-8, which glibc carries built in, draws them.
    if (std::setlocale(LC_ALL, "") == nullptr || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "zuk: não foi possível abrir a tela do X\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, kWidth, kHeight, 1,
                                              BlackPixel(display, screen), WhitePixel(display, screen));
    SetTitle(display, window);
    SetOwner(display, window);
    Atom closeRequest = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &closeRequest, 1);
    XSelectInput(display, window, ExposureMask | StructureNotifyMask);

    char** missing = nullptr;
    int missingCount = 0;
    char* fallback = nullptr;
    XFontSet fonts = XCreateFontSet(display, "-*-*-medium-r-normal--14-*-*-*-*-*-*-*,fixed", &missing,
                                    &missingCount, &fallback);
    if (missing != nullptr) XFreeStringList(missing);
    GC gc = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, gc, BlackPixel(display, screen));

    XMapWindow(display, window);
    for (bool open = true; open;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            Draw(display, window, gc, fonts);
        } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == closeRequest) {
            open = false;
        } else if (event.type == DestroyNotify) {
            open = false;
        }
    }
    if (fonts != nullptr) XFreeFontSet(display, fonts);
    XFreeGC(display, gc);
    XCloseDisplay(display);
    return 0;
}
