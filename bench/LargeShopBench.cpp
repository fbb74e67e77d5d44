// large_shop_bench: the program on large shops and many pages, offscreen, as
// a user drives it: Open Site through the start dialog, Close Site through its
// command, and on the catalogue page of a large shop a full repaint of the
// page view, a Page Down and one key typed into a product's description far
// down the page, each until painted. The main window is 1280x900 and shown,
// so that Qt draws it while the site opens as it does on a user's screen.
// Prints Markdown table rows on stdout and progress on stderr.
//
// Each site is measured by a worker: this program started again with
// --worker, so that every site's peak memory is its own and a site that takes
// for ever to open is stopped instead of holding up the whole benchmark.
//
// The page view is reached only as a user reaches it (clicks on its viewport,
// keys to the focused widget, its own painting), so that the figures keep
// their meaning whichever way the view edits its texts.
#include "bench/BenchTable.h"
#include "bench/PeakMemory.h"
#include "bench/SiteGenerator.h"
#include "bench/SiteSession.h"

#include "model/PageScreen.h"
#include "platform/Modal.h"
#include "shell/CommandIds.h"
#include "shell/DocManager.h"
#include "shell/LumoApp.h"
#include "shell/LumoDoc.h"
#include "shell/LumoView.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using bench::Format;
using bench::Median;
using bench::Row;
using Clock = std::chrono::steady_clock;

// A main window of a usual screen, its pages maximised in it.
const QSize kWindowSize(1280, 900);
// A site that takes longer than this to open is stopped and counted as not
// meeting its goal. When one event takes that long (Qt drawing every text's
// editor of the largest shop at once), the worker cannot stop itself: this
// program ends it.
constexpr double kLongestOpen = 150;
// What a worker may take to start and warm up, and after its site has opened.
constexpr double kLongestStart = 120;
constexpr double kLongestRest = 300;
constexpr int kRepetitions = 20;
const char kCatalogueTitle[] = "products";

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double Since(Clock::time_point from) {
    return Seconds(from, Clock::now());
}

std::string Duration(double seconds) {
    return seconds < 1 ? Format("%.1f ms", seconds * 1000) : Format("%.2f s", seconds);
}

std::string Goal(double seconds) {
    return "<= " + (seconds < 1 ? Format("%g ms", seconds * 1000) : Format("%g s", seconds));
}

std::string Megabytes(long kilobytes) {
    return kilobytes < 0 ? std::string("unknown") : Format("%.0f MB", kilobytes / 1024.0);
}

// ---- The worker: one site, in a process of its own.
// It reports "name value" lines on stdout for the rows to be made of.

void Report(const std::string& name, double value) {
    std::cout << name << ' ' << Format("%.6f", value) << std::endl;
}

void Report(const std::string& name, const std::string& text) {
    std::cout << name << ' ' << text << std::endl;
}

// The description lowest on the page, in page coordinates.
std::optional<QRect> LowestDescription(CPageScreen& page) {
    std::optional<QRect> lowest;
    page.AnyInTree([&lowest](const CScreen& each) {
        const auto name = each.GetAttributes().find("NAME");
        const std::string suffix = "description";
        if (name != each.GetAttributes().end() && name->second.size() >= suffix.size() &&
            name->second.compare(name->second.size() - suffix.size(), suffix.size(), suffix) == 0) {
            const QRect place(each.GetAbsoluteOffset(), each.GetSize());
            if (!lowest || place.top() > lowest->top())
                lowest = place;
        }
        return false;
    });
    return lowest;
}

void RepaintFigures(CLumoView& view) {
    std::vector<double> repaints;
    for (int each = 0; each < kRepetitions; ++each) {
        const Clock::time_point start = Clock::now();
        view.viewport()->repaint();
        repaints.push_back(Since(start));
    }
    Report("repaint", Median(repaints));
}

void PageDownFigures(CLumoView& view) {
    QScrollBar& bar = *view.verticalScrollBar();
    std::vector<double> pageDowns;
    for (int each = 0; each < kRepetitions; ++each) {
        if (bar.value() >= bar.maximum()) {
            bar.setValue(0);
            view.viewport()->repaint();
        }
        const int before = bar.value();
        const Clock::time_point start = Clock::now();
        QTest::keyClick(&view, Qt::Key_PageDown);
        view.viewport()->repaint();
        pageDowns.push_back(Since(start));
        if (bar.value() == before)
            throw std::runtime_error("Page Down did not scroll the catalogue page");
    }
    Report("pagedown", Median(pageDowns));
}

