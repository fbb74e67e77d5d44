#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <map>

class QAbstractScrollArea;
class QWidget;

// Watches every event of the application and ends the process as soon as the
// program stands shown: the expected number of pages initialised (their
// posted initialisation handled), every visible window painted, and every
// page view that can be seen painted after the last event posted to it. It
// ends the process directly, without the program's shut-down, which is not
// part of starting.
//
// Page views are the scroll areas that receive the pages' posted events.
class CStartWatcher : public QObject {
public:
    explicit CStartWatcher(int pages);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    static bool IsPageEvent(const QEvent& event);
    // Asks for a check once the events now queued have been handled.
    void CheckLater();
    bool IsShown() const;
    // Forgets a widget when it goes, so that a new one at its address does
    // not pass for painted.
    void ForgetWhenDestroyed(QObject* object);

    const int pages_;
    QElapsedTimer clock_; // for the report on the error output
    qint64 lastInitialisedMs_ = 0;
    int initialised_ = 0;
    int pageEvents_ = 0;        // numbers the page events as they arrive
    int pageEventsAtCheck_ = 0; // when the pending check was asked for
    bool checkPending_ = false;
    struct View {
        QAbstractScrollArea* view; // not owned
        int lastEvent;             // the number of the last page event it received
    };
    std::map<const QObject*, View> views_;
    // The number of the page event current at each widget's last paint.
    std::map<const QObject*, int> painted_;
};
