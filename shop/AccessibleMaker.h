#pragma once

class CElementAccessible;
class CScreen;
class IPageView;

// The screen reader's object of an element, of the kind that fits it; null
// for the elements that only hold others (layouts, tables). The catalogue's
// is its box that adds a product.
CElementAccessible* MakeElementAccessible(CScreen& element, IPageView& view);
