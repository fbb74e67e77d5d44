// The element tree loader: the tree it builds from a file, the messages it
// shows, and its ways of giving up without leaking what it made.
#include "model/ContainerScreen.h"
#include "model/DataLoader.h"
#include "model/FileText.h"
#include "model/LoadError.h"
#include "model/PageScreen.h"
#include "platform/Log.h"
#include "tests/support/ModelFixture.h"
#include "tests/support/TestLeaf.h"
#include "tests/support/TreeText.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <algorithm>

namespace {

class Loader : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        CreatorTable().Register("LEAF", [](const AttributeMap& attributes) -> CScreen* {
            auto* leaf = new TestLeaf;
            leaf->SetAttributes(attributes);
            return leaf;
        });
    }

    // Loads XML text and answers the thrown text, or "" when nothing was thrown.
    std::string AbandonText(const std::string& xml) {
        std::istringstream in(xml);
        CDataLoader loader;
        try {
            loader.Read(in);
        } catch (const CLoadError& error) {
            return error.what();
        }
        return "";
    }
};

struct TreeCase {
    const char* name;
    std::string xml;
    std::string tree;
    QStringList messages;
};

void PrintTo(const TreeCase& c, std::ostream* out) {
    *out << c.name;
}

class LoaderTrees : public Loader, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(LoaderTrees, BuildsTree) {
    EXPECT_EQ(LoadedTreeText(GetParam().xml), GetParam().tree);
    EXPECT_EQ(modal.MessageTexts(), GetParam().messages);
    EXPECT_EQ(LiveElements(ReadLog()), 0);
}

const TreeCase kTrees[] = {
    {"EmptyFile", "", "(null)", {}},
    {"NoTag", "nothing here", "(null)", {}},
    {"PageWithAttributes",
     R"(<PAGE NAME="home" TITLE="Home"/>)",
     "Page NAME=\"home\" TITLE=\"Home\"\n",
     {}},
    {"ChildrenInDocumentOrder",
     R"(<PAGE><LEAF NAME="a"/><LEAF NAME="b"/></PAGE>)",
     "Page\n  TestLeaf NAME=\"a\"\n  TestLeaf NAME=\"b\"\n",
     {}},
    {"UnknownTagReported",
     "<PAGE><FOO/></PAGE>",
     "Page\n",
     {"****ERROR do not know how to create FOO"}},
    {"LowerCaseTagUnknown",
     "<PAGE><page/></PAGE>",
     "Page\n",
     {"****ERROR do not know how to create page"}},
    {"SecondRootEndKeepsRoot", "<PAGE></PAGE></PAGE>", "Page\n", {}},
    {"InnermostOpenElementReturned", R"(<PAGE><LEAF NAME="x">)", "TestLeaf NAME=\"x\"\n", {}},
    {"EmptyAttributesNotShown", R"(<PAGE NAME="" TITLE="t"/>)", "Page TITLE=\"t\"\n", {}},
    {"ParagraphAndRowTagsMakeNothing", "<PAGE><P></P><TR></TR></PAGE>", "Page\n", {}},
};

