#pragma once

#include <functional>
#include <map>
#include <optional>

// One link of the command chain: the active view, its document, its window,
// the main window and the application are asked in that order, and the first
// that has a handler for a command takes it.
class CCommandTarget {
public:
    virtual ~CCommandTarget() = default;

    // Carries the command out; false when this target has no handler for it.
    bool OnCommand(int id);
    bool HandlesCommand(int id) const { return handlers_.count(id) > 0; }
    // Enabled or greyed, when this target decides the command's state.
    virtual std::optional<bool> GetCommandState(int) const { return std::nullopt; }

protected:
    void SetHandler(int id, std::function<void()> handler);

private:
    std::map<int, std::function<void()>> handlers_;
};