void TypingFigures(CLumoView& view) {
    const std::optional<QRect> description = LowestDescription(*view.GetDocument()->GetPage());
    if (!description)
        throw std::runtime_error("the catalogue page shows no description");
    // Scrolled as a user scrolls to it, the description a third down the view.
    QScrollBar& bar = *view.verticalScrollBar();
    bar.setValue(description->top() - view.viewport()->height() / 3);
    view.viewport()->repaint();
    CSiteSession::Settle();
    const QPoint inside(std::min(12, description->width() / 2),
                        std::min(8, description->height() / 2));
    const QPoint spot = description->topLeft() + inside - view.GetScrollPosition();
    if (!view.viewport()->rect().contains(spot))
        throw std::runtime_error("the description is not in the view");
    CSiteSession::ClickIntoEditor(view, spot);

    CLumoDoc& page = *view.GetDocument();
    const bool modifiedBefore = page.IsModified();
    std::vector<double> keys;
    for (int each = 0; each < kRepetitions; ++each) {
        QWidget* focused = QApplication::focusWidget();
        if (!focused)
            throw std::runtime_error("the editor lost the focus while typing");
        const Clock::time_point start = Clock::now();
        QTest::keyClick(focused, 'a');
        CSiteSession::Settle();
        view.viewport()->repaint();
        keys.push_back(Since(start));
    }
    if (modifiedBefore || !page.IsModified())
        throw std::runtime_error("the keys typed did not change the catalogue page");
    Report("key", Median(keys));
}

// From the command until every page window is gone; "No" to keeping the
// changes, when asked.
void CloseFigure(CSiteSession& session) {
    CMainFrame& frame = session.Frame();
    std::vector<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* window : frame.GetMdiArea().subWindowList())
        windows.emplace_back(window);
    if (frame.IsSiteModified())
        session.Modal().QueueAnswer(platform::Answer::No);
    const Clock::time_point start = Clock::now();
    frame.RunCommand(ID_CLOSE_SITE);
    const auto anyLeft = [&windows] {
        return std::any_of(windows.begin(), windows.end(),
                           [](const QPointer<QMdiSubWindow>& window) { return !window.isNull(); });
    };
    while (anyLeft()) {
        if (Since(start) > kLongestRest)
            throw std::runtime_error("the page windows were still there after Close Site");
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    Report("close", Since(start));
}

int Worker(const QString& indexFile, int pages, int runs, const QString& warmUpFile,
           bool catalogue) {
    std::cerr << "  warming up" << std::endl;
    CSiteSession(kWindowSize).Open(warmUpFile, 12, kLongestOpen);
    for (int each = 0; each < runs; ++each) {
        bench::ResetPeakResident();
        CSiteSession session(kWindowSize);
        Report("opening", 0);
        const CSiteSession::Opening opening = session.Open(indexFile, pages, kLongestOpen);
        Report("peak", bench::PeakResidentKilobytes());
        Report("open", opening.seconds);
        std::cerr << "  open " << opening.seconds << " s (painting " << opening.painting
                  << " s), peak " << bench::PeakResidentKilobytes() << " kB" << std::endl;
        if (!opening.opened) {
            Report("stopped", opening.seconds);
            // Taking down a site half open would take as long again.
            std::_Exit(0);
        }
        if (catalogue && each == runs - 1) {
            CLumoView& view = session.ShowPage(kCatalogueTitle);
            Report("viewport", std::to_string(view.viewport()->width()) + "x" +
                                   std::to_string(view.viewport()->height()));
            RepaintFigures(view);
            PageDownFigures(view);
            TypingFigures(view);
        }
        CloseFigure(session);
        if (!session.Modal().Unexpected().isEmpty())
            throw std::runtime_error("unexpected: " +
                                     session.Modal().Unexpected().join('\n').toStdString());
    }
    return 0;
}

// ---- The table: the sites made, a worker for each, the rows.

struct Site {
    int pages = 0;
    int products = 0;
    QString indexFile;
    int Windows() const { return pages + 2; } // with the catalogue and the basket
};

