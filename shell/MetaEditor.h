#pragma once

#include <QDialog>
#include <string>

class QLineEdit;

// Lets the user type the site's search keywords.
class CMetaEditor : public QDialog {
    Q_OBJECT

public:
    explicit CMetaEditor(QWidget* parent);

    void SetKeywords(const std::string& keywords) { keywords_ = keywords; }
    // The keywords given, or after OK those typed (UTF-8).
    std::string GetKeywords() const { return keywords_; }
    // 1 after OK, 0 after Cancel; Cancel leaves the keywords as they were.
    int DoModal();

private:
    void OnOK();

    std::string keywords_;
    QLineEdit* keywordsBox_; // owned by the dialog
};
