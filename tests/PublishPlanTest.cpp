// What an upload sends and removes, decided from the manifest of what the
// server was sent before; and the manifest's text, which the server and the
// site folder keep between uploads.
#include "shop/PublishPlan.h"
#include "shop/PublishManifest.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <set>

namespace {

using Entry = CPublishManifest::Entry;

// The repeated digit has the 64 characters of a SHA-256 in hex, so a test can tell contents apart
// by one character. Content('3') and Content('3', 11) share the digest and differ in size alone.
Entry Content(char digit, std::int64_t size = 10) {
    return {size, std::string(64, digit)};
}

// Keeps the order of the list, so a comparison with the result checks in what order files are sent
// as well as which.
std::vector<std::string> Names(const std::vector<PublishFile>& files) {
    std::vector<std::string> names;
    for (const PublishFile& file : files)
        names.push_back(file.remoteName);
    return names;
}

TEST(PublishManifest, TextKeepsEveryNameAndFactAndRefusesWhatIsCutShort) {
    CPublishManifest manifest;
    // The percent signs, spaces and '#' here and in the names below have to survive the text:
    // "100%25.html" must come back as it is, not decoded once too often to "100%.html".
    manifest.SetDestination("sftp://shop%1@host:22/www");
    manifest.SetComplete(false);
    manifest.SetServerCopy(CPublishManifest::Stamp{120, 1766000000});
    manifest.Record("images/tea pot #1.gif", Content('a', 0));
    // This size does not fit in 32 bits, so it has to be written and read as a 64-bit number.
    manifest.Record("odd%name 100%25.html", Content('b', 123456789012LL));
    manifest.Record("index.html", Content('c'));

    const std::string text = manifest.Text();
    const std::optional<CPublishManifest> read = CPublishManifest::Parse(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Files(), manifest.Files());
    EXPECT_EQ(read->Destination(), manifest.Destination());
    EXPECT_FALSE(read->IsComplete());
    EXPECT_EQ(read->ServerCopy(), manifest.ServerCopy());

    // A copy that lost its end on the way (a full disk, a dropped line) would
    // hide files from the next upload's removals.
    for (std::size_t length :
         {std::size_t(0), text.size() / 2, text.rfind("end"), text.rfind("end") + 4})
        EXPECT_FALSE(CPublishManifest::Parse(text.substr(0, length))) << length;
    // Journal lines may follow the end line, as the tests below show, but a file line there makes
    // Parse refuse the whole text.
    EXPECT_FALSE(CPublishManifest::Parse(text + "file 1 " + std::string(64, 'd') + " x\n"));
    EXPECT_FALSE(CPublishManifest::Parse("<html>not a manifest</html>"));
}

TEST(PublishManifest, NamesThatCouldLeaveTheFolderAreSetAsideAndTheRestIsRead) {
    // stored is the name as it stands in the text, percent-encoded; name is what it decodes to,
    // and plain tells whether it belongs in Files() or in Refused().
    struct Case {
        const char* stored; // as a hand, or another program, could have written it
        std::string name;
        bool plain;
    };
    // The judgement falls on the decoded name and its parts between slashes. "..a" is plain
    // because a part must be exactly ".." to climb, and "a b~.gif" because its tilde does not
    // start the part. "x%0D%0ADELE contact.php" is one line as stored, but holds a line break once
    // decoded.
    const Case cases[] = {
        {"contact.php", "contact.php", true},
        {"images/a b~.gif", "images/a b~.gif", true},
        {"..a", "..a", true},
        {"100%25.jpg", "100%.jpg", true},
        {"../keep.txt", "../keep.txt", false},
        {"images/../../other/keep.txt", "images/../../other/keep.txt", false},
        {"/cgi-bin/x.cgi", "/cgi-bin/x.cgi", false},
        {"\\\\host\\share", "\\\\host\\share", false},
        {"..\\keep.txt", "..\\keep.txt", false},
        {"images//a.gif", "images//a.gif", false},
        {"images/", "images/", false},
        {"./index.html", "./index.html", false},
        {"~/.bashrc", "~/.bashrc", false},
        {"images/~root", "images/~root", false},
        {"x%0D%0ADELE contact.php", "x\r\nDELE contact.php", false},
        {"tab%09.gif", "tab\t.gif", false},
        {"nul%00.gif", std::string("nul\0.gif", 8), false},
        {"del%7F.gif", "del\x7f.gif", false},
    };
    std::string text = "webloom publish manifest 1\ndestination ftp://shop1@host:21/\n"
                       "state partial\n";
    std::set<std::string> plain;
    std::set<std::string> refused;
    for (const Case& test : cases) {
        text += "file 3 " + std::string(64, 'a') + " " + test.stored + "\n";
        (test.plain ? plain : refused).insert(test.name);
    }
    // The count covers the refused lines too: 4 plain names and 14 refused ones make 18.
    text += "end " + std::to_string(std::size(cases)) + "\n";
    // The journal's names are read alike.
    text += "sent 4 " + std::string(64, 'b') + " ../journal.txt\n";
    // "../keep.txt" is already in refused from the cases, so this line does not make the set grow.
    // With the two sent lines the outcome is 5 plain names and 15 refused.
    text += "gone ../keep.txt\n";
    text += "sent 4 " + std::string(64, 'b') + " journal.txt\n";
    plain.insert("journal.txt");
    refused.insert("../journal.txt");

    const std::optional<CPublishManifest> read = CPublishManifest::Parse(text);
    // Names set aside do not fail the parse: a whole text still gives a manifest.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Destination(), "ftp://shop1@host:21/");
    EXPECT_FALSE(read->IsComplete());
    std::set<std::string> files;
    for (const auto& [name, entry] : read->Files())
        files.insert(name);
    EXPECT_EQ(files, plain);
    EXPECT_EQ(read->Refused(), refused);
}

TEST(PublishManifest, JournalOfAnUploadUnderWayCountsUpToItsLastWholeLine) {
    CPublishManifest begun;
    begun.SetComplete(false);
    begun.Record("old.html", Content('a'));
    begun.Record("gone.html", Content('b'));
    // The journal is the manifest's text, end line included, with lines added behind it. Taken in
    // order, a sent line adds a name or replaces its entry, and a gone line takes the name out:
    // old.html goes from digest 'a' to 'c'.
    const std::string journal = begun.Text() +
                                CPublishManifest::SentLine("old.html", Content('c')) +
                                CPublishManifest::GoneLine("gone.html") +
                                CPublishManifest::SentLine("new page.html", Content('d'));
    const std::optional<CPublishManifest> read = CPublishManifest::Parse(journal);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Files(), (std::map<std::string, Entry>{{"new page.html", Content('d')},
                                                           {"old.html", Content('c')}}));
    // Killed while writing the last line: that file counts as not sent.
    const std::optional<CPublishManifest> cut =
        CPublishManifest::Parse(journal.substr(0, journal.size() - 5));
    // Dropping five characters takes "html" and the line end away. Parse still succeeds, and must
    // not report the shortened name as a file that was sent.
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->Find("new page.html"), nullptr);
    // A complete line of an unknown kind is different from an unfinished last one: it makes the
    // whole text refused.
    EXPECT_FALSE(CPublishManifest::Parse(journal + "garbled line\n"));
}

