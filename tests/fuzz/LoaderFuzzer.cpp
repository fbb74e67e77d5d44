// Feeds arbitrary bytes to the reader and the loader, then opens what they
// gave as the program opens a page: initialised for a document, laid out,
// drawn and written back. Nothing may crash, hang or leak, whatever the file
// holds, and the reader must report what the plain reading reports.
#include "model/AppServices.h"
#include "model/CreatorTable.h"
#include "model/DataLoader.h"
#include "model/LoadError.h"
#include "model/MainFrameServices.h"
#include "model/PageScreen.h"
#include "platform/CDC.h"
#include "platform/ScriptedModalDriver.h"
#include "shop/StandardCreators.h"
#include "tests/fuzz/ReferenceReader.h"
#include "tests/support/FakeDocument.h"
#include "tests/support/ReaderTrace.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace {

// A file whose root is not a page is opened inside one, so that every
// element's initialisation is reached.
std::unique_ptr<CPageScreen> AsPage(std::unique_ptr<CScreen> root) {
    if (auto* page = dynamic_cast<CPageScreen*>(root.get())) {
        root.release();
        return std::unique_ptr<CPageScreen>(page);
    }
    auto page = std::make_unique<CPageScreen>();
    if (root)
        page->AddChild(root.release(), false);
    return page;
}

void OpenAsPage(std::unique_ptr<CScreen> root, int style) {
    std::unique_ptr<CPageScreen> page = AsPage(std::move(root));
    // One document for all inputs: making its view's window is most of the
    // cost of an input.
    static FakeDocument document;
    document.page = page.get();
    document.notifications.clear();
    document.pick = std::make_pair(style, std::string("fuzz page"));
    page->Init(&document, {5, 5, 645, 485});
    page->Relayout();
    QImage image(700, 600, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        platform::CDC dc(painter);
        page->Display(dc, 0, 0);
    }
    std::ostringstream out;
    page->GenerateXML(out);
    QCoreApplication::sendPostedEvents();
    page.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication application(*argc, *argv);
    RegisterStandardCreators(CreatorTable());
    static FakeMainFrame mainFrame; // one page open: the site's first

    App().SetMainFrame(&mainFrame);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Answers every question with No or Cancel; a fresh one for each input
    // keeps the unanswered ones from adding up across inputs.
    platform::ScriptedModalDriver modal;

    const std::string text(reinterpret_cast<const char*>(data), size);
    if (Trace(text) != ReferenceReader::Trace(text)) {
        std::cerr << "the reader and the plain reading disagree:\n"
                  << Trace(text) << "\n"
                  << ReferenceReader::Trace(text) << std::endl;
        std::abort();
    }
    std::istringstream in(text);
    std::unique_ptr<CScreen> root;
    try {
        root = CDataLoader().Read(in);
    } catch (const CLoadError&) {
    }
    // The first byte picks the page style a new page is given.
    OpenAsPage(std::move(root), size > 0 ? data[0] % 6 : 0);
    // As when the site closes: the shared elements and pictures go.
    App().DestroyStaticObjects();
    App().GetMainFrame()->DeleteMappedImages();
    return 0;
}
