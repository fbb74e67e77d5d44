#pragma once

class CElementAccessible;
class CScreen;

// The screen reader's object of an element, of the kind that fits it; null
// for the elements that only hold others (layouts, tables, the catalogue).
CElementAccessible* MakeElementAccessible(CScreen& element);