TEST(PublishPlan, SendsWhatIsNewOrChangedAndRemovesWhatTheSiteNoLongerHas) {
    CPublishManifest sent;
    sent.Record("home.html", Content('1'));
    sent.Record("about.html", Content('2'));
    sent.Record("images/old.gif", Content('3'));
    sent.Record("deleted.html", Content('4'));

    std::vector<PublishFile> files = {
        {"/l/home.html", "home.html", Content('1')},        // unchanged
        {"/l/about.html", "about.html", Content('9')},      // changed bytes
        {"/l/old.gif", "images/old.gif", Content('3', 11)}, // changed size
        {"/l/new.gif", "images/new.gif", Content('5')},     // new
        {"/l/gone.gif", "images/gone.gif", {-1, ""}},       // unreadable: tried, so it is reported
    };
    // The same manifest stands for both copies, so each recorded name meets the condition that
    // both copies must know a file before it is removed.
    const PublishPlan plan = MakePublishPlan(files, sent, sent, true);
    // home.html is absent because its size and digest match. The pictures come before about.html,
    // which stands earlier in files, and among themselves they keep the order of that list.
    EXPECT_EQ(Names(plan.toSend), (std::vector<std::string>{"images/old.gif", "images/new.gif",
                                                            "images/gone.gif", "about.html"}));
    // Removal goes by name: images/old.gif has changed but is still listed, so it is sent again
    // and not removed.
    EXPECT_EQ(plan.toRemove, std::vector<std::string>{"deleted.html"});

    // When a listing of the site broke off, a file missing from it may still
    // be in the site: nothing is removed.
    EXPECT_TRUE(MakePublishPlan(files, sent, sent, false).toRemove.empty());
    // A first upload (no manifest) sends everything and removes nothing.
    const PublishPlan first = MakePublishPlan(files, CPublishManifest(), CPublishManifest(), true);
    EXPECT_EQ(first.toSend.size(), files.size());
    EXPECT_TRUE(first.toRemove.empty());
}

