#pragma once

#include <string>
#include <vector>

// The pieces of the benchmarks' one table, on the standard output:
// | what | Webloom | peer | ratio | goal | holds |
namespace bench {

// The middle value; with an even count, the mean of the two middle ones.
double Median(std::vector<double> values);
// One number put into text by a printf format.
std::string Format(const char* format, double value);
void Row(const std::string& what, const std::string& figure, const std::string& peer = "-",
         const std::string& ratio = "-", const std::string& goal = "-",
         const std::string& holds = "-");

} // namespace bench
