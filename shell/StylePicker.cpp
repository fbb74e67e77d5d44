/*
 * Asks for the style and name of a new page. Choosing a style suggests a name until the user types
 * one, and nameTyped_ tells the two apart. OK copies the box into pageName_ and closes the dialog
 * once CheckChoice accepts name and style against the open site. DoModal then answers the style's
 * row, or -1 when the dialog was closed without OK.
 */
#include "shell/StylePicker.h"

#include "platform/DialogButtons.h"

#include "platform/Log.h"
#include "platform/Modal.h"
#include "shell/PageNames.h"
#include "shell/SiteQueries.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// A row of the list: its caption and the resource path of its picture.
struct Style {
    const char* text;
    const char* picture;
};

// List position = style number.
const Style kStyles[] = {
    {"Simple Text", ":/bitmaps/style-simple-text.png"},
    {"Two Columns of Text", ":/bitmaps/style-two-columns.png"},
    {"Single Column Text and Picture", ":/bitmaps/style-text-and-picture.png"},
    {"Two Columns of Pictures and Text", ":/bitmaps/style-pictures-and-text.png"},
    {"Catalogue / Products Page", ":/bitmaps/style-catalogue.png"},
    {"Shopping Basket / Order Page", ":/bitmaps/style-basket.png"},
};

// Rows of kStyles counted from 0. OnStyleChosen and CheckChoice compare the chosen row with them,
// so reordering the table means changing these too.
constexpr int kCatalogueStyle = 4;
constexpr int kBasketStyle = 5;

} // namespace

CStylePicker::CStylePicker(QWidget* parent, const ISiteQueries& site)
    : QDialog(parent), site_(site), styleList_(new QListWidget(this)),
      nameBox_(new QLineEdit(this)) {
    setWindowTitle("Style Selection");

    styleList_->setObjectName("styleList");
    styleList_->setViewMode(QListView::IconMode);
    styleList_->setIconSize(QSize(96, 57));
    styleList_->setSelectionMode(QAbstractItemView::SingleSelection);
    styleList_->setMovement(QListView::Static);
    styleList_->setResizeMode(QListView::Adjust);
    styleList_->setWrapping(true);
    styleList_->setWordWrap(true);
    // Room for all six, three to a row, without scrolling.
    const QSize cell(146, 96);
    styleList_->setGridSize(cell);
    // Three cells by two plus a margin: 3 * 146 + 24 = 462 wide and 2 * 96 + 8 = 200 high.
    styleList_->setMinimumSize(3 * cell.width() + 24, 2 * cell.height() + 8);
    // The chosen style stays visible while the user types the name.
    QPalette palette = styleList_->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    styleList_->setPalette(palette);
    for (const Style& style : kStyles) {
        platform::WriteLog("NEW CBitmap");
        styleList_->addItem(new QListWidgetItem(QIcon(QPixmap(style.picture)), style.text));
    }
    // A style chosen with the keys fills the name in as a click does. The
    // selection, not the current item, is the chosen style.
    connect(styleList_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { OnStyleClicked(styleList_->row(item)); });
    // The keys arrive here alone. A click that changes the selection comes here and then to
    // OnStyleClicked, which repeats the same suggestion harmlessly.
    connect(styleList_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = styleList_->selectedItems();
        if (!selected.isEmpty())
            OnStyleChosen(styleList_->row(selected.front()));
    });

    auto* note = new QLabel(
        "Select a page style from those shown above, and enter a brief &name for the page in "
        "the text box below. The first page must always be called home, and the shopping "
        "basket page basket; these names are greyed out and cannot be edited.",
        this);
    note->setWordWrap(true);

    nameBox_->setObjectName("pageName");
    nameBox_->setMaxLength(48);
    // Emptied by the owner, the box takes suggestions again.
    connect(nameBox_, &QLineEdit::textEdited, this,
            [this](const QString& text) { nameTyped_ = !text.isEmpty(); });
    note->setBuddy(nameBox_);

    QHBoxLayout* buttons = MakeButtonRow(
        *this, [this] { OnOK(); }, true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(styleList_, 1);
    layout->addWidget(note);
    layout->addWidget(nameBox_);
    layout->addLayout(buttons);

    // The style first, then its name, as the dialog shows them.
    setTabOrder(styleList_, nameBox_);
    styleList_->setFocus();
    // Chosen, not just current: the list draws its current item much as a
    // chosen one, and OK takes only a chosen one.
    styleList_->setCurrentRow(0);
    // Set after the row is chosen. OnStyleChosen leaves a first page's name alone, so home stays
    // whatever style is picked.
    if (IsFirstPage())
        SetName("home", true);
}

