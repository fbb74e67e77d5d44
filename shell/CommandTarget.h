#pragma once

#include <optional>

// One link of the command chain: the active view, its document, its window,
// the main window and the application are asked in that order, and the first
// that handles a command takes it.
class ICommandTarget {
public:
    virtual ~ICommandTarget() = default;

    // Carries the command out; false when this target has no handler for it.
    virtual bool OnCommand(int) { return false; }
    // Whether this target has a handler for the command.
    virtual bool HandlesCommand(int) const { return false; }
    // Enabled or greyed, when this target decides the command's state.
    virtual std::optional<bool> GetCommandState(int) const { return std::nullopt; }
};
