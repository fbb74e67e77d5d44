#pragma once

#include "platform/ScriptedModalDriver.h"
#include "shell/LumoApp.h"
#include "tests/support/QtPrinters.h"

#include <QColor>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

class CLumoDoc;
class CMainFrame;
class CTextScreen;

// The whole program, started as a user starts it, with every dialog and
// question answered through the scripted modal driver. Each test gets its own
// home folder, settings and log.
class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Dialog scripts, queued in the order the dialogs will appear.
    void QueueStart(bool createSite);
    void QueueSiteName(const QString& name);
    void QueueStyle(int style, const QString& name = {});
    // The banner question of a site's first page: choose one now, or later.
    void QueueBanner(bool selectNow);
    // The product dialog filled in and confirmed.
    void QueueProduct(const QString& name, const QString& code, const QString& price);
    // Edit Colours through one of its menu commands, as the keys go: Space on
    // the button it opens at, the colour chooser answered with the colour
    // (none: cancelled), then OK.
    void ChooseColour(int command, std::optional<QColor> colour);

    // Ends the program and makes a fresh one, as a new start of the program.
    void Restart();
    // Starts the program with the given command line.
    bool Start(const QStringList& arguments = {});
    // Starts the program and makes a new site whose first page is "home".
    void StartNewSite(const QString& siteName, int homeStyle = 0);
    // Handles the posted events (page initialisation, closing, deletion).
    void Settle();
    void Run(int command);
    // Close Site without saving (answering No when asked).
    void CloseSite();
    // Open Site with the site's index file in the documents folder.
    void OpenSite(const QString& siteName);
    bool Enabled(int command);

    CMainFrame& Frame();
    CLumoDoc* ActiveDoc();
    CLumoDoc* DocNamed(const std::string& name);
    CTextScreen* Text(CLumoDoc* document, const std::string& name);
    void Type(CLumoDoc* document, const std::string& textName, const QString& text);
    // Clicks the "edit your product" box of a product on the page "products".
    void ClickBox(const std::string& code);
    QString SiteFolder(const QString& siteName) const;
    QString ReadFile(const QString& path) const;
    QStringList Messages() const { return modal.MessageTexts(); }
    // What the status bar shows: its message, or "Ready" when it has none;
    // both, joined by " and ", when "Ready" is drawn over a message.
    QString StatusShown();

    QTemporaryDir home;
    platform::ScriptedModalDriver modal;
    std::unique_ptr<CLumoApp> app;
    QList<QUrl> opened; // what the program asked the desktop to open
};
