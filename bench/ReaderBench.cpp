// reader_bench: how fast the XML reader and the loader read a generated site,
// beside expat and pugixml reading the same bytes from memory. Prints only the table
// rows on stdout; progress goes to stderr.
#include "bench/BenchTable.h"
#include "bench/SiteGenerator.h"
#include "model/AppServices.h"
#include "model/CreatorTable.h"
#include "model/DataLoader.h"
#include "model/Screen.h"
#include "model/XMLParser.h"
#include "platform/Log.h"
#include "platform/ScriptedModalDriver.h"
#include "platform/WholeFile.h"
#include "shop/StandardCreators.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <expat.h>
#include <functional>
#include <iostream>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using bench::Format;
using bench::Median;
using bench::Row;

constexpr int kSamples = 7;
// Each sample repeats its pass until this much time has gone, so that short
// passes are not lost in the clock's resolution.
constexpr double kSampleSeconds = 0.2;
constexpr double kMegabyte = 1e6;

struct Input {
    std::string what;
    std::vector<std::string> files;
    std::size_t bytes = 0;
};

// The reader with callbacks that do no more than expat's below: count the
// elements, so that a pass which stopped early shows.
class CountingReader : public CXMLParser {
public:
    long elements = 0;

protected:
    void StartElement(std::string_view, const CXMLAttributes&) override { ++elements; }
    void EndElement(std::string_view) override {}
    void Characters(std::string_view) override {}
};

void XMLCALL ExpatStart(void* data, const XML_Char*, const XML_Char**) {
    ++*static_cast<long*>(data);
}
void XMLCALL ExpatEnd(void*, const XML_Char*) {}
void XMLCALL ExpatCharacters(void*, const XML_Char*, int) {}

std::string ReadFile(const std::string& path) {
    std::optional<std::string> bytes = platform::ReadWholeFile(QString::fromStdString(path));
    if (!bytes)
        throw std::runtime_error("cannot read " + path);
    return std::move(*bytes);
}

Input Make(const std::string& what, std::vector<std::string> files) {
    Input input{what, std::move(files), 0};
    for (const std::string& file : input.files)
        input.bytes += file.size();
    return input;
}

// A page of about 3 MB: the text elements of the generated pages, repeated
// inside the first page's layout.
std::string LargePage(const std::vector<std::string>& pages) {
    const std::string& first = pages.front();
    const std::string endText = "</TEXT>\r\n";
    const std::size_t head = first.find("<TEXT ");
    const std::size_t tail = first.rfind(endText) + endText.size();
    std::string texts;
    for (const std::string& page : pages) {
        const std::size_t from = page.find("<TEXT ");
        texts += page.substr(from, page.rfind(endText) + endText.size() - from);
    }
    std::string large = first.substr(0, head);
    while (large.size() < 3 * 1024 * 1024)
        large += texts;
    return large + first.substr(tail);
}

// Over the bytes in memory, as expat and pugixml are given them.
long ReadWithReader(const Input& input) {
    CountingReader reader;
    for (const std::string& file : input.files)
        reader.Parse(file);
    return reader.elements;
}

long ReadWithExpat(const Input& input) {
    long elements = 0;
    XML_Parser parser = XML_ParserCreate(nullptr);
    for (const std::string& file : input.files) {
        XML_ParserReset(parser, nullptr);
        XML_SetUserData(parser, &elements);
        XML_SetElementHandler(parser, ExpatStart, ExpatEnd);
        XML_SetCharacterDataHandler(parser, ExpatCharacters);
        if (XML_Parse(parser, file.data(), static_cast<int>(file.size()), 1) != XML_STATUS_OK) {
            std::cerr << "expat: " << XML_ErrorString(XML_GetErrorCode(parser)) << std::endl;
            std::exit(1);
        }
    }
    XML_ParserFree(parser);
    return elements;
}

// pugixml's usual reading: the whole tree built from a copy of the bytes.
long ReadWithPugixml(const Input& input) {
    pugi::xml_document document;
    long files = 0;
    for (const std::string& file : input.files) {
        const pugi::xml_parse_result result = document.load_buffer(file.data(), file.size());
        if (!result) {
            std::cerr << "pugixml: " << result.description() << std::endl;
            std::exit(1);
        }
        ++files;
    }
    return files;
}

// The elements of pugixml's trees, outside the timed passes.
long PugixmlElements(const Input& input) {
    long elements = 0;
    pugi::xml_document document;
    for (const std::string& file : input.files) {
        document.load_buffer(file.data(), file.size());
        elements += static_cast<long>(document.select_nodes("//*").size());
    }
    return elements;
}

// Elements made, as a page document opens a file (read whole, then given to
// the loader); the shared elements go after each tree, as when a site closes.
long ReadWithLoader(const Input& input) {
    long roots = 0;
    for (const std::string& file : input.files) {
        roots += CDataLoader().Read(std::string_view(file)) ? 1 : 0;
        App().DestroyStaticObjects();
    }
    return roots;
}

