// A site that another Webloom has open, opened here read-only: it may be
// looked at and changed in memory, but no command writes anything into its
// folder, and each refused command says why, once. Nor does any path that
// would make a site there.
#include "elements/ImageScreen.h"
#include "model/AppServices.h"
#include "shell/CommandIds.h"
#include "shell/LumoDoc.h"
#include "shell/MainFrame.h"
#include "shell/RecoveryStore.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TextAccess.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QLockFile>
#include <functional>

namespace {

const QString kReadOnly = "This site is open read-only here, as another Webloom has it open: ";

// Every file and folder under folder, with its size and hash.
QStringList Listing(const QString& folder) {
    QStringList listing;
    QDirIterator each(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                      QDirIterator::Subdirectories);
    while (each.hasNext()) {
        const QString path = each.next();
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : "folder";
        listing << path.mid(folder.size()) + " " + QString::number(bytes.size()) + " " +
                       QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    }
    listing.sort();
    return listing;
}

class ReadOnlySite : public ShellFixture {
protected:
    // The saved site "shop" (a home page with a picture slot, a catalogue
    // with one product), held by another program and opened here read-only.
    void OpenHeldSite() {
        StartNewSite("shop", 2);
        QueueStyle(4, "products");
        Run(ID_FILE_NEW);
        QueueProduct("Cup", "cup", "4.50");
        Run(ID_ADD_PRODUCT);
        Run(ID_FILE_SAVE);
        CloseSite();
        other = std::make_unique<QLockFile>(SiteFolder("shop") + "/webloom.lock");
        ASSERT_TRUE(other->tryLock(0));
        modal.QueueAnswer(platform::Answer::Yes); // open it read-only
        OpenSite("shop");
        ASSERT_TRUE(Frame().IsReadOnly());
        ASSERT_NE(DocNamed("products"), nullptr);
        Type(DocNamed("home"), "heading", "Typed in the second window");
        modal.ClearMessages();
    }
    QStringList Listing() { return ::Listing(SiteFolder("shop")); }
    CImageScreen* Image(const char* page, const std::string& name) {
        return dynamic_cast<CImageScreen*>(DocNamed(page)->FindObject(name));
    }

