#include "backends/qt/QtProcessOps.h"

#include <poll.h>

#include <cerrno>

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QSocketNotifier>

namespace zuk {

namespace {

enum class State { Running, Ended, Unusable };

// Asks the descriptor without blocking. A pidfd reads as ready once its
// process has ended, also after the reaper has collected it.
State StateOf(int descriptor) {
    pollfd entry{descriptor, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, 0);
        if (ready == 0) return State::Running;
        if (ready > 0) return (entry.revents & POLLNVAL) != 0 ? State::Unusable : State::Ended;
        if (errno != EINTR) return State::Unusable;
    }
}

// Swallows the user's input to every window of the launcher while it lives:
// clicks, keys, the wheel, touches and a close asked for from outside, so
// that a click made during the wait cannot start an action, nor a key answer
// the box that follows. The input is taken as it comes rather than held back
// by the loop until the end: Qt asks the X server about the pointer devices
// for every held pointer crossing, which would all come after the tool has
// ended, before its question.
class InputSwallower : public QObject {
public:
    InputSwallower() { qApp->installEventFilter(this); }
    ~InputSwallower() override { qApp->removeEventFilter(this); }
    InputSwallower(const InputSwallower&) = delete;
    InputSwallower& operator=(const InputSwallower&) = delete;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::ShortcutOverride:
            case QEvent::Shortcut:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
            case QEvent::TabletPress:
            case QEvent::TabletRelease:
                return true;
            case QEvent::Close:
                // Only the desktop's request; the launcher's own closing goes on.
                return event->spontaneous();
            default:
                return QObject::eventFilter(target, event);
        }
    }
};

class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

bool QtProcessOps::Wait(ProcessHandle process) {
    if (process == 0) return false;
    if (qApp == nullptr) return PosixProcessOps::Wait(process);
    const int descriptor = DescriptorOf(process);
    State state = StateOf(descriptor);
    if (state != State::Running) return state == State::Ended;

    const InputSwallower swallower;
    {
        const BusyPointer busy;
        IdleSteps idle(idleWork_);
        // Wakes the wait when the process ends.
        QSocketNotifier ended(descriptor, QSocketNotifier::Read);
        QObject::connect(&ended, &QSocketNotifier::activated, &ended, [&idle] {
            // No step begins between the end and the wait's return.
            idle.Stop();
        });
        // Events are handled here as they come, sleeping in between, rather
        // than in an event loop of the wait's own: once the application has
        // been asked to quit (a desktop logout does that), every loop's exec()
        // returns at once, and the wait would spin on it until the process
        // ended. The quit stays pending for the main loop, which goes on with
        // it once the wait has returned. EventLoopExec, as exec() passes it,
        // keeps the idle steps behind everything else, the end of the process
        // included: without it the toolkit's event dispatcher runs them as
        // plain timers, each before whatever else is waiting.
        constexpr QEventLoop::ProcessEventsFlags kAsInALoop =
            QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents | QEventLoop::EventLoopExec;
        while ((state = StateOf(descriptor)) == State::Running) QCoreApplication::processEvents(kAsInALoop);
    }
    // Input that came at the very end goes to the swallower too.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return state == State::Ended;
}

}  // namespace zuk
