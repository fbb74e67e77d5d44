// typing_bench: a long text typed into one heading through the whole
// program, offscreen, as a user types it: a click into the home page's
// heading, then the word "leaf " 8000 times, one key event at a time, the
// window painted after every key. It measures the first and the last
// thousand words and the memory that typing 1000 and 8000 words takes, so
// that neither the history of typing nor the text's length makes a key
// dearer as the text grows. Its peer is a bare QTextEdit of the same font and
// width, typed into the same way at the same two lengths of text: what the
// text's length costs Qt's own editor. Prints Markdown table rows on stdout
// and progress on stderr.
//
// Times are the processor time of the GUI thread, which does all of the
// typing and painting: on a shared machine the wall clock would also count
// the other programs that ran meanwhile.
#include "bench/BenchTable.h"
#include "bench/PeakMemory.h"
#include "bench/SiteGenerator.h"
#include "bench/SiteSession.h"

#include "elements/TextScreen.h"
#include "model/PageScreen.h"
#include "shell/DocManager.h"
#include "shell/LumoApp.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

using bench::Format;
using bench::Row;

const QSize kWindowSize(1280, 900);
constexpr double kLongestOpen = 60;
const char kWord[] = "leaf ";
constexpr int kThousand = 1000;
constexpr int kAllWords = 8000;
// The goals: the history and the text's length must not make typing dearer.
constexpr double kMostExtraMegabytes = 20;
constexpr double kMostSlowdown = 1.2;

// Seconds of processor time this thread has had.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::string Duration(double seconds) {
    return seconds < 1 ? Format("%.0f ms", seconds * 1000) : Format("%.2f s", seconds);
}

std::string Megabytes(double megabytes) {
    return Format("%.1f MB", megabytes);
}

std::string Words(int count) {
    std::string words;
    for (int word = 0; word < count; ++word)
        words += kWord;
    return words;
}

// Types the words one key at a time, each painted before the next.
double TypeWords(QWidget& editor, int words) {
    const double start = ThreadSeconds();
    for (int word = 0; word < words; ++word) {
        for (const char* key = kWord; *key; ++key) {
            if (QApplication::focusWidget() != &editor)
                throw std::runtime_error("the editor lost the focus while typing");
            QTest::keyClick(&editor, *key);
            QCoreApplication::processEvents();
        }
    }
    return ThreadSeconds() - start;
}

double MegabytesSince(long kilobytesBefore) {
    const long now = bench::PeakResidentKilobytes();
    if (now < 0 || kilobytesBefore < 0)
        throw std::runtime_error("the peak memory cannot be read");
    return static_cast<double>(now - kilobytesBefore) / 1024.0;
}

struct Figures {
    double first = 0;          // seconds, the first thousand words
    double last = 0;           // the last thousand
    double firstMegabytes = 0; // growth of the peak, after the first thousand
    double allMegabytes = 0;   // after all of them
    QFont font;                // the heading's, for the peer
    int width = 0;
};

// A real click into the heading, then Ctrl+End: the editor that has the focus.
QWidget& ClickIntoHeading(CLumoView& view) {
    const CScreen* heading = view.GetDocument()->FindObject("heading");
    if (!heading)
        throw std::runtime_error("the home page has no heading");
    const QPoint spot = heading->GetAbsoluteOffset() + QPoint(12, 8) - view.GetScrollPosition();
    QWidget& editor = CSiteSession::ClickIntoEditor(view, spot);
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    return editor;
}

