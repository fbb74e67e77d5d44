#include "tests/support/FakeDocument.h"

#include "elements/TextEditor.h"

#include <QApplication>
#include <QTest>

bool FakeView::Activate() {
    host.activateWindow();
    QApplication::setActiveWindow(&host);
    return QTest::qWaitForWindowActive(&host);
}

void FakeView::OnRequestResize(CTextEditor& editor, const QRect& requested) {
    const int lines = editor.GetLineCount();
    editor.setGeometry(requested);
    editor.NotifyOwner();
    editor.SetLastLineCount(lines);
}
