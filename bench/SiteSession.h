#pragma once

#include "platform/ScriptedModalDriver.h"

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>
#include <memory>
#include <string>

class CLumoApp;
class CLumoView;
class CMainFrame;
class QWidget;

// One start of the whole program, offscreen, as a user starts it: the start
// dialog answered "Edit an existing Website" and the site's index file
// chosen through the scripted modal driver, which answers every later
// question from its queues.
class CSiteSession {
public:
    struct Opening {
        bool opened = false; // false: still opening when the deadline came
        // From the start dialog's answer until every page is initialised with
        // its editors, laid out and painted once (or until the deadline).
        double seconds = 0;
        double painting = 0; // of seconds
    };

    // windowSize: the main window takes it and is on the screen before the
    // site opens, as a user's is, so that Qt draws it as pages come. Without
    // one it keeps the program's own size and, offscreen, is never exposed:
    // nothing is drawn but what the caller draws.
    explicit CSiteSession(QSize windowSize = {});
    ~CSiteSession();
    CSiteSession(const CSiteSession&) = delete;
    CSiteSession& operator=(const CSiteSession&) = delete;

    // Opens the site whose index file lists pages page files (the catalogue
    // and the basket counted). Throws std::runtime_error when the program
    // does not start.
    Opening Open(const QString& indexFile, int pages, double deadlineSeconds);

    CMainFrame& Frame();
    // Brings the page of that title forward, maximised in the active main
    // window, and answers its view. Throws std::runtime_error when it does
    // not come forward.
    CLumoView& ShowPage(const std::string& title);
    // A real click at spot of the view's viewport, through the window, so that
    // the widget under the pointer gets it; answers the editor on the page
    // that then has the focus. Throws std::runtime_error when none has.
    static QWidget& ClickIntoEditor(CLumoView& view, QPoint spot);
    platform::ScriptedModalDriver& Modal() { return modal_; }

    // Points the program's home, settings, log and documents into home, so
    // that a benchmark touches nothing of the user's; log empty is
    // home/pxlog.txt. Before the application object is made.
    static void UseHome(const QString& home, const QByteArray& log = {});

    // The posted work of the event loop (page initialisation, re-layouts,
    // deferred deletions) until a round finds nothing more to do.
    static void Settle();

private:
    QSize windowSize_;
    platform::ScriptedModalDriver modal_; // outlives the program it answers for
    std::unique_ptr<CLumoApp> app_;
};