Site MakeSite(const QTemporaryDir& home, int pages, int products) {
    CSiteGenerator::Shape shape;
    shape.pages = pages;
    shape.products = products;
    const std::string name = "site" + std::to_string(pages) + "p" + std::to_string(products);
    Site site{pages, products, {}};
    site.indexFile = QString::fromStdString(CSiteGenerator(shape).Write(
        home.filePath(QString::fromStdString(name)).toStdString(), name));
    return site;
}

// What a worker reported; a figure reported once a run has one value a run.
struct Figures {
    std::map<std::string, std::vector<double>> values;
    std::map<std::string, std::string> texts;
    bool stopped = false;    // still opening when stopped
    long stoppedPeak = -1;   // kB, when this process stopped it
    double stoppedAfter = 0; // seconds of opening, when stopped
    bool failed = false;

    bool Has(const std::string& name) const { return values.count(name) > 0; }
    double Median(const std::string& name) const { return bench::Median(values.at(name)); }
    double Most(const std::string& name) const {
        const std::vector<double>& all = values.at(name);
        return *std::max_element(all.begin(), all.end());
    }
};

void TakeLines(QProcess& worker, Figures& figures, std::string& partial) {
    partial += worker.readAllStandardOutput().toStdString();
    std::size_t end;
    while ((end = partial.find('\n')) != std::string::npos) {
        std::istringstream line(partial.substr(0, end));
        partial.erase(0, end + 1);
        std::string name;
        std::string value;
        line >> name >> value;
        if (name == "viewport")
            figures.texts[name] = value;
        else if (!name.empty())
            figures.values[name].push_back(std::atof(value.c_str()));
    }
}

Figures RunWorker(const Site& site, int runs, const Site& warmUp, bool catalogue) {
    std::cerr << site.pages << " pages, " << site.products << " products" << std::endl;
    QProcess worker;
    worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments = {"--worker", site.indexFile, QString::number(site.Windows()),
                             QString::number(runs), warmUp.indexFile};
    if (catalogue)
        arguments << "--catalogue";
    worker.start(QCoreApplication::applicationFilePath(), arguments);
    Figures figures;
    if (!worker.waitForStarted()) {
        figures.failed = true;
        return figures;
    }
    std::string partial;
    const Clock::time_point start = Clock::now();
    std::optional<Clock::time_point> opening; // the first run's
    std::optional<Clock::time_point> opened;
    while (worker.state() != QProcess::NotRunning) {
        const double left = opened    ? kLongestRest - Since(*opened)
                            : opening ? kLongestOpen - Since(*opening)
                                      : kLongestStart - Since(start);
        if (left <= 0) {
            figures.stoppedPeak = bench::PeakResidentKilobytes(worker.processId());
            worker.kill();
            worker.waitForFinished();
            if (opening && !opened) {
                figures.stopped = true;
                figures.stoppedAfter = Since(*opening);
            } else {
                figures.failed = true;
            }
            std::cerr << "  stopped after " << Since(start) << " s" << std::endl;
            break;
        }
        worker.waitForReadyRead(static_cast<int>(std::min(left, 1.0) * 1000) + 1);
        TakeLines(worker, figures, partial);
        if (!opening && figures.Has("opening"))
            opening = Clock::now();
        if (!opened && figures.Has("open"))
            opened = Clock::now();
    }
    TakeLines(worker, figures, partial);
    if (figures.Has("stopped")) {
        figures.stopped = true;
        figures.stoppedAfter = figures.values["stopped"].front();
        figures.stoppedPeak = static_cast<long>(figures.values["peak"].front());
    }
    if (worker.exitStatus() != QProcess::NormalExit || worker.exitCode() != 0)
        figures.failed = figures.failed || !figures.stopped;
    return figures;
}

std::string Describe(const Site& site) {
    return std::to_string(site.pages) + " pages, " + std::to_string(site.products) + " products";
}

std::string Holds(bool held) {
    return held ? "yes" : "no";
}

// A time row against its goal; a figure never reported counts as missed.
void TimeRow(const std::string& what, const Figures& figures, const std::string& name,
             double goal) {
    if (!figures.Has(name)) {
        const std::string missing =
            figures.stopped ? "not measured: not open after " + Format("%.0f s", kLongestOpen)
                            : std::string("not measured");
        Row(what, missing, "-", "-", Goal(goal), "no");
        return;
    }
    const double figure = figures.Median(name);
    Row(what, Duration(figure), "-", "-", Goal(goal), Holds(figure <= goal));
}

