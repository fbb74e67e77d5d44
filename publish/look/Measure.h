#pragma once

namespace look {

// One measure of the published look. The stylesheet reads it as a custom
// property on :root ("--content-width: 960px"); the editor draws with the
// same number, so the two never drift apart.
struct Measure {
    const char* property; // with its leading "--"
    double value;
    const char* unit; // "px", "" for a plain number such as a line height
};

} // namespace look
