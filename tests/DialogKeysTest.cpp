// Every dialog by keyboard alone: each field has a label whose Alt+letter
// reaches it (or is reached by Tab, where it has no label), and no letter
// means two things in one dialog.
#include "platform/Hosting.h"
#include "shell/AboutDlg.h"
#include "shell/AppStart.h"
#include "shell/BannerPicker.h"
#include "shell/ColourDialog.h"
#include "shell/HostingSettingsDialog.h"
#include "shell/MetaEditor.h"
#include "shell/PasswordDialog.h"
#include "shell/PreviewAddressDialog.h"
#include "shell/RenamePageDialog.h"
#include "shell/SiteNamePicker.h"
#include "shell/SiteQueries.h"
#include "shell/StylePicker.h"
#include "shell/WebPreviewDialog.h"
#include "shop/ECommerceDialog.h"
#include "shop/ProductDialog.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ModelFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <functional>
#include <memory>

namespace {

// Stands in for a site of two documents with no page or element found by name. The count is 2
// because a first page (count 1) gets a fixed, read-only name in the style picker.
class NoPages : public ISiteQueries {
public:
    int GetDocCount() const override { return 2; }
    bool PageExists(const std::string&) const override { return false; }
    CScreen* FindInSite(const std::string&) const override { return nullptr; }
};

// An empty key file means none is set: the Ftp rows below pass "", the Sftp row passes a path.
platform::HostingSettings OtherHost(platform::HostingProtocol protocol, const QString& keyFile) {
    platform::HostingSettings hosting;
    hosting.host = "ftp.other.example";
    hosting.isServiceHost = false;
    hosting.protocol = protocol;
    hosting.keyFile = keyFile;
    return hosting;
}

// Protocol and key file keep the defaults of HostingSettings, so a change of those defaults
// changes what these rows test.
platform::HostingSettings ServiceHost() {
    platform::HostingSettings hosting;
    hosting.host = "ftp.skyvane.example";
    hosting.isServiceHost = true;
    return hosting;
}

// The table holds a factory instead of a dialog, because it is built before main and Qt allows no
// widget until the application object exists. It also gives each test a fresh dialog.
struct DialogCase {
    const char* title;
    // Fields with no label of their own, by object name, and how they are reached.
    QMap<QString, QString> reachedOtherwise;
    // A dialog may keep the site reference. The tests pass the fixture's own site, which outlives
    // the dialog held in the test body.
    std::function<std::unique_ptr<QDialog>(const ISiteQueries&)> make;
};

// GoogleTest finds this by the argument's namespace and prints the title in failures instead of
// the raw bytes of the struct.
void PrintTo(const DialogCase& c, std::ostream* out) {
    *out << c.title;
}

// Each title ends up in a test name, so it must be unique here and use only letters, digits and
// underscores. A new dialog needs one row to get both parameterised tests.
const DialogCase kDialogs[] = {
    {"StyleSelection",
     {{"styleList", "focused when the dialog opens, first in the Tab order"}},
     [](const ISiteQueries& site) {
         return std::make_unique<CStylePicker>(nullptr, site);
     }},
    {"SiteName",
     {},
     [](const ISiteQueries&) {
         return std::make_unique<CQXSiteNamePicker>(nullptr);
     }},
    // A title from an old site's file is shown as it is, never as a mnemonic.
    {"RenamePage",
     {},
     [](const ISiteQueries& site) {
         // The lone '&' in the title is the point of this row: put unescaped into a label that has
         // its own letter, it would count as a second mark and fail the test.
         return std::make_unique<CRenamePageDialog>(
             nullptr, site, CRenamePageDialog::Page{"tea_coffee", "tea & coffee", false});
     }},
    {"Start",
     {},
     [](const ISiteQueries&) {
         return std::make_unique<CAppStart>(nullptr);
     }},
    {"Banner",
     {},
     [](const ISiteQueries&) {
         return std::make_unique<CQXBannerPicker>(nullptr);
     }},
    {"Colours",
     {},
     [](const ISiteQueries&) {
         return std::make_unique<CColourDialog>(nullptr);
     }},
    {"MetaTags",
     {},
     [](const ISiteQueries&) {
         return std::make_unique<CMetaEditor>(nullptr);
     }},
    {"About",
     {},
     [](const ISiteQueries&) {
         return std::make_unique<CAboutDlg>();
     }},
    {"HostingDefaults",
     {},
     [](const ISiteQueries&) {
         // The same class is built here with empty strings and a null last argument, and in the
         // next row with a folder, a name and a callback, so that both forms are checked.
         return std::make_unique<CHostingSettingsDialog>(QString(), QString(), nullptr);
     }},
    {"HostingOfSite",
     {},
     [](const ISiteQueries&) {
         return std::make_unique<CHostingSettingsDialog>("/tmp/shop1", "shop1", [] {});
     }},
    {"UploadToService",
     {},
     [](const ISiteQueries&) {
         return std::make_unique<CPasswordDialog>(
             ServiceHost(), [] { return std::string("shop1"); }, [] {});
     }},
    {"UploadToOtherHost",
     {},
     [](const ISiteQueries&) {
         return std::make_unique<CPasswordDialog>(
             OtherHost(platform::HostingProtocol::Ftp, ""), [] { return std::string("shop1"); },
             [] {});
     }},
    {"CheckTheServer",
     {},
     [](const ISiteQueries&) {
         return std::make_unique<CPasswordDialog>(
             ServiceHost(), [] { return std::string("shop1"); }, [] {},
             CPasswordDialog::Purpose::CheckServer);
     }},
    // A file name of the user's own is shown as it is, never as a mnemonic.
    {"UploadWithKeyFile",
     {},
     [](const ISiteQueries&) {
         // Unescaped, "shop&home" would claim Alt+H.
         return std::make_unique<CPasswordDialog>(
             OtherHost(platform::HostingProtocol::Sftp, "/keys/shop&home"),
             [] { return std::string("shop1"); }, [] {});
     }},
    {"PreviewOfService",
     {},
     [](const ISiteQueries&) {
         return std::make_unique<CWebPreviewDialog>("/tmp/shop1", ServiceHost(), "shop1", [] {});
     }},
    {"PreviewAsksForAddress",
     {},
     [](const ISiteQueries&) {
         return std::make_unique<CWebPreviewDialog>(
             "/tmp/shop1", OtherHost(platform::HostingProtocol::Ftp, ""), "shop1");
     }},
    {"PreviewAddress",
     {},
     [](const ISiteQueries&) {
         return std::make_unique<CPreviewAddressDialog>("http://127.0.0.1:8000/index.html");
     }},
    {"Product",
     {},
     [](const ISiteQueries&) {
         return std::make_unique<CProductDialog>();
     }},
    {"ECommerce",
     {},
     [](const ISiteQueries&) {
         return std::make_unique<CECommerceDialog>();
     }},
};

// The text as shown: "&&" is one ampersand, a single '&' marks the mnemonic.
int MnemonicMarks(const QString& text) {
    // "&Name" gives 1, "tea && coffee" gives 0 and "a&b&c" gives 2.
    int marks = 0;
    for (int i = 0; i < text.size(); ++i) {
        // A '&' at the very end has no letter to mark. Testing for it here also keeps text[i + 1]
        // below within the string.
        if (text[i] != '&' || i + 1 == text.size())
            continue;
        if (text[i + 1] != '&')
            ++marks;
        // Steps over the character after the '&' too, so that a pair is used up together: "&&N"
        // gives 0, while "&&&N" gives 1, from its third '&'.
        ++i;
    }
    return marks;
}

// The text in which a '&' marks a mnemonic: a label's only with a buddy,
// else the label shows the '&' as it is.
QString MnemonicText(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->buddy() ? label->text() : QString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title();
    // Other widgets give an empty text, which the caller sees as no marks and no mnemonic.
    return {};
}

// Decides which widgets the test demands a label for. A new kind of field used in a dialog must be
// added here, or it goes unchecked.
bool IsInputField(QWidget* widget) {
    // The line edit inside a spin box or combo box is its owner's.
    if (qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) ||
        qobject_cast<QComboBox*>(widget->parentWidget()))
        return false;
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) ||
           qobject_cast<QPlainTextEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
           qobject_cast<QComboBox*>(widget) || qobject_cast<QListWidget*>(widget);
}