void OpenRows(const Site& site, const std::string& runs, const Figures& figures, double goal,
              long peakGoal) {
    const std::string window = ", in a shown " + std::to_string(kWindowSize.width()) + "x" +
                               std::to_string(kWindowSize.height()) + " window";
    const std::string what = "Open Site, " + Describe(site) + window + " (" + runs + ")";
    if (figures.stopped) {
        Row(what, "> " + Format("%.0f s", figures.stoppedAfter) + " (stopped)", "-", "-",
            Goal(goal), "no");
    } else {
        TimeRow(what, figures, "open", goal);
    }
    if (peakGoal <= 0)
        return;
    const long peak = figures.stopped       ? figures.stoppedPeak
                      : figures.Has("peak") ? static_cast<long>(figures.Most("peak"))
                                            : -1;
    Row("Peak memory, " + Describe(site) + " open" + window + (figures.stopped ? " (so far)" : ""),
        Megabytes(peak), "-", "-", "<= " + Megabytes(peakGoal),
        Holds(!figures.stopped && peak >= 0 && peak <= peakGoal));
}

void CatalogueRows(const Site& site, const Figures& figures) {
    constexpr double kFrame = 0.016;
    const auto found = figures.texts.find("viewport");
    const std::string viewport = found == figures.texts.end() ? "" : found->second + " view, ";
    const std::string where = "Catalogue page of " + Describe(site) + ", " + viewport;
    const std::string repeated = "median of " + std::to_string(kRepetitions);
    TimeRow(where + "full repaint (" + repeated + ")", figures, "repaint", kFrame);
    TimeRow(where + "Page Down until painted (" + repeated + ")", figures, "pagedown", kFrame);
    TimeRow(where +
                "a key typed in a description far down, until laid out and "
                "painted (" +
                repeated + ")",
            figures, "key", kFrame);
}

int Table(const QTemporaryDir& home) {
    std::cerr << "making the sites" << std::endl;
    const Site warmUp = MakeSite(home, 10, 0);
    const Site manyPages = MakeSite(home, 100, 100);
    const Site thousandPages = MakeSite(home, 1000, 0);
    const Site shop = MakeSite(home, 10, 1000);
    const Site largeShop = MakeSite(home, 10, 10000);

    // Open Site of 100 pages and 100 products as it stood before the texts
    // were drawn by the page, and a tenth more: it must not get slower.
    constexpr double kManyPagesBefore = 1.0;
    const Figures many = RunWorker(manyPages, 5, warmUp, false);
    const Figures thousand = RunWorker(thousandPages, 3, warmUp, false);
    // One run each: minutes for the largest today.
    const Figures small = RunWorker(shop, 1, warmUp, true);
    const Figures large = RunWorker(largeShop, 1, warmUp, true);

    OpenRows(shop, "one run", small, 0.4, 120 * 1024);
    OpenRows(largeShop, "one run", large, 4, 600 * 1024);
    OpenRows(manyPages, "median of 5", many, kManyPagesBefore, 0);
    OpenRows(thousandPages, "median of 3", thousand, 2, 0);
    TimeRow("Close Site, " + Describe(thousandPages) +
                ", until every page window is gone (median of 3)",
            thousand, "close", 1);
    CatalogueRows(shop, small);
    CatalogueRows(largeShop, large);
    const bool failed = many.failed || thousand.failed || small.failed || large.failed;
    if (failed)
        std::cerr << "error: a worker failed; its rows say \"not measured\"" << std::endl;
    return failed ? 1 : 0;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool worker = argc >= 6 && std::string(argv[1]) == "--worker";
    std::optional<QTemporaryDir> home;
    if (!worker) {
        home.emplace();
        if (!home->isValid()) {
            std::cerr << "cannot make a temporary folder" << std::endl;
            return 1;
        }
        // The workers inherit it.
        CSiteSession::UseHome(home->path());
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    try {
        if (worker)
            return Worker(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]),
                          QString::fromLocal8Bit(argv[5]),
                          argc >= 7 && std::string(argv[6]) == "--catalogue");
        return Table(*home);
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << std::endl;
        return 1;
    }
}