TEST(PublishPlan, RemovesOnlyWhatBothCopiesNameAndLeavesTheRestAlone) {
    const std::string header = "webloom publish manifest 1\nstate complete\n";
    // Going through Parse lets a name like "../keep.txt" end up in Refused(), as in an edited
    // file. Size 1 and the digest of '1's match Content('1', 1) below, so home.html counts as
    // unchanged.
    const auto read = [&header](const std::vector<std::string>& names) {
        std::string text = header;
        for (const std::string& name : names)
            text += "file 1 " + std::string(64, '1') + " " + name + "\n";
        return *CPublishManifest::Parse(text + "end " + std::to_string(names.size()) + "\n");
    };
    // The copy believed, and the other: each may have been edited by hand,
    // or made on another computer.
    const CPublishManifest sent =
        read({"home.html", "old.html", "contact.php", "../keep.txt", "new.html"});
    const CPublishManifest other =
        read({"home.html", "old.html", "cgi-bin/x.cgi", "x%0D%0ADELE contact.php"});
    const std::vector<PublishFile> files = {{"/l/home.html", "home.html", Content('1', 1)}};

    const PublishPlan plan = MakePublishPlan(files, sent, other, true);
    EXPECT_TRUE(plan.toSend.empty());
    // home.html and old.html are the two names both copies hold, and home.html is still in the
    // site.
    EXPECT_EQ(plan.toRemove, std::vector<std::string>{"old.html"});
    // A name is reported when either copy refused it, or when sent holds it and other does not.
    // cgi-bin/x.cgi, which other alone names, is not reported.
    EXPECT_EQ(plan.leftAlone, (std::vector<std::string>{"../keep.txt", "contact.php", "new.html",
                                                        "x\r\nDELE contact.php"}));
    // Without the other copy (a first upload from this computer) nothing goes.
    const PublishPlan alone = MakePublishPlan(files, sent, CPublishManifest(), true);
    EXPECT_TRUE(alone.toRemove.empty());
    // These are "../keep.txt", contact.php, new.html and now old.html too, as an empty manifest
    // confirms nothing.
    EXPECT_EQ(alone.leftAlone.size(), 4u);
    // A site whose listing broke off may still have them: they are not left
    // alone either, only kept.
    EXPECT_EQ(MakePublishPlan(files, sent, other, false).leftAlone,
              (std::vector<std::string>{"../keep.txt", "x\r\nDELE contact.php"}));
}

TEST(PublishPlan, PicturesAndAssetsGoFirstThenSiteFilesThenPagesAndIndexLast) {
    std::vector<PublishFile> files;
    for (const char* name : {"index.html", "home.xml", "about.html", "assets/site.css",
                             "stdmain1_nav.xml", "images/a.gif", "robots.txt", "assets/img/b.jpg"})
        files.push_back({std::string("/l/") + name, name, Content('1')});
    // Within a group the order given is kept: robots.txt travels with the assets and stays between
    // a.gif and b.jpg, and home.xml stays ahead of stdmain1_nav.xml.
    EXPECT_EQ(Names(MakePublishPlan(files, CPublishManifest(), CPublishManifest(), true).toSend),
              (std::vector<std::string>{"assets/site.css", "images/a.gif", "robots.txt",
                                        "assets/img/b.jpg", "home.xml", "stdmain1_nav.xml",
                                        "about.html", "index.html"}));
}

TEST(PublishPlan, FilesAreDescribedByTheirBytes) {
    QTemporaryDir folder;
    const QString path = folder.filePath("page.html");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    // Closing flushes what QFile still buffers; before that DescribeFiles could find the file
    // empty.
    file.close();
    UploadList list;
    list.items = {{path.toStdString(), "page.html"}, {folder.filePath("none").toStdString(), "x"}};
    const std::vector<PublishFile> files = DescribeFiles(list);
    // The file that does not exist keeps its place in the list, so the results line up with
    // list.items.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].content.size, 3);
    // SHA-256 of "abc".
    EXPECT_EQ(files[0].content.sha256,
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A size of -1 marks a file that could not be read, the same mark that MakePublishPlan is
    // given for images/gone.gif above.
    EXPECT_EQ(files[1].content.size, -1);
}

} // namespace
