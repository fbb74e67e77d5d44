#pragma once

#include <ostream>

class CScreen;

// Writes an element tree as text, one element a line, children indented two
// spaces below their parent in document order: the class name, the non-empty
// attributes in key order, a text's buffer and a cell's grid position.
void DumpTree(CScreen& root, std::ostream& out);
