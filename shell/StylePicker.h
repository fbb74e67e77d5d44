#pragma once

#include <QDialog>
#include <string>

class ISiteQueries;
class QLineEdit;
class QListWidget;

// Asks for a new page's style and name, and keeps the site's naming rules:
// the first page is "home", the basket page "basket", one basket and one
// catalogue per site, and no page takes a file the site keeps for itself
// (the catalogue's, the navigation bar's) or another page's, in any case.
class CStylePicker : public QDialog {
    Q_OBJECT

public:
    CStylePicker(QWidget* parent, const ISiteQueries& site);

    // The chosen style, 0 to 5, or -1 when the user cancelled.
    int DoModal();
    // The name as typed (UTF-8); NAME is made from it by the page.
    std::string GetPageName() const { return pageName_; }

    void reject() override;

private:
    bool IsFirstPage() const;
    // Clicked, or moved to with the keys.
    void OnStyleChosen(int style);
    void OnStyleClicked(int style);
    void OnOK();
    // The checks of the OK button, in order; false leaves the dialog open.
    bool CheckChoice(int style);
    void SetName(const char* name, bool readOnly);

    const ISiteQueries& site_;
    int chosenStyle_ = -2;
    std::string pageName_;
    // The box holds a name the owner typed, not one the dialog put there.
    bool nameTyped_ = false;
    QListWidget* styleList_; // owned by the dialog
    QLineEdit* nameBox_;     // owned by the dialog
};