// MB/s of one sample: passes over the input until kSampleSeconds have gone.
double Sample(const Input& input, const std::function<long(const Input&)>& pass) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    double seconds = 0;
    long passes = 0;
    do {
        pass(input);
        ++passes;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < kSampleSeconds);
    return static_cast<double>(input.bytes) * static_cast<double>(passes) / kMegabyte / seconds;
}

// Three figures are enough: the runs of a shared machine differ by more.
std::string Speed(double megabytesPerSecond) {
    return Format(megabytesPerSecond < 100 ? "%.1f MB/s" : "%.0f MB/s", megabytesPerSecond);
}

std::string Size(const Input& input) {
    return Format("%.1f MB", static_cast<double>(input.bytes) / kMegabyte);
}

void PeerRow(const Input& input, const std::vector<double>& reader, const std::string& peer,
             const std::vector<double>& peers) {
    const double ratio = Median(reader) / Median(peers);
    Row("XML reader, " + input.what + " (" + Size(input) + "), median of " +
            std::to_string(kSamples),
        Speed(Median(reader)), peer + " " + Speed(Median(peers)), Format("%.2fx", ratio),
        ">= 1.0x " + peer, ratio >= 1.0 ? "yes" : "no");
}

// The reader beside each peer, in alternate passes over the same bytes.
void ReaderRows(const Input& input) {
    const long elements = ReadWithReader(input);
    if (ReadWithExpat(input) != elements || PugixmlElements(input) != elements) {
        std::cerr << "the reader and its peers disagree on " << input.what << std::endl;
        std::exit(1);
    }
    std::vector<double> reader;
    std::vector<double> expat;
    std::vector<double> pugixml;
    for (int i = 0; i < kSamples; ++i) {
        std::cerr << "reader, expat and pugixml, " << input.what << ", sample " << i + 1
                  << std::endl;
        reader.push_back(Sample(input, ReadWithReader));
        expat.push_back(Sample(input, ReadWithExpat));
        pugixml.push_back(Sample(input, ReadWithPugixml));
    }
    PeerRow(input, reader, "expat", expat);
    PeerRow(input, reader, "pugixml", pugixml);
}

void LoaderRow(const Input& input, const QString& logPath, bool logWritten) {
    platform::ScriptedModalDriver messages;
    platform::InstallModalDriver(&messages);
    std::vector<double> loader;
    for (int i = 0; i < kSamples; ++i) {
        std::cerr << "loader, " << input.what << ", sample " << i + 1 << std::endl;
        // A fresh log for each sample keeps the file from growing without end.
        if (logWritten)
            platform::OpenLog(logPath);
        else
            platform::CloseLog();
        loader.push_back(Sample(input, ReadWithLoader));
    }
    platform::CloseLog();
    platform::InstallModalDriver(nullptr);
    if (ReadWithLoader(input) != static_cast<long>(input.files.size()) ||
        !messages.Messages().empty()) {
        std::cerr << "the loader did not read " << input.what << " cleanly" << std::endl;
        std::exit(1);
    }
    Row("loader, " + input.what + " (" + Size(input) +
            "), elements made with the layout sheets they name, log " +
            (logWritten ? "written" : "off") + ", median of " + std::to_string(kSamples),
        Speed(Median(loader)));
}

} // namespace

int main(int argc, char** argv) {
    // Nothing of the user's: settings, log and site live in a temporary folder.
    QTemporaryDir temporary;
    if (!temporary.isValid()) {
        std::cerr << "cannot make a temporary folder" << std::endl;
        return 1;
    }
    const QString logPath = temporary.filePath("pxlog.txt");
    qputenv("HOME", temporary.path().toLocal8Bit());
    qputenv("WEBLOOM_SETTINGS", temporary.filePath("settings.ini").toLocal8Bit());
    qputenv("WEBLOOM_LOG", logPath.toLocal8Bit());
    QCoreApplication application(argc, argv);

    CSiteGenerator::Shape shape;
    shape.pages = 100;
    shape.products = 1000;
    shape.seed = 15;
    const std::string folder = temporary.filePath("site").toStdString();
    std::cerr << "generating a site of " << shape.pages << " pages and " << shape.products
              << " products" << std::endl;
    CSiteGenerator(shape).Write(folder, "benchshop");

    std::vector<std::string> pages;
    for (int i = 0; i < shape.pages; ++i)
        pages.push_back(
            ReadFile(folder + (i == 0 ? "/home" : "/page" + std::to_string(i)) + ".xml"));
    std::vector<std::string> site = pages;
    site.push_back(ReadFile(folder + "/products.xml"));
    site.push_back(ReadFile(folder + "/basket.xml"));
    site.push_back(ReadFile(folder + "/CatalogueData.xml"));

    const Input siteFiles = Make("102 pages and catalogue of 1000 products", site);
    const Input largePage = Make("one large page", {LargePage(pages)});

    RegisterStandardCreators(CreatorTable());
    ReaderRows(siteFiles);
    ReaderRows(largePage);
    LoaderRow(siteFiles, logPath, true);
    LoaderRow(largePage, logPath, true);
    LoaderRow(siteFiles, logPath, false);
    LoaderRow(largePage, logPath, false);
    return 0;
}