    std::unique_ptr<QLockFile> other; // the other program's hold on the site
};

TEST_F(ReadOnlySite, NoCommandWritesIntoItsFolder) {
    struct Case {
        const char* what;
        std::function<void()> act;
        QString refused; // what the one message says after kReadOnly
    };
    const std::vector<Case> cases = {
        {"Save Site", [this] { Run(ID_FILE_SAVE); }, "it cannot be saved from this window."},
        {"Save Site As, into its own folder",
         [this] {
             modal.QueueFile(SiteFolder("shop"));
             Run(ID_FILE_SAVE_AS);
         },
         "it cannot be saved into its own folder from this window. Choose another folder for a "
         "copy of it."},
        {"Save Site As, into a folder inside it",
         [this] {
             modal.QueueFile(SiteFolder("shop") + "/shop.qor");
             Run(ID_FILE_SAVE_AS);
         },
         "it cannot be saved into its own folder from this window. Choose another folder for a "
         "copy of it."},
        {"a picture for the page", [this] { Image("home", "picture")->OnClick(); },
         "no picture can be chosen from this window, as a chosen picture is copied into the "
         "site's folder."},
        {"a picture for the product", [this] { Image("products", "cupimage")->OnClick(); },
         "no picture can be chosen from this window, as a chosen picture is copied into the "
         "site's folder."},
        {"Rename Page", [this] { Run(ID_PAGE_RENAME); },
         "no page can be renamed from this window, as a page's name is the name of its file in "
         "the site's folder."},
        {"Hosting Settings", [this] { Run(ID_HOSTING_SETTINGS); },
         "its hosting settings cannot be changed from this window."},
        {"Upload Site", [this] { Run(ID_UPLOAD_SITE); },
         "it cannot be uploaded from this window, as uploading saves it and keeps in its folder "
         "the list of what was sent."},
    };
    OpenHeldSite();
    ASSERT_NE(Image("home", "picture"), nullptr);
    ASSERT_NE(Image("products", "cupimage"), nullptr);
    const QStringList before = Listing();
    for (const Case& each : cases) {
        each.act();
        Settle();
        EXPECT_EQ(Messages(), QStringList{kReadOnly + each.refused}) << each.what;
        EXPECT_TRUE(modal.Unexpected().isEmpty()) << each.what; // no chooser, no dialog
        EXPECT_EQ(Listing(), before) << each.what;
        modal.ClearMessages();
    }
    EXPECT_TRUE(Frame().IsReadOnly());
    EXPECT_TRUE(Frame().IsSiteModified()); // what was typed is still there
}

// The copies of a site belong to the program that holds it; this one writes none.
TEST_F(ReadOnlySite, ChangesMakeNoRecoveryCopy) {
    OpenHeldSite();
    const QStringList before = Listing();
    Frame().WriteRecoveryCopy();
    Frame().GetRecoveryStore().Finish();
    EXPECT_TRUE(CRecoveryStore::FindLeftCopies().empty());
    EXPECT_EQ(Messages(), QStringList());
    EXPECT_EQ(Listing(), before);
}

// Saved as a copy elsewhere, the site is this program's own and is written.
TEST_F(ReadOnlySite, SaveAsIntoAnotherFolderMakesAWritableCopy) {
    OpenHeldSite();
    const QStringList before = Listing();
    modal.QueueFile(SiteFolder("shop2"));
    Run(ID_FILE_SAVE_AS);
    EXPECT_EQ(Listing(), before);
    EXPECT_FALSE(Frame().IsReadOnly());
    EXPECT_TRUE(ReadFile(SiteFolder("shop2") + "/home.xml").contains("second window"));
}

// A path that would write a site into the folder of "shop", which another
// Webloom holds.
struct HeldCase {
    const char* name;
    const char* saveAs; // Save Site As onto this path in the folder; null: New Site "shop"
    bool atStart;       // New Site from the start dialog, else from the menu
};

void PrintTo(const HeldCase& c, std::ostream* out) {
    *out << c.name;
}

class HeldFolder : public ShellFixture, public ::testing::WithParamInterface<HeldCase> {};

// Nothing is written there, the user is told once, and the site open here
// (made afterwards, for New Site, under another name) is this program's own.
TEST_P(HeldFolder, NothingIsWrittenIntoIt) {
    const HeldCase& c = GetParam();
    StartNewSite("shop");
    Run(ID_FILE_SAVE);
    CloseSite();
    const QString shop = SiteFolder("shop");
    QLockFile other(shop + "/webloom.lock");
    ASSERT_TRUE(other.tryLock(0));
    const QStringList before = Listing(shop);
    const QString refused =
        "Another Webloom has the site in this folder open, so nothing was written into it:\n\n" +
        shop;
    const QString mine = SiteFolder("mine");
    QStringList expected;
    if (c.saveAs) {
        QueueSiteName("mine");
        QueueStyle(0);
        QueueBanner(false);
        Run(ID_NEW_SITE);
        Run(ID_FILE_SAVE);
        Type(DocNamed("home"), "heading", "Typed, not saved");
        modal.ClearMessages();
        modal.QueueFile(shop + c.saveAs);
        Run(ID_FILE_SAVE_AS);
        expected = {refused};
    } else {
        if (c.atStart) {
            Restart();
            QueueStart(true);
        }
        modal.ClearMessages();
        QueueSiteName("shop");
        modal.QueueAnswer(platform::Answer::Yes); // overwrite it
        QueueSiteName("mine");                    // asked again
        QueueStyle(0);
        QueueBanner(false);
        if (c.atStart)
            ASSERT_TRUE(Start());
        else
            Run(ID_NEW_SITE);
        expected = {"A site already exists with this name. Would you like to overwrite it?",
                    refused, "A new folder will be created for your site:\n\n" + mine};
    }
    Settle();
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(Listing(shop), before);
    EXPECT_EQ(App().GetSiteName(), "mine");
    EXPECT_EQ(QString::fromStdString(App().GetSiteFolder()), mine);
    ASSERT_NE(DocNamed("home"), nullptr);
    EXPECT_EQ(DocNamed("home")->GetTitle(), "mine/home");
    EXPECT_FALSE(Frame().IsReadOnly());
    QLockFile own(mine + "/webloom.lock");
    EXPECT_FALSE(own.tryLock(0)); // held by this program
    if (c.saveAs) {
        EXPECT_TRUE(Frame().IsSiteModified());
        EXPECT_EQ(ShownText(*Text(DocNamed("home"), "heading")), "Typed, not saved");
    }
}

const HeldCase kHeldCases[] = {
    {"SaveAsIntoIt", "", false},
    // Gone into its folder in the file chooser, a new name typed there.
    {"SaveAsIntoAFolderMadeInsideIt", "/copy", false},
    {"NewSite", nullptr, false},
    {"NewSiteFromTheStartDialog", nullptr, true},
};

INSTANTIATE_TEST_SUITE_P(ReadOnlySite, HeldFolder, ::testing::ValuesIn(kHeldCases),
                         [](const ::testing::TestParamInfo<HeldCase>& info) {
                             return std::string(info.param.name);
                         });

class ClosedSite : public ShellFixture {};

// A page made after Close Site belongs to no site: it is not saved into the
// closed site's folder, which this program no longer holds.
TEST_F(ClosedSite, APageMadeAfterItIsNotSavedIntoIt) {
    StartNewSite("shop");
    Run(ID_FILE_SAVE);
    CloseSite();
    QLockFile other(SiteFolder("shop") + "/webloom.lock"); // opened there since
    ASSERT_TRUE(other.tryLock(0));
    const QStringList before = Listing(SiteFolder("shop"));
    QueueStyle(0);
    QueueBanner(false);
    Run(ID_FILE_NEW); // Ctrl+N, with no site open
    ASSERT_NE(DocNamed("home"), nullptr);
    Type(DocNamed("home"), "heading", "Typed after the close");
    Run(ID_FILE_SAVE);
    EXPECT_EQ(Listing(SiteFolder("shop")), before);
    EXPECT_EQ(Messages(), QStringList());
    // Saved where pages of no site go, as the start page's are.
    EXPECT_TRUE(
        ReadFile(home.filePath("Documents/QORWebloom/home.xml")).contains("Typed after the close"));
}

} // namespace
