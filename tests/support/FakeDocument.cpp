/*
 * Lets editors run in a real window during a test: text elements start and stop editing, and an
 * editor gets exactly the size it requests.
 */
#include "tests/support/FakeDocument.h"

#include "elements/TextEditor.h"
#include "elements/TextScreen.h"

#include <QApplication>
#include <QTest>

bool FakeView::Activate() {
    host.activateWindow();
    QApplication::setActiveWindow(&host);
    return QTest::qWaitForWindowActive(&host);
}

void FakeView::FocusElement(CScreen& element) {
    focused.push_back(&element);
    if (auto* text = dynamic_cast<CTextScreen*>(&element))
        text->BeginEditing();
}

void FakeView::StopEditing(CTextScreen& text) {
    focused.push_back(&text);
    if (CTextEditor* editor = text.GetEditor())
        editor->Detach();
}

void FakeView::OnRequestResize(CTextEditor& editor, const QRect& requested) {
    // Counted before the new geometry is set, so the editor remembers the line count from before
    // the resize.
    const int lines = editor.GetLineCount();
    editor.setGeometry(requested);
    editor.NotifyOwner();
    editor.SetLastLineCount(lines);
}
