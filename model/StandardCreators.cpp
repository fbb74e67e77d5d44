#include "model/StandardCreators.h"

#include "model/CreatorTable.h"
#include "model/PageScreen.h"
#include "platform/Log.h"

namespace {

// A new element of class T with the tag's attributes.
template <typename T> Creator PlainCreator(const char* logLine) {
    return [logLine](const AttributeMap& attributes) -> CScreen* {
        platform::WriteLog(logLine);
        auto* element = new T;
        element->SetAttributes(attributes);
        return element;
    };
}

} // namespace

void RegisterStandardCreators(CCreatorTable& table) {
    table.Register("PAGE", PlainCreator<CPageScreen>("NEW CPageScreen"));
}