// Falls back to the class name, so that a failure still says something about a field without an
// object name.
QString Named(QWidget* widget) {
    return widget->objectName().isEmpty() ? QString(widget->metaObject()->className())
                                          : widget->objectName();
}

// TEST_F may use this fixture as well, as the product test at the end does, but such a test must
// not call GetParam, which has no value there.
class DialogKeys : public ModelFixture, public ::testing::WithParamInterface<DialogCase> {
protected:
    NoPages site;
};

// Works in three passes: collect the labels by the field they lead to, check each enabled field
// against that map, then look for a letter used twice among all the mnemonics.
TEST_P(DialogKeys, FieldsHaveMnemonicsAndNoLetterTwice) {
    const DialogCase& c = GetParam();
    const std::unique_ptr<QDialog> dialog = c.make(site);

    QMap<QWidget*, QLabel*> labelOf;
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->buddy())
            continue;
        // A buddy alone is not enough: without a marked letter the label gives no key to press.
        EXPECT_FALSE(QKeySequence::mnemonic(label->text()).isEmpty())
            << label->text().toStdString();
        // If two labels share a field the later one replaces the earlier, which does no harm, as
        // only the presence of a label is asked below.
        labelOf[label->buddy()] = label;
    }

    for (QWidget* field : dialog->findChildren<QWidget*>()) {
        // A disabled field cannot take the focus, so it needs no label.
        if (!IsInputField(field) || !field->isEnabled())
            continue;
        const QString name = Named(field);
        // An exemption lasts only while it is true: once styleList gets a label, its row in the
        // table fails and must be cleared.
        if (c.reachedOtherwise.contains(field->objectName())) {
            EXPECT_FALSE(labelOf.contains(field)) << name.toStdString() << " is labelled now";
            EXPECT_TRUE(field->focusPolicy() & Qt::TabFocus) << name.toStdString();
        } else {
            EXPECT_TRUE(labelOf.contains(field)) << name.toStdString() << " has no label";
        }
    }

    QMap<QKeySequence, QString> used;
    for (QWidget* widget : dialog->findChildren<QWidget*>()) {
        // The dialog is not shown in this test, so isVisible would be false throughout.
        // isVisibleTo tells whether the widget would appear along with the dialog, and leaves out
        // those hidden on purpose.
        if (!widget->isVisibleTo(dialog.get()))
            continue;
        const QString text = MnemonicText(widget);
        // QKeySequence::mnemonic reports the first mark alone, so a second one in the same text
        // has to be counted separately.
        EXPECT_LE(MnemonicMarks(text), 1) << text.toStdString();
        const QKeySequence mnemonic = QKeySequence::mnemonic(text);
        if (mnemonic.isEmpty())
            continue;
        // Mnemonics come back in upper case, so "&Name" and "Ca&ncel" are both Alt+N and clash.
        EXPECT_FALSE(used.contains(mnemonic))
            << mnemonic.toString().toStdString() << ": " << used.value(mnemonic).toStdString()
            << " and " << text.toStdString();
        used[mnemonic] = text;
    }
}