int CStylePicker::DoModal() {
    chosenStyle_ = -2;
    // OnOK stores the row even when its check then fails, so leaving without OK has to put -1
    // back.
    if (platform::RunModal(*this) != QDialog::Accepted)
        chosenStyle_ = -1;
    return chosenStyle_;
}

// Escape and the window's close button come through here in a QDialog.
void CStylePicker::reject() {
    chosenStyle_ = -1;
    QDialog::reject();
}

bool CStylePicker::IsFirstPage() const {
    return site_.GetDocCount() == 1;
}

// setText does not send textEdited, so the box's handler does not take a suggestion for typing;
// nameTyped_ is cleared here to match.
void CStylePicker::SetName(const char* name, bool readOnly) {
    nameBox_->setText(name);
    nameBox_->setReadOnly(readOnly);
    pageName_ = name;
    nameTyped_ = false;
}

void CStylePicker::OnStyleChosen(int style) {
    // A name the owner typed is theirs; only a suggested one gives way.
    if (IsFirstPage() || nameTyped_)
        return;
    // A style without a fixed suggestion empties the box, so going from the catalogue to Simple
    // Text does not leave "catalogue" behind. The basket's name is locked, as CheckChoice accepts
    // no other.
    switch (style) {
    case kCatalogueStyle:
        SetName("catalogue", false);
        break;
    case kBasketStyle:
        SetName("basket", true);
        break;
    default:
        SetName("", false);
        break;
    }
}

// After a click the owner's next keys go to the name, and replace a
// suggested one rather than add to it.
void CStylePicker::OnStyleClicked(int style) {
    OnStyleChosen(style);
    // A locked name, home or basket, cannot be typed over, so the keys stay with the list.
    if (nameBox_->isReadOnly())
        return;
    nameBox_->setFocus(Qt::MouseFocusReason);
    if (!nameTyped_)
        nameBox_->selectAll();
}

// The name is taken from the box, as typing does not update pageName_. A failed check leaves the
// dialog open for another try.
void CStylePicker::OnOK() {
    pageName_ = nameBox_->text().toStdString();
    const QList<QListWidgetItem*> selected = styleList_->selectedItems();
    if (selected.isEmpty()) {
        platform::MessageBox("Please pick a style.");
        return;
    }
    const int style = styleList_->row(selected.front());
    chosenStyle_ = style;
    if (CheckChoice(style))
        accept();
}

// The first rule broken is the one reported, and the order counts: the basket correction near the
// end changes pageName_ for the tests after it.
bool CStylePicker::CheckChoice(int style) {
    if (pageName_.empty()) {
        platform::MessageBox("Please enter a name for the page");
        return false;
    }
    // Compared in the form PageNameOf gives, while the message shows the name as typed.
    if (site_.PageExists(PageNameOf(pageName_))) {
        platform::MessageBox("There is already a page called " + pageName_);
        return false;
    }
    if (style == kBasketStyle && site_.FindInSite("basketObj")) {
        platform::MessageBox("You can only have one basket.\nPlease select another style.");
        return false;
    }
    if (pageName_ == "basket" && style != kBasketStyle) {
        platform::MessageBox("Only shopping basket pages can be called basket.");
        return false;
    }
    // The one rule the user may overrule. The question is asked only for a catalogue called home;
    // any answer but Yes keeps the dialog open.
    if (pageName_ == "home" && style == kCatalogueStyle &&
        platform::MessageBox("A catalogue page is not recommended as a home page.Proceed anyway?",
                             "", platform::Buttons::YesNo) != platform::Answer::Yes)
        return false;
    if (pageName_ == "home" && style == kBasketStyle) {
        platform::MessageBox(
            "You can't have a shopping basket as your home page.\nPlease choose another style.");
        return false;
    }
    if (IsReservedPageName(site_, PageNameOf(pageName_))) {
        platform::MessageBox("Sorry, this name is reserved for server use. Please enter another.");
        return false;
    }
    // Corrected, not refused: someone who typed "shop" is told, then SetName puts "basket" in the
    // box and in pageName_, and the checks go on with it.
    if (style == kBasketStyle && pageName_ != "basket") {
        platform::MessageBox("Sorry, the shopping basket page must be called basket.");
        SetName("basket", true);
    }
    if (!IsNameText(pageName_)) {
        platform::MessageBox("Please use letters, numbers, hyphen's and underscores only.");
        return false;
    }
    if (style == kCatalogueStyle && site_.FindInSite("cat")) {
        platform::MessageBox("Only one catalogue page allowed per site.\nIf more products are "
                             "required, please add them to the page at the bottom.");
        return false;
    }
    return true;
}
