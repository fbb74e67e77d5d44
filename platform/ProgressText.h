#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QWidget;

namespace platform {

// Progress of a long piece of work on the GUI thread: every step's text goes
// to the status bar, and the window is painted at most every tenth of a
// second. Only painted: handling other events would run posted work, or the
// user's, half way through. When the work is done the status bar says again
// what it said before: the count was no command's last word.
class CProgressText {
public:
    // window may be null (nothing is painted) or go while the work runs.
    explicit CProgressText(QWidget* window);
    ~CProgressText();
    CProgressText(const CProgressText&) = delete;
    CProgressText& operator=(const CProgressText&) = delete;

    void Show(const QString& text);

private:
    QPointer<QWidget> window_;
    QElapsedTimer sincePainted_;
    const QString before_;
};

} // namespace platform
