// The status bar as the shop owner reads it: each command says what the user
// did in the owner's words, never a file's path or a page's internal name,
// and its last word stays, alone, until something else has its own word.
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TeaShop.h"

#include <QAction>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QStatusBar>
#include <QToolBar>
#include <functional>

namespace {

class StatusBar : public ShellFixture {
public:
    // For the table of commands below.
    using ShellFixture::CloseSite;
    using ShellFixture::modal;
    using ShellFixture::OpenSite;
    using ShellFixture::QueueStyle;
    using ShellFixture::Run;
    using ShellFixture::SiteFolder;

protected:
    // Every text the status bar is given while the command runs.
    QStringList TextsWhile(const std::function<void()>& command) {
        QStringList shown;
        const QMetaObject::Connection heard =
            QObject::connect(Frame().statusBar(), &QStatusBar::messageChanged,
                             [&shown](const QString& text) { shown << text; });
        command();
        Settle();
        QObject::disconnect(heard);
        return shown;
    }
    // The pointer rests on the toolbar's Save button, then leaves it.
    void PassOverSaveButton() {
        auto* toolBar = Frame().findChild<QToolBar*>();
        ASSERT_NE(toolBar, nullptr);
        QAction* save = nullptr;
        for (QAction* action : toolBar->actions()) {
            if (action->data().toInt() == ID_FILE_SAVE)
                save = action;
        }
        ASSERT_NE(save, nullptr);
        // The events the pointer brings, sent straight: where the pointer
        // really is depends on the tests before.
        QWidget* button = toolBar->widgetForAction(save);
        const QPointF centre = button->rect().center();
        QEnterEvent enter(centre, centre, button->mapToGlobal(centre));
        QCoreApplication::sendEvent(button, &enter);
        ASSERT_EQ(StatusShown(), "Save this site");
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
    }
};

struct CommandCase {
    const char* title;
    void (*run)(StatusBar&);
    const char* last; // what the status bar says at the end
};

void PrintTo(const CommandCase& c, std::ostream* out) {
    *out << c.title;
}

// Each on the site "shop" with the page "about us" besides "home".
const CommandCase kCommands[] = {
    {"NewPage",
     [](StatusBar& shell) {
         shell.QueueStyle(3, "our teas");
         shell.Run(ID_FILE_NEW);
     },
     "Page our teas added."},
    {"RenamePage",
     [](StatusBar& shell) {
         shell.modal.QueueDialog([](QDialog& dialog) {
             Fill(dialog, "pageName", "our story");
             Press(dialog, "OK");
         });
         shell.Run(ID_PAGE_RENAME);
     },
     "Page about us renamed our story."},
    {"SaveSite", [](StatusBar& shell) { shell.Run(ID_FILE_SAVE); }, "Site saved..."},
    // The tea shop, with its pictures, catalogue and basket, opened with Open Site.
    {"OpenSite",
     [](StatusBar& shell) {
         teashop::Copy(shell.SiteFolder("teashop"));
         shell.CloseSite();
         shell.OpenSite("teashop");
     },
     "Loaded."},
};

class StatusBarCommands : public StatusBar, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(StatusBarCommands, SayWhatWasDoneAndKeepTheirLastWord) {
    StartNewSite("shop");
    QueueStyle(1, "about us");
    Run(ID_FILE_NEW);
    const QStringList shown = TextsWhile([this] { GetParam().run(*this); });
    ASSERT_FALSE(shown.isEmpty());
    for (const QString& text : shown) {
        for (const char* internal : {"/", ".xml", "about_us", "our_teas", "MAINFRAME"})
            EXPECT_FALSE(text.contains(internal)) << text.toStdString();
    }
    EXPECT_EQ(StatusShown(), GetParam().last);
    // A button's prompt passes; the command's word comes back.
    PassOverSaveButton();
    EXPECT_EQ(StatusShown(), GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(StatusBar, StatusBarCommands, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(StatusBar, SavingNamesEachPageByItsTitle) {
    StartNewSite("shop");
    QueueStyle(1, "about us");
    Run(ID_FILE_NEW);
    const QStringList shown = TextsWhile([this] { Run(ID_FILE_SAVE); });
    EXPECT_TRUE(shown.contains("Saving page about us...")) << shown.join(" | ").toStdString();
    EXPECT_TRUE(shown.contains("Saving page home...")) << shown.join(" | ").toStdString();
}

} // namespace
