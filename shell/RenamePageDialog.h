#pragma once

#include <QDialog>
#include <string>

class ISiteQueries;
class QLineEdit;

// Asks for a page's new name, with the naming rules of New Page: not empty,
// no other page's name in any letter case, no file the site keeps for
// itself, and only letters, digits, spaces, hyphens and underscores.
class CRenamePageDialog : public QDialog {
    Q_OBJECT

public:
    // The page being renamed.
    struct Page {
        std::string name;  // its NAME, which it may keep in other letters
        std::string shown; // what the owner sees it called
        bool holdsCatalogue = false;
    };

    CRenamePageDialog(QWidget* parent, const ISiteQueries& site, Page page);

    // QDialog::Accepted after OK with a name that keeps the rules.
    int DoModal();
    // The name as typed (UTF-8); the page's NAME is made from it.
    std::string GetPageName() const { return pageName_; }

private:
    void OnOK();
    bool IsNameAllowed(const std::string& typed) const;

    const ISiteQueries& site_;
    Page page_;
    std::string pageName_;
    QLineEdit* nameBox_; // owned by the dialog
};
