// Preview Site as a shop owner uses it: the saved site's web pages, served
// from this computer and opened in the browser (or their address given to
// copy when no browser opens), gone with the site.
#include "platform/ShellOpen.h"
#include "shell/CommandIds.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/HttpGet.h"
#include "tests/support/ShellFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QRegularExpression>

namespace {

class SitePreview : public ShellFixture {
protected:
    std::string OpenedAddress() {
        return opened.isEmpty() ? std::string() : opened.last().toString().toStdString();
    }
};

TEST_F(SitePreview, ShowsTheSiteAsJustTypedAndStopsWithTheSite) {
    StartNewSite("shop1");
    Type(DocNamed("home"), "heading", "Tea & cake <today>");
    Run(ID_PREVIEW_SITE);
    EXPECT_EQ(Messages(), QStringList());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QRegularExpression("^http://127\\.0\\.0\\.1:\\d+/index\\.html$")
                    .match(opened[0].toString())
                    .hasMatch())
        << OpenedAddress();
    const HttpReply page = HttpGet(OpenedAddress());
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("Tea &amp; cake &lt;today&gt;"), std::string::npos) << page.body;
    EXPECT_TRUE(Enabled(ID_FILE_SAVE));

    CloseSite();
    EXPECT_EQ(HttpGet(OpenedAddress()).status, 0); // nothing serves the pages any more
}

TEST_F(SitePreview, PagesThatCannotBeMadeAreReported) {
    StartNewSite("shop1");
    qputenv("WEBLOOM_RENDERER", home.filePath("no-such-program").toUtf8());
    Run(ID_PREVIEW_SITE);
    EXPECT_EQ(Messages(),
              QStringList("The web pages could not be made from your site:\nThe program that "
                          "makes the web pages could not be started: " +
                          home.filePath("no-such-program")));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(Enabled(ID_PREVIEW_SITE)); // the commands are back
}

TEST_F(SitePreview, WithoutABrowserTheAddressIsGivenToCopy) {
    StartNewSite("shop1");
    platform::SetOpener([this](const QUrl& url) {
        opened << url;
        return false; // as on a computer with no browser set up
    });
    QApplication::clipboard()->clear();
    QString shown;
    modal.QueueDialog([&shown](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Preview Site");
        QStringList texts;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains("Your browser could not be opened. The preview of your site is "
                                   "at this &address: open it in any web browser on this "
                                   "computer."))
            << texts.join('|').toStdString();
        QLineEdit* address = Box(dialog, "address");
        ASSERT_NE(address, nullptr);
        EXPECT_TRUE(address->isReadOnly());
        EXPECT_EQ(address->selectedText(), address->text()); // ready for Ctrl+C
        shown = address->text();
        Press(dialog, "&Copy address");
        EXPECT_TRUE(dialog.isVisible());
        Press(dialog, "Close");
    });
    Run(ID_PREVIEW_SITE);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(shown, opened[0].toString());
    EXPECT_EQ(QApplication::clipboard()->text(), shown);
    EXPECT_EQ(Messages(), QStringList());
    // The address given is the one being served.
    EXPECT_EQ(HttpGet(shown.toStdString()).status, 200);
}

} // namespace
