/*
 * Checks that a name holds no path: "a.htm" passes, "a/b" fails.
 */
#include "model/FileNames.h"

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}
