/*
 * Turns timings into the benchmarks' table: a median, a number as text and a Markdown row, flushed
 * as it is printed.
 */
#include "bench/BenchTable.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace bench {

// Sorts its own copy, which must not be empty: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string Format(const char* format, double value) {
    char text[64];
    // Text beyond 63 characters is cut off.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void Row(const std::string& what, const std::string& figure, const std::string& peer,
         const std::string& ratio, const std::string& goal, const std::string& holds) {
    std::cout << "| " << what << " | " << figure << " | " << peer << " | " << ratio << " | " << goal
              << " | " << holds << " |" << std::endl;
}

} // namespace bench
