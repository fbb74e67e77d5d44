#pragma once

#include <stdexcept>

// A page or layout file whose structure the loader cannot build a tree from.
class CLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
