#pragma once

// The process's peak resident size, as Linux keeps it, for the benchmarks'
// memory rows.
namespace bench {

// In kB, of this process or of the one with the given id; -1 when it cannot
// be read.
long PeakResidentKilobytes(long long process = 0);
// Lets the peak start again from the present size, so that the next reading
// belongs to what runs after this (Linux 4.0 and later). Memory the program
// has freed is handed back first, so that what ran before weighs least.
void ResetPeakResident();

} // namespace bench
