#pragma once

#include <stdexcept>

// A site that cannot be read, or an output that cannot be written: the
// render stops, and the message says why.
class CPublishError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
