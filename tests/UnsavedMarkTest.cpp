// Which pages hold unsaved changes: every kind of change a shop owner makes
// marks its page (or the site), Save Site takes the marks away, and Close Site
// asks its question only while something is unsaved.
#include "elements/ImageScreen.h"
#include "elements/TextEditor.h"
#include "elements/TextScreen.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/LumoDoc.h"
#include "shell/MainFrame.h"
#include "shop/BasketScreen.h"
#include "shop/CatalogueScreen.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ShellFixture.h"
#include "tests/support/TestPictures.h"
#include "tests/support/TextAccess.h"

#include <QDialog>
#include <QLineEdit>
#include <functional>

namespace {

// The whole text of the question. Changes looks for an entry equal to it; the two tests with
// nothing unsaved expect no message of any wording.
const char kQuestion[] = "Do you want to save your site before closing?";

class UnsavedMark : public ShellFixture {
public:
    // For the table of changes below.
    using ShellFixture::ChooseColour;
    using ShellFixture::ClickBox;
    using ShellFixture::DocNamed;
    using ShellFixture::modal;
    using ShellFixture::QueueProduct;
    using ShellFixture::QueueStyle;
    using ShellFixture::Run;
    using ShellFixture::Type;

    // A shop saved once: home with a picture, a catalogue with one product
    // and the basket.
    void SavedShop() {
        // Each answer is queued before the command that opens its dialog: the dialogs are modal,
        // so an answer queued after Run would come too late.
        StartNewSite("shop", 2);
        QueueStyle(4, "products");
        Run(ID_FILE_NEW);
        // A100 is the product that the rows below edit, delete and describe.
        QueueProduct("Tea pot", "A100", "9.99");
        Run(ID_ADD_PRODUCT);
        QueueStyle(5);
        QueueDetails("Rosie's");
        Run(ID_FILE_NEW);
        Run(ID_FILE_SAVE);
        // The starting point has to be unmarked, or a row would pass without its change having
        // done anything.
        ASSERT_FALSE(Frame().IsSiteModified());
        modal.ClearMessages();
    }
    // The company is copied into the lambda, which runs later, when the dialog opens and the
    // caller's string may be gone.
    void QueueDetails(const QString& company) {
        modal.QueueDialog([=](QDialog& dialog) {
            Box(dialog, "companyName")->setText(company);
            Press(dialog, "OK");
        });
    }
    void ChoosePicture(const std::string& page, const std::string& slot) {
        const QString file = home.filePath("pictures/pot.jpg");
        ASSERT_TRUE(testpictures::WriteJpeg(file, QSize(30, 20)));
        // A slot that holds another kind of object gives null here, and the failure then names the
        // slot.
        auto* picture = dynamic_cast<CImageScreen*>(DocNamed(page)->FindObject(slot));
        ASSERT_NE(picture, nullptr) << slot;
        modal.QueueFile(file);
        picture->OnClick();
        Settle();
    }
    // Reads Qt's modified flag of the page's frame window. The page has to be open, since its
    // frame is used at once.
    bool Marked(const std::string& page) {
        return app->GetDocManager().GetFrame(DocNamed(page))->isWindowModified();
    }
};

struct Change {
    // Becomes the end of the test's name, as in
    // "Kinds/Changes.MarkThePageAndAreAskedAboutAtClose/Typing", so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void(UnsavedMark&)> make;
    const char* page; // the page marked; "" when only the site is
};

// GoogleTest finds this by the argument's type and prints the row's name in place of its raw
// bytes.
void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

class Changes : public UnsavedMark, public ::testing::WithParamInterface<Change> {};

TEST_P(Changes, MarkThePageAndAreAskedAboutAtClose) {
    SavedShop();
    GetParam().make(*this);
    EXPECT_TRUE(Frame().IsSiteModified());
    EXPECT_TRUE(Frame().isWindowModified());
    if (*GetParam().page) {
        EXPECT_TRUE(Marked(GetParam().page));
    }
    CloseSite();
    // Looks for the question among the messages, because a row may bring up others first:
    // DeletedProduct and DeletedPage each answer one of their own.
    EXPECT_TRUE(Messages().contains(kQuestion)) << Messages().join('\n').toStdString();
}

const Change kChanges[] = {
    {"Typing", [](UnsavedMark& t) { t.Type(t.DocNamed("home"), "heading", "Welcome"); }, "home"},
    {"Picture", [](UnsavedMark& t) { t.ChoosePicture("home", "picture"); }, "home"},
    // Every page's file names the banner.
    {"Banner", [](UnsavedMark& t) { t.ChoosePicture("basket", "stdmain1_logo"); }, "products"},
    {"NewProduct",
     [](UnsavedMark& t) {
         t.QueueProduct("Cup", "B200", "2");
         dynamic_cast<CCatalogueScreen*>(t.DocNamed("products")->FindObject("cat"))
             ->AddNewProduct();
     },
     "products"},
    {"EditedProduct",
     [](UnsavedMark& t) {
         t.QueueProduct("Big pot", "A100", "12");
         t.ClickBox("A100");
     },
     "products"},
    {"DeletedProduct",
     [](UnsavedMark& t) {
         t.modal.QueueDialog([](QDialog& dialog) { Press(dialog, "&Delete Product"); });
         t.modal.QueueAnswer(platform::Answer::Ok);
         t.ClickBox("A100");
     },
     "products"},
    {"ProductDescription",
     [](UnsavedMark& t) { t.Type(t.DocNamed("products"), "A100description", "Blue china"); },
     "products"},
    {"Colours",
     [](UnsavedMark& t) { t.ChooseColour(ID_EDIT_BACKGROUND_COLOUR, QColor(0xff, 0xee, 0xdd)); },
     "home"},
    {"MetaTags",
     [](UnsavedMark& t) {
         t.modal.QueueDialog([](QDialog& dialog) {
             Box(dialog, "keywords")->setText("tea, cakes");
             Press(dialog, "OK");
         });
         t.Run(ID_EDIT_META_TAGS);
     },
     ""},
    {"ECommerceDetails",
     [](UnsavedMark& t) {
         t.QueueDetails("Rosie's Tea Rooms");
         dynamic_cast<CBasketScreen*>(t.DocNamed("basket")->FindObject("basketObj"))
             ->EditECommerceDetails();
     },
     "basket"},
    {"NewPage",
     [](UnsavedMark& t) {
         t.QueueStyle(0, "news");
         t.Run(ID_FILE_NEW);
     },
     "news"},
    {"DeletedPage",
     [](UnsavedMark& t) {
         t.modal.QueueAnswer(platform::Answer::Yes);
         t.Run(ID_FILE_CLOSE); // the basket is in front
         ASSERT_EQ(t.DocNamed("basket"), nullptr);
     },
     ""},
};

INSTANTIATE_TEST_SUITE_P(Kinds, Changes, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnsavedMark, LookingAndCancellingChangeNothing) {
    SavedShop();
    CloseSite();
    OpenSite("shop");
    ASSERT_EQ(Frame().GetDocCount(), 3);
    // Clicking into texts, and dialogs cancelled.
    for (const std::string page : {"home", "products"}) {
        Text(DocNamed(page), page == "home" ? "heading" : "A100description")
            ->BeginEditing()
            ->setFocus();
        Settle();
    }
    modal.QueueDialog([](QDialog& dialog) { Press(dialog, "&Cancel"); });
    ClickBox("A100");
    ChooseColour(ID_EDIT_TEXT_COLOUR, std::nullopt);
    EXPECT_FALSE(Frame().IsSiteModified());
    EXPECT_FALSE(Frame().isWindowModified());
    for (const std::string page : {"home", "products", "basket"})
        EXPECT_FALSE(Marked(page)) << page;
    Run(ID_CLOSE_SITE);
    EXPECT_EQ(Messages(), QStringList());
    EXPECT_EQ(Frame().GetDocCount(), 0);
}

TEST_F(UnsavedMark, SaveTakesTheMarksAway) {
    SavedShop();
    Type(DocNamed("home"), "heading", "Welcome");
    // Without this, the check after the save would also pass for a mark that had not been set.
    ASSERT_TRUE(Marked("home"));
    Run(ID_FILE_SAVE);
    EXPECT_FALSE(Marked("home"));
    EXPECT_FALSE(Frame().isWindowModified());
    Run(ID_CLOSE_SITE);
    EXPECT_EQ(Messages(), QStringList());
}

} // namespace
