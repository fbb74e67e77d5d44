#pragma once

class CCreatorTable;

// Fills the table with every tag the page files use.
void RegisterStandardCreators(CCreatorTable& table);