INSTANTIATE_TEST_SUITE_P(Files, LoaderTrees, ::testing::ValuesIn(kTrees),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever a value holds, it is written so that it reads back as it was;
// values the Windows system could write stay byte for byte as they were.
TEST_F(Loader, AttributeValuesComeBackAsWritten) {
    const struct {
        std::string value;
        bool unchanged; // written as it is
    } values[] = {
        {"images/my \"best\" pot.jpg", false},
        {"one\ntwo\r\nthree", false},
        {"a&quot;b", false},
        {"&amp;&#10;&#13;", false},
        {"fish & chips", true},
        {"a&lt;b", true},
        {"Rosie's Tea Rooms", true},
        {"&", true},
    };
    for (const auto& each : values) {
        const std::string written = AttributeText(each.value);
        EXPECT_EQ(written == each.value, each.unchanged) << each.value;
        EXPECT_EQ(written.find_first_of("\"\r\n"), std::string::npos) << written;
        std::istringstream in("<PAGE><LEAF NAME=\"" + written + "\"/></PAGE>");
        std::unique_ptr<CScreen> page = CDataLoader().Read(in);
        ASSERT_NE(page, nullptr) << written;
        CScreen* leaf = page->FindObject(each.value);
        ASSERT_NE(leaf, nullptr) << written;
        EXPECT_EQ(leaf->GetAttribute("NAME"), each.value);
    }
}

TEST_F(Loader, BreakOutsideTextIsLoggedAndIgnored) {
    EXPECT_EQ(LoadedTreeText("<PAGE><BR/></PAGE>"), "Page\n");
    EXPECT_NE(ReadLog().find("!!!!ERROR!!!! top of stack not text object"), std::string::npos);
}

TEST_F(Loader, EndTagWithEmptyStackAbandons) {
    EXPECT_EQ(AbandonText("</PAGE>"), "Empty stack.  Waaah!");
    EXPECT_EQ(AbandonText("<FOO></FOO>"), "Empty stack.  Waaah!");
    EXPECT_EQ(modal.MessageTexts(), (QStringList{"Stack is empty.  It shouldn't be!",
                                                 "****ERROR do not know how to create FOO",
                                                 "Stack is empty.  It shouldn't be!"}));
}

TEST_F(Loader, ElementClosedIntoLeafAbandonsAndFreesEverything) {
    const std::string xml = R"(<PAGE><LEAF NAME="a"/><LEAF><PAGE/></LEAF></PAGE>)";
    EXPECT_EQ(AbandonText(xml), "top of stack not container or toadd not container");
    EXPECT_EQ(modal.MessageTexts(), QStringList{"BIG ERROR"});
    const std::string log = ReadLog();
    EXPECT_NE(log.find("Added TestLeaf to Page"), std::string::npos);
    EXPECT_EQ(LiveElements(log), 0);
}

// Every walk over a tree recurses once a level: a file nested deeper than
// any page the program writes is damaged, and nothing made is kept.
TEST_F(Loader, NestingBeyondTheLimitAbandonsAndFreesEverything) {
    const auto nested = [](std::size_t tables) {
        std::string xml = "<PAGE>";
        for (std::size_t i = 0; i < tables; ++i)
            xml += "<TABLE>";
        for (std::size_t i = 0; i < tables; ++i)
            xml += "</TABLE>";
        return xml + "</PAGE>";
    };
    const std::size_t most = CDataLoader::kMostNesting;
    const std::string whole = LoadedTreeText(nested(most - 1));
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), most);
    EXPECT_NE(whole.find(std::string(2 * (most - 1), ' ') + "Table\n"), std::string::npos);
    EXPECT_EQ(modal.MessageTexts(), QStringList{});

    EXPECT_EQ(AbandonText(nested(most)), "the elements nest more than 256 deep");
    EXPECT_EQ(modal.MessageTexts(),
              QStringList{"This file is damaged: the elements nest more than 256 deep."});
    EXPECT_EQ(LiveElements(ReadLog()), 0);
}

// The creator hands back the site's shared bar wherever a file names it. Put
// inside itself, directly or through another shared bar of an earlier file,
// it would make every walk over the tree go round for ever; put twice inside
// another shared element, it would be destroyed twice with that one.
TEST_F(Loader, SharedElementThatWouldBreakTheTreeAbandons) {
    std::istringstream first(R"(<NAVBAR NAME="b" STATIC="TRUE"><NAVBAR NAME="c" STATIC="TRUE"/>)"
                             R"(</NAVBAR>)");
    std::unique_ptr<CScreen> bar = CDataLoader().Read(first);
    ASSERT_TRUE(bar);
    const struct {
        std::string xml;
        std::string reason;
    } cases[] = {
        {R"(<PAGE><NAVBAR NAME="a" STATIC="TRUE"><TABLE><NAVBAR NAME="a" STATIC="TRUE"/>)"
         R"(</TABLE></NAVBAR></PAGE>)",
         "the shared element \"a\" lies inside itself"},
        {R"(<PAGE><NAVBAR NAME="c" STATIC="TRUE"><NAVBAR NAME="b" STATIC="TRUE"/></NAVBAR>)"
         R"(</PAGE>)",
         "the shared element \"b\" lies inside itself"},
        {R"(<PAGE><NAVBAR NAME="d"><NAVBAR NAME="e" STATIC="TRUE"/><TABLE>)"
         R"(<NAVBAR NAME="e" STATIC="TRUE"/></TABLE></NAVBAR></PAGE>)",
         "the shared element \"e\" lies twice inside another shared element"},
        // A page's layout holds the site's bar twice; inside a bar, it must not.
        {R"(<NAVBAR NAME="f"><LAYOUT><NAVBAR NAME="g" STATIC="TRUE"/>)"
         R"(<NAVBAR NAME="g" STATIC="TRUE"/></LAYOUT></NAVBAR>)",
         "the shared element \"g\" lies twice inside another shared element"},
        {R"(<NAVBAR NAME="h"><NAVBAR NAME="c" STATIC="TRUE"/><NAVBAR NAME="b" STATIC="TRUE"/>)"
         R"(</NAVBAR>)",
         "the shared element \"c\" lies twice inside another shared element"},
    };
    QStringList messages;
    for (const auto& c : cases) {
        EXPECT_EQ(AbandonText(c.xml), c.reason);
        messages << QString::fromStdString("This file is damaged: " + c.reason + ".");
    }
    EXPECT_EQ(TreeText(*bar), "NavBar NAME=\"b\" STATIC=\"TRUE\"\n"
                              "  NavBar NAME=\"c\" STATIC=\"TRUE\"\n");
    EXPECT_EQ(modal.MessageTexts(), messages);
    DestroyUnlessStatic(bar.release());
    App().DestroyStaticObjects();
    EXPECT_EQ(LiveElements(ReadLog()), 0);
}

