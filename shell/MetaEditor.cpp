/*
 * Asks for a comma-separated list of keywords in a modal dialog that also explains what they are
 * for. The caller sets the keywords, runs DoModal and reads them back. The stored string and the
 * text box are separate: DoModal fills the box from the string, and only OnOK copies the other
 * way. Text that fails the storage check is refused there, with the dialog left open.
 */
#include "shell/MetaEditor.h"

#include "model/FileText.h"
#include "platform/DialogButtons.h"
#include "platform/Modal.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

CMetaEditor::CMetaEditor(QWidget* parent) : QDialog(parent), keywordsBox_(new QLineEdit(this)) {
    setWindowTitle("Meta-Tag Entry");

    auto* example = new QLabel("camel, camels, shop, sale, buy, accessory, animal, quadruped, "
                               "spitting",
                               this);
    example->setWordWrap(true);
    example->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    example->setMargin(4);
    example->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* separator = new QFrame(this);
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    keywordsBox_->setObjectName("keywords");

    // The row gets OnOK rather than accept, so that the typed text is checked before the dialog
    // closes.
    QHBoxLayout* buttons = MakeButtonRow(
        *this, [this] { OnOK(); }, true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeParagraph("Meta tags make it easier for Internet search engines to "
                                    "categorise your Web pages, and thus make it easier for people "
                                    "to find your site through a search engine.",
                                    this));
    layout->addWidget(MakeParagraph("Although not compulsory, this dialog allows you to enter a "
                                    "string of keywords, separated by commas, which will be added "
                                    "to the meta tags of your Web page.",
                                    this));
    layout->addWidget(MakeParagraph("For example, a shop selling camels and everything a camel "
                                    "needs might use:",
                                    this));
    layout->addWidget(example);
    layout->addWidget(separator);
    QLabel* keywordsLabel =
        MakeParagraph("Enter a set of &keywords for your site in the text box below:-", this);
    // The label's &k moves the focus to the box only through this buddy link.
    keywordsLabel->setBuddy(keywordsBox_);
    layout->addWidget(keywordsLabel);
    layout->addWidget(keywordsBox_);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(400, 300);
}

int CMetaEditor::DoModal() {
    // Filled on every run, so text left in the box by an earlier Cancel does not come back.
    keywordsBox_->setText(QString::fromStdString(keywords_));
    keywordsBox_->setFocus();
    return platform::RunModal(*this) == QDialog::Accepted ? 1 : 0;
}

void CMetaEditor::OnOK() {
    const QString typed = keywordsBox_->text();
    // The keywords are kept in an attribute of the home page's file, where a
    // quote or a line break would end the attribute and lose the rest.
    if (CannotBeStoredInAttribute(typed)) {
        platform::MessageBox("Keywords cannot contain double quotes or line breaks.");
        // The dialog is still open and keywords_ untouched, so the user can correct the text.
        return;
    }
    keywords_ = typed.toStdString();
    accept();
}
