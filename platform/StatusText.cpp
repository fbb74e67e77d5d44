/*
 * Holds one sink and the last text for the whole process; the text is stored before the sink runs,
 * so GetStatusText already returns it there.
 */
#include "platform/StatusText.h"

#include <utility>

namespace platform {
namespace {

StatusSink& Sink() {
    static StatusSink sink;
    return sink;
}

QString& LastText() {
    static QString text;
    return text;
}

} // namespace

void SetStatusSink(StatusSink sink) {
    Sink() = std::move(sink);
    LastText().clear();
}

void SetStatusText(const QString& text) {
    LastText() = text;
    if (Sink())
        Sink()(text);
}

QString GetStatusText() {
    return LastText();
}

} // namespace platform