Figures TypeIntoHeading(const QString& indexFile, int allWords) {
    CSiteSession session(kWindowSize);
    // The home page, the catalogue and the basket.
    if (!session.Open(indexFile, 3, kLongestOpen).opened)
        throw std::runtime_error("the site did not open");
    CLumoView& view = session.ShowPage("home");
    QWidget& editor = ClickIntoHeading(view);
    CSiteSession::Settle();

    Figures figures;
    figures.font = editor.font();
    figures.width = editor.width();
    bench::ResetPeakResident();
    const long before = bench::PeakResidentKilobytes();
    figures.first = TypeWords(editor, kThousand);
    figures.firstMegabytes = MegabytesSince(before);
    std::cerr << "  first " << kThousand << " words " << figures.first << " s, +"
              << figures.firstMegabytes << " MB" << std::endl;
    for (int typed = kThousand; typed < allWords - kThousand; typed += kThousand) {
        const double seconds = TypeWords(editor, kThousand);
        std::cerr << "  words " << typed + 1 << " to " << typed + kThousand << ": " << seconds
                  << " s" << std::endl;
    }
    figures.last = TypeWords(editor, kThousand);
    figures.allMegabytes = MegabytesSince(before);
    std::cerr << "  last " << kThousand << " words " << figures.last << " s, +"
              << figures.allMegabytes << " MB" << std::endl;

    if (!view.GetDocument()->IsModified())
        throw std::runtime_error("the keys typed did not mark the page changed");
    const std::string typed = Words(allWords);
    auto* heading = dynamic_cast<CTextScreen*>(view.GetDocument()->FindObject("heading"));
    const std::string shown = heading ? heading->GetShownText() : std::string();
    if (shown.size() < typed.size() ||
        shown.compare(shown.size() - typed.size(), typed.size(), typed) != 0)
        throw std::runtime_error("the heading does not end with the words typed");
    if (!session.Modal().Unexpected().isEmpty())
        throw std::runtime_error("unexpected: " +
                                 session.Modal().Unexpected().join('\n').toStdString());
    return figures;
}

// The peer: a thousand words typed into an empty bare editor, and a thousand
// more into one that holds all but a thousand of them already.
Figures TypeIntoBareEditor(const QFont& font, int width, int allWords) {
    QTextEdit editor;
    editor.setFont(font);
    editor.setFrameStyle(QFrame::NoFrame);
    editor.resize(width, kWindowSize.height());
    editor.show();
    editor.activateWindow();
    if (!QTest::qWaitForWindowActive(&editor))
        throw std::runtime_error("the bare editor did not become active");
    editor.setFocus();
    CSiteSession::Settle();
    Figures figures;
    figures.first = TypeWords(editor, kThousand);
    editor.setPlainText(QString::fromStdString(Words(allWords - kThousand)));
    editor.moveCursor(QTextCursor::End);
    CSiteSession::Settle();
    figures.last = TypeWords(editor, kThousand);
    std::cerr << "  bare editor: first " << figures.first << " s, last " << figures.last << " s"
              << std::endl;
    return figures;
}

void Rows(const Figures& webloom, const Figures& bare, int allWords) {
    const std::string words = std::to_string(allWords);
    const std::string thousand = std::to_string(kThousand);
    const std::string where = " words (\"" + std::string(kWord) +
                              "\") into one heading, a key at a time, each painted, processor time";
    Row("Typing the first " + thousand + where, Duration(webloom.first),
        "bare QTextEdit " + Duration(bare.first), Format("%.2fx", webloom.first / bare.first));
    Row("Typing the last " + thousand + " of " + words + where, Duration(webloom.last),
        "bare QTextEdit " + Duration(bare.last), Format("%.2fx", webloom.last / bare.last));
    const double extra = webloom.allMegabytes - webloom.firstMegabytes;
    Row("Memory of typing " + words + " words into one heading beside " + thousand +
            " (growth of the peak)",
        Megabytes(webloom.allMegabytes) + " / " + Megabytes(webloom.firstMegabytes), "-",
        "+" + Megabytes(extra), "<= +" + Format("%.0f MB", kMostExtraMegabytes),
        extra <= kMostExtraMegabytes ? "yes" : "no");
    const double slowdown = webloom.last / webloom.first;
    Row("Typing into one heading, the last " + thousand + " of " + words +
            " words beside the first " + thousand,
        Format("%.2fx", slowdown), "bare QTextEdit " + Format("%.2fx", bare.last / bare.first), "-",
        "<= " + Format("%.1fx", kMostSlowdown), slowdown <= kMostSlowdown ? "yes" : "no");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!home.isValid()) {
        std::cerr << "cannot make a temporary folder" << std::endl;
        return 1;
    }
    CSiteSession::UseHome(home.path());
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    try {
        CSiteGenerator::Shape shape;
        shape.pages = 1;
        const std::string index =
            CSiteGenerator(shape).Write(home.filePath("typing").toStdString(), "typing");
        // typing_bench WORDS types another number of words, for profiling.
        const int words = argc == 2 ? std::max(2 * kThousand, std::atoi(argv[1])) : kAllWords;
        std::cerr << "typing into a heading" << std::endl;
        const Figures webloom = TypeIntoHeading(QString::fromStdString(index), words);
        std::cerr << "typing into a bare QTextEdit" << std::endl;
        const Figures bare = TypeIntoBareEditor(webloom.font, webloom.width, words);
        Rows(webloom, bare, words);
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
