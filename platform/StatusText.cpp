/*
 * Passes status texts to one replaceable sink; setting an empty one turns them off.
 */
#include "platform/StatusText.h"

#include <utility>

namespace platform {
namespace {

StatusSink& Sink() {
    static StatusSink sink;
    return sink;
}

} // namespace

void SetStatusSink(StatusSink sink) {
    Sink() = std::move(sink);
}

void SetStatusText(const QString& text) {
    if (Sink())
        Sink()(text);
}

} // namespace platform
