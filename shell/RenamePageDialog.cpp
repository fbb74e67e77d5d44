/*
 * Asks for a page's new name and closes on OK only when the typed text passes a chain of checks.
 * The caller builds the dialog with the page and the site's queries, runs DoModal and, on
 * Accepted, reads the name. A refused name brings its own message and leaves the dialog open with
 * the text still in the box. The site is held by reference, so it must outlive the dialog.
 */
#include "shell/RenamePageDialog.h"

#include "platform/DialogButtons.h"
#include "platform/Modal.h"
#include "shell/PageNames.h"
#include "shell/SiteQueries.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <utility>

CRenamePageDialog::CRenamePageDialog(QWidget* parent, const ISiteQueries& site, Page page)
    : QDialog(parent), site_(site), page_(std::move(page)), nameBox_(new QLineEdit(this)) {
    setWindowTitle("Rename Page");
    const QString shown = QString::fromStdString(page_.shown);
    // A single & in a label marks the shortcut letter, so one in the page's name is doubled to
    // show as itself: "Q&A" goes in as "Q&&A". The replacement works on a copy, as the box below
    // needs the plain name.
    QLabel* intro = MakeParagraph(
        "Enter a new &name for the page \"" + QString(shown).replace('&', "&&") +
            "\". The navigation bar shows it, and the page's file and web address take it.",
        this);
    nameBox_->setObjectName("pageName");
    nameBox_->setMaxLength(48);
    nameBox_->setText(shown);
    intro->setBuddy(nameBox_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(nameBox_);
    layout->addLayout(MakeButtonRow(
        *this, [this] { OnOK(); }, true));
    resize(360, sizeHint().height());
}

int CRenamePageDialog::DoModal() {
    // Typing replaces the old name; the arrow keys keep it for a small change.
    nameBox_->selectAll();
    nameBox_->setFocus();
    return platform::RunModal(*this);
}

void CRenamePageDialog::OnOK() {
    const std::string typed = nameBox_->text().toStdString();
    if (!IsNameAllowed(typed))
        return;
    pageName_ = typed;
    accept();
}

bool CRenamePageDialog::IsNameAllowed(const std::string& typed) const {
    if (typed.empty()) {
        platform::MessageBox("Please enter a name for the page");
        return false;
    }
    const QString name = QString::fromStdString(PageNameOf(typed));
    // Without this test a change of letter case alone could be refused as a clash with the page
    // itself: "About" counts as the own name of a page named "about".
    const bool ownName = name.compare(QString::fromStdString(page_.name), Qt::CaseInsensitive) == 0;
    if (!ownName && site_.PageExists(name.toStdString())) {
        platform::MessageBox("There is already a page called " + typed);
        return false;
    }
    if (typed == "basket") {
        platform::MessageBox("Only shopping basket pages can be called basket.");
        return false;
    }
    // The question is put only for a catalogue page. Yes does not accept the name yet, as the
    // checks below still apply.
    if (typed == "home" && page_.holdsCatalogue &&
        platform::MessageBox("A catalogue page is not recommended as a home page.Proceed anyway?",
                             "", platform::Buttons::YesNo) != platform::Answer::Yes)
        return false;
    if (IsReservedPageName(site_, name.toStdString())) {
        platform::MessageBox("Sorry, this name is reserved for server use. Please enter another.");
        return false;
    }
    if (!IsNameText(typed)) {
        platform::MessageBox("Please use letters, numbers, hyphen's and underscores only.");
        return false;
    }
    return true;
}
