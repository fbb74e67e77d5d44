// open_save_bench: how long Open Site and Save Site take through the whole
// program, offscreen, for generated sites of growing size, and how much
// memory the largest site needs. Prints Markdown table rows on stdout and
// progress on stderr.
//
// Open Site is timed from the start dialog's "Edit an existing Website" until
// every page is initialised with its editors, laid out and painted once; Save
// Site is the Save command on the site just opened.
#include "bench/BenchTable.h"
#include "bench/PeakMemory.h"
#include "bench/SiteGenerator.h"
#include "bench/SiteSession.h"

#include "shell/CommandIds.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using bench::Format;
using bench::Median;
using bench::PeakResidentKilobytes;
using bench::ResetPeakResident;
using bench::Row;
using Clock = std::chrono::steady_clock;

struct SiteCase {
    int pages;
    int products;
    int runs;
    QString indexFile;
};

struct Timings {
    double open = 0; // seconds, median
    double save = 0;
    double recoveryTaken = 0;   // the recovery copy's part on the GUI thread
    double recoveryWritten = 0; // until the copy is complete on disk
    long peakKilobytes = -1;    // the highest of the runs
};

// A site that takes longer than this to open is taken for one that never will.
constexpr double kLongestOpen = 600;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

struct Run {
    double open = 0;     // seconds
    double painting = 0; // of open
    double save = 0;
    double recoveryTaken = 0;
    double recoveryWritten = 0;
    long peakKilobytes = -1; // once the site is open
};

// One start of the program that opens the site, then saves it.
Run OpenAndSave(const SiteCase& site) {
    CSiteSession session;
    // With the catalogue and the basket.
    const CSiteSession::Opening opening =
        session.Open(site.indexFile, site.pages + 2, kLongestOpen);
    if (!opening.opened)
        throw std::runtime_error("the site did not open: " + site.indexFile.toStdString());
    Run run;
    run.open = opening.seconds;
    run.painting = opening.painting;
    run.peakKilobytes = PeakResidentKilobytes();

    // The recovery copy that follows a change, as the program's timer
    // writes it: taken on the GUI thread, written on the store's.
    CMainFrame& frame = session.Frame();
    frame.MarkAllPagesModified();
    const Clock::time_point copyStart = Clock::now();
    frame.WriteRecoveryCopy();
    run.recoveryTaken = Seconds(copyStart, Clock::now());
    frame.GetRecoveryStore().Finish();
    run.recoveryWritten = Seconds(copyStart, Clock::now());

    const Clock::time_point saveStart = Clock::now();
    frame.RunCommand(ID_FILE_SAVE);
    run.save = Seconds(saveStart, Clock::now());
    if (!session.Modal().Unexpected().isEmpty())
        throw std::runtime_error("unexpected: " +
                                 session.Modal().Unexpected().join('\n').toStdString());
    return run;
}

Timings Measure(const SiteCase& site) {
    std::vector<double> opens;
    std::vector<double> saves;
    std::vector<double> taken;
    std::vector<double> written;
    long peak = -1;
    ResetPeakResident();
    for (int each = 0; each < site.runs; ++each) {
        const Run run = OpenAndSave(site);
        std::cerr << "  " << site.pages << " pages, " << site.products << " products: open "
                  << run.open << " s (painting " << run.painting << " s), save " << run.save
                  << " s, peak " << run.peakKilobytes << " kB" << std::endl;
        opens.push_back(run.open);
        saves.push_back(run.save);
        taken.push_back(run.recoveryTaken);
        written.push_back(run.recoveryWritten);
        peak = std::max(peak, run.peakKilobytes);
    }
    return {Median(opens), Median(saves), Median(taken), Median(written), peak};
}

std::string Duration(double seconds) {
    return seconds < 1 ? Format("%.0f ms", seconds * 1000) : Format("%.2f s", seconds);
}

std::string Megabytes(long kilobytes) {
    return kilobytes < 0 ? std::string("unknown") : Format("%.0f MB", kilobytes / 1024.0);
}

std::string Describe(const SiteCase& site) {
    return std::to_string(site.pages) + " pages, " + std::to_string(site.products) +
           " products (median of " + std::to_string(site.runs) + ")";
}

