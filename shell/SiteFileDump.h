#pragma once

#include <ostream>
#include <string>

// "webloom --dump FILE": loads a site file as the program does, without
// initialising it, and prints its element tree. Messages the load shows go to
// err. Answers 0 when the file gave an element, 1 when it gave none, and 2
// when the file's structure made the load give up.
int DumpSiteFile(const std::string& path, std::ostream& out, std::ostream& err);
