// How long reading a page file takes, from a few texts to a long page.
#include "model/CreatorTable.h"
#include "model/DataLoader.h"
#include "model/Screen.h"
#include "shop/StandardCreators.h"

#include <benchmark/benchmark.h>
#include <sstream>
#include <string>

namespace {

// Texts differ only in their number, so the size grows nearly in step with the count; 0 gives an
// empty layout.
std::string PageFile(int texts) {
    std::string file = "<PAGE NAME=\"home\" BGCOLOR=\"ffffff\" TEXT=\"000000\" LINK=\"0000ff\" "
                       "VLINK=\"0000ff\" TITLE=\"home\" >\r\n<LAYOUT NAME=\"mainlayout\">\r\n";
    for (int i = 0; i < texts; ++i)
        file += "<TEXT NAME=\"t" + std::to_string(i) +
                "\"><P>\r\nFresh bread &amp; cakes\r<BR/>baked every morning</P>\r\n</TEXT>\r\n";
    return file + "</LAYOUT>\r\n</PAGE>\r\n";
}

void ReadPage(benchmark::State& state) {
    // The library enters this function several times, for 10, 100 and 1000 texts, so the creators
    // are registered only while the table is empty.
    if (CreatorTable().IsEmpty())
        RegisterStandardCreators(CreatorTable());
    const std::string file = PageFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Reading uses up the stream, so each pass needs a new one; copying the text into it is
        // timed too.
        std::istringstream in(file);
        CDataLoader loader;
        benchmark::DoNotOptimize(loader.Read(in));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(file.size()));
}

} // namespace

BENCHMARK(ReadPage)->Arg(10)->Arg(100)->Arg(1000);

BENCHMARK_MAIN();