void GrowthRow(const std::string& what, double large, double small, double most) {
    const double ratio = large / small;
    Row(what, Duration(large) + " / " + Duration(small), "-", Format("%.1fx", ratio),
        "<= " + Format("%.0fx", most), ratio <= most ? "yes" : "no");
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
    // OPEN_SAVE_BENCH_LOG may name a file that keeps the program's log, for
    // profiling.
    CSiteSession::UseHome(home.path(), qgetenv("OPEN_SAVE_BENCH_LOG"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);

    std::vector<SiteCase> sites = {
        {10, 0, 7, {}},   {100, 0, 5, {}},   {400, 0, 3, {}},
        {10, 100, 5, {}}, {10, 1000, 3, {}}, {100, 1000, 3, {}},
    };
    // open_save_bench PAGES PRODUCTS RUNS measures one site only, for profiling.
    const bool oneSite = argc == 4;
    if (oneSite)
        sites = {{std::atoi(argv[1]), std::atoi(argv[2]), std::max(1, std::atoi(argv[3])), {}}};
    try {
        for (SiteCase& site : sites) {
            CSiteGenerator::Shape shape;
            shape.pages = site.pages;
            shape.products = site.products;
            const std::string name =
                "site" + std::to_string(site.pages) + "p" + std::to_string(site.products);
            site.indexFile = QString::fromStdString(CSiteGenerator(shape).Write(
                home.filePath(QString::fromStdString(name)).toStdString(), name));
        }
        std::cerr << "warming up" << std::endl;
        OpenAndSave(sites.front());

        std::vector<Timings> timings;
        for (const SiteCase& site : sites)
            timings.push_back(Measure(site));
        if (oneSite) {
            Row("Open Site, " + Describe(sites[0]), Duration(timings[0].open));
            Row("Save Site, " + Describe(sites[0]), Duration(timings[0].save));
            Row("Peak memory, " + Describe(sites[0]), Megabytes(timings[0].peakKilobytes));
            Row("Recovery copy on the GUI thread, " + Describe(sites[0]),
                Duration(timings[0].recoveryTaken));
            Row("Recovery copy complete on disk, " + Describe(sites[0]),
                Duration(timings[0].recoveryWritten));
            return 0;
        }

        // The large shops' goals; bench/LargeShopBench.cpp has the rest.
        constexpr std::size_t kShop = 4;
        constexpr double kShopOpen = 0.4;
        constexpr long kShopPeakKilobytes = 120 * 1024;
        for (std::size_t i = 0; i < sites.size(); ++i) {
            if (i == kShop)
                Row("Open Site, " + Describe(sites[i]), Duration(timings[i].open), "-", "-",
                    "<= " + Duration(kShopOpen), timings[i].open <= kShopOpen ? "yes" : "no");
            else
                Row("Open Site, " + Describe(sites[i]), Duration(timings[i].open));
        }
        for (std::size_t i = 0; i < sites.size(); ++i)
            Row("Save Site, " + Describe(sites[i]), Duration(timings[i].save));
        GrowthRow("Open Site, 400 pages / 10 pages", timings[2].open, timings[0].open, 45);
        GrowthRow("Open Site, 1000 products / 100 products", timings[4].open, timings[3].open, 12);
        GrowthRow("Save Site, 400 pages / 10 pages", timings[2].save, timings[0].save, 45);
        GrowthRow("Save Site, 1000 products / 100 products", timings[4].save, timings[3].save, 12);
        const Timings& shop = timings[5];
        Row("Recovery copy on the GUI thread, " + Describe(sites[5]), Duration(shop.recoveryTaken),
            "-", "-", "< 50 ms", shop.recoveryTaken < 0.05 ? "yes" : "no");
        Row("Recovery copy complete on disk (written off the GUI thread), " + Describe(sites[5]),
            Duration(shop.recoveryWritten));
        Row("Peak memory, 400 pages open", Megabytes(timings[2].peakKilobytes));
        const long shopPeak = timings[kShop].peakKilobytes;
        Row("Peak memory, 10 pages and 1000 products open", Megabytes(shopPeak), "-", "-",
            "<= " + Megabytes(kShopPeakKilobytes),
            shopPeak >= 0 && shopPeak <= kShopPeakKilobytes ? "yes" : "no");
    } catch (const std::exception& error) {
        std::cerr << "error: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
