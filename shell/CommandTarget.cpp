#include "shell/CommandTarget.h"

#include <utility>

bool CCommandTarget::OnCommand(int id) {
    const auto found = handlers_.find(id);
    if (found == handlers_.end())
        return false;
    // A copy: the handler may destroy this target (Delete Page closes its document).
    const std::function<void()> handler = found->second;
    handler();
    return true;
}

void CCommandTarget::SetHandler(int id, std::function<void()> handler) {
    handlers_[id] = std::move(handler);
}
