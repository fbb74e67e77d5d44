#pragma once

#include "model/PageScreen.h"
#include "tests/support/FakeDocument.h"
#include "tests/support/ModelFixture.h"

#include <memory>
#include <optional>
#include <string>

// Pages opened the way the program opens them: loaded from file text and
// initialised for a document whose view hosts the text editors. Layout
// sheets come from a private install folder that each test fills.
class PageFixture : public ModelFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteLayout(const std::string& name, const std::string& content);
    // Loads and initialises a page; the fixture keeps it.
    CPageScreen& OpenPage(const std::string& fileText);
    // A new page from the installed page template, as if the user had chosen
    // the style and typed the name in the style picker.
    CPageScreen& NewPage(int style, const std::string& name);
    // Gives the page a fresh document and initialises it; pick answers the
    // style picker, none cancels it.
    CPageScreen& InitialiseNewDocument(std::optional<std::pair<int, std::string>> pick);
    // The page goes, and with it the site's shared elements and pictures, as
    // when the site is closed.
    void ClosePage();
    // Draws the page as the view would, which also moves the editors.
    // The page as drawn onto a picture of that size (in logical pixels) and
    // device pixel ratio.
    QImage Paint(QSize size = QSize(1000, 600), qreal ratio = 1);
    // The page file as written to disk.
    std::string SaveText(CPageScreen& page);

    std::unique_ptr<FakeDocument> document = std::make_unique<FakeDocument>();
    std::unique_ptr<CPageScreen> page;
};