// A file that ends inside the site's shared bar, which the file's page holds
// already, gives nothing: freeing the page hands the bar to the application,
// which must be the only one to destroy it. A bar file's own bar is given.
TEST_F(Loader, FileEndingInsideASharedElementHeldAlreadyGivesNothing) {
    EXPECT_EQ(
        LoadedTreeText(R"(<PAGE><NAVBAR NAME="x" STATIC="TRUE"/><NAVBAR NAME="x" STATIC="TRUE">)"),
        "(null)");
    std::istringstream barFile(R"(<NAVBAR NAME="y"><NAVELEMENT LINK="home.xml"/></NAVBAR>)");
    std::unique_ptr<CScreen> bar = CDataLoader().Read(barFile);
    ASSERT_TRUE(bar);
    EXPECT_EQ(TreeText(*bar), "NavBar NAME=\"y\"\n  NavBarElement LINK=\"home.xml\"\n");
    DestroyUnlessStatic(bar.release());
    App().DestroyStaticObjects();
    EXPECT_EQ(LiveElements(ReadLog()), 0);
}

TEST_F(Loader, LogsEachStep) {
    LoadedTreeText(R"(<PAGE><LEAF NAME="a"/></PAGE>)");
    const std::string log = ReadLog();
    for (const char* line :
         {"START PAGE", "NEW CPageScreen", "Created :class CPageScreen", "START LEAF",
          "Created :class TestLeaf", "END: LEAF", "Added TestLeaf to Page", "END: PAGE"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(Loader, MissingFileIsTriedInLayoutsFolderThenReported) {
    QDir(folder.path()).mkpath("install/layouts");
    QFile sheet(folder.filePath("install/layouts/sheet.xml"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("<PAGE NAME=\"from layouts\"/>");
    sheet.close();
    QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
    settings.setValue("AppInstallPath", folder.filePath("install"));
    settings.sync();
    qputenv("WEBLOOM_SETTINGS", folder.filePath("settings.ini").toUtf8());

    CDataLoader loader;
    const std::unique_ptr<CScreen> found = loader.Load("sheet.xml");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetAttribute("NAME"), "from layouts");

    EXPECT_FALSE(loader.Load("absent.xml"));
    qunsetenv("WEBLOOM_SETTINGS");
    const QString layouts = folder.filePath("install/layouts");
    EXPECT_EQ(modal.MessageTexts(), QStringList{"Problem opening absent.xml in " + layouts});
}

// A layout sheet's elements nest below the element that reads it, so a sheet
// that names itself is read inside itself only until the limit.
TEST_F(Loader, LayoutSheetNamingItselfStopsAtTheLimit) {
    QDir(folder.path()).mkpath("install/layouts");
    QFile sheet(folder.filePath("install/layouts/loop.xml"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("<LAYOUT VALUE=\"loop.xml\"/>");
    sheet.close();
    QSettings settings(folder.filePath("settings.ini"), QSettings::IniFormat);
    settings.setValue("AppInstallPath", folder.filePath("install"));
    settings.sync();
    qputenv("WEBLOOM_SETTINGS", folder.filePath("settings.ini").toUtf8());

    EXPECT_EQ(LoadedTreeText("<PAGE><LAYOUT VALUE=\"loop.xml\"/></PAGE>"),
              "Page\n  Layout VALUE=\"loop.xml\"\n");
    qunsetenv("WEBLOOM_SETTINGS");
    EXPECT_EQ(modal.MessageTexts(),
              QStringList{"This file is damaged: the elements nest more than 256 deep."});
    EXPECT_EQ(LiveElements(ReadLog()), 0);
}

TEST_F(Loader, ReusedLoaderStartsAfresh) {
    CDataLoader loader;
    std::istringstream first(R"(<PAGE><LEAF NAME="x">)");
    std::unique_ptr<CScreen> text = loader.Read(first);
    std::istringstream second("<PAGE></PAGE>");
    std::unique_ptr<CScreen> page = loader.Read(second);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetClassName(), "Page");
    text.reset();
    page.reset();
    EXPECT_EQ(LiveElements(ReadLog()), 0);
}

} // namespace
