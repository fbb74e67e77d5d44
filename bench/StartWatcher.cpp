/*
 * Watches the events of the whole application and ends the process once the start is complete.
 * eventFilter notes page events and paints and asks for a check through a posted event; event
 * receives it and, when IsShown finds its conditions met, prints the times and exits. The counter
 * pageEvents_ serves as the clock that tells whether a paint came after a view's last page event.
 */
#include "bench/StartWatcher.h"

#include "shell/PageEvents.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

// Ours alone: asks the watcher to check, after what is queued before it.
const QEvent::Type kCheck = static_cast<QEvent::Type>(QEvent::registerEventType());

} // namespace

CStartWatcher::CStartWatcher(int pages) : pages_(pages) {
    clock_.start();
    qApp->installEventFilter(this);
}

bool CStartWatcher::IsPageEvent(const QEvent& event) {
    const QEvent::Type type = event.type();
    return type == PageEvents::kPageInit || type == PageEvents::kReshuffle ||
           type == PageEvents::kRelayout;
}

bool CStartWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (IsPageEvent(*event)) {
        if (auto* view = qobject_cast<QAbstractScrollArea*>(watched)) {
            if (!views_.count(watched))
                ForgetWhenDestroyed(watched);
            // The view keeps the number of its latest page event. If that is 7, a paint of its
            // viewport noted at 6 is out of date, and one noted at 7 or more will do.
            views_[watched] = View{view, ++pageEvents_};
            if (event->type() == PageEvents::kPageInit && ++initialised_ == pages_)
                lastInitialisedMs_ = clock_.elapsed();
            CheckLater();
        }
    } else if (event->type() == QEvent::Paint && watched->isWidgetType()) {
        if (!painted_.count(watched))
            ForgetWhenDestroyed(watched);
        painted_[watched] = pageEvents_;
        CheckLater();
    }
    // False lets the event go on to its receiver: the watcher only looks on.
    return false;
}

// The maps are keyed by address, and a new object may get the address of a destroyed one, so an
// entry must go when its object does.
void CStartWatcher::ForgetWhenDestroyed(QObject* object) {
    connect(object, &QObject::destroyed, this, [this](QObject* gone) {
        painted_.erase(gone);
        views_.erase(gone);
    });
}

void CStartWatcher::CheckLater() {
    if (checkPending_)
        return;
    checkPending_ = true;
    pageEventsAtCheck_ = pageEvents_;
    // Repaints are asked for at low priority: a check asked for as low
    // comes after the paint that the event being handled has caused.
    QCoreApplication::postEvent(this, new QEvent(kCheck), Qt::LowEventPriority);
}

bool CStartWatcher::event(QEvent* event) {
    if (event->type() != kCheck)
        return QObject::event(event);
    checkPending_ = false;
    // A page event since the check was asked for may ask for more paints.
    if (pageEvents_ != pageEventsAtCheck_) {
        // checkPending_ has to be cleared before this call, or it would return without posting.
        CheckLater();
        return true;
    }
    if (IsShown()) {
        std::fprintf(stderr,
                     "shown after %lld ms: %d pages initialised (the last at %lld ms), %d page "
                     "events\n",
                     static_cast<long long>(clock_.elapsed()), initialised_,
                     static_cast<long long>(lastInitialisedMs_), pageEvents_);
        std::fflush(stderr);
        // Ends at once, without destructors or exit handlers, and need not flush stdio, hence the
        // fflush before it.
        std::_Exit(0);
    }
    return true;
}

bool CStartWatcher::IsShown() const {
    if (initialised_ < pages_)
        return false;
    bool anyWindow = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        anyWindow = true;
        if (!painted_.count(window))
            return false;
    }
    for (const auto& [object, view] : views_) {
        QWidget* viewport = view.view->viewport();
        if (!viewport->isVisible() || viewport->visibleRegion().isEmpty())
            continue; // hidden behind the page in front
        const auto paint = painted_.find(viewport);
        if (paint == painted_.end() || paint->second < view.lastEvent)
            return false;
    }
    // False while no window is visible, so a run with 0 pages still waits for one.
    return anyWindow;
}
