/*
 * Edits the name list; removing at an index outside it changes nothing.
 */
#include "SoftButtonFileNames.h"

SoftButtonFileNames::SoftButtonFileNames() = default;

void SoftButtonFileNames::removeAt(int index) {
    if (index >= 0 && index < m_names.size())
        m_names.removeAt(index);
}