// Alt and the label's letter put the focus in the label's field.
TEST_P(DialogKeys, AltLetterReachesEveryLabelledField) {
    const std::unique_ptr<QDialog> dialog = GetParam().make(site);
    dialog->show();
    dialog->activateWindow();
    // Focus and shortcuts work only in an active window, so going on without one would fail for
    // the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->buddy() || !label->buddy()->isEnabled())
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(label->text());
        if (mnemonic.isEmpty())
            continue; // the test above names it
        // From somewhere else, so that the key has something to do.
        if (dialog->focusWidget() == label->buddy())
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
        // If the focus were still in the field, the check below would pass even when the mnemonic
        // did nothing.
        ASSERT_NE(dialog->focusWidget(), label->buddy());
        // The first and only combination of the sequence: "&Price" gives the key P with the Alt
        // modifier.
        const QKeyCombination keys = mnemonic[0];
        // Sent to whichever widget has the focus, as a real key would be; it is the label's
        // shortcut that must move the focus on.
        QTest::keyClick(dialog->focusWidget(), keys.key(), keys.keyboardModifiers());
        EXPECT_EQ(dialog->focusWidget(), label->buddy()) << label->text().toStdString();
    }
}

// The title closes the test's name, as in
// Dialogs/DialogKeys.AltLetterReachesEveryLabelledField/Product.
INSTANTIATE_TEST_SUITE_P(Dialogs, DialogKeys, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::string(info.param.title); });

// A product from start to finish without the mouse.
TEST_F(DialogKeys, ProductFilledInByKeyboardAlone) {
    CProductDialog dialog;
    dialog.SetName("Pot");
    // Queued before DoModal, which holds the test up until the dialog closes. An ASSERT in here
    // leaves just this function, not the test.
    modal.QueueDialog([](QDialog& shown) {
        shown.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
        QTest::keyClick(shown.focusWidget(), Qt::Key_P, Qt::AltModifier);
        // The name is checked after each jump, so that a changed letter shows up here and not as
        // text in the wrong box.
        ASSERT_EQ(shown.focusWidget()->objectName(), "price");
        QTest::keyClicks(shown.focusWidget(), "4.50"); // over the price, selected
        QTest::keyClick(shown.focusWidget(), Qt::Key_O, Qt::AltModifier);
        ASSERT_EQ(shown.focusWidget()->objectName(), "productCode");
        QTest::keyClicks(shown.focusWidget(), "T1");
        QTest::keyClick(shown.focusWidget(), Qt::Key_N, Qt::AltModifier);
        ASSERT_EQ(shown.focusWidget()->objectName(), "productName");
        // Replaces "Pot": a line edit reached by its shortcut has its text selected. Otherwise the
        // name would become "PotTeapot".
        QTest::keyClicks(shown.focusWidget(), "Teapot");
        QTest::keyClick(shown.focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.DoModal(), 1);
    EXPECT_EQ(dialog.GetName(), "Teapot");
    EXPECT_EQ(dialog.GetCode(), "T1");
    // The price is a whole number of ten-thousandths: 4.50 * 10000 = 45000.
    EXPECT_EQ(dialog.GetPrice(), 45000);
}

} // namespace
