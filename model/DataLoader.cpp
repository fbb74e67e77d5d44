/*
 * Builds the element tree from the parser's events with a stack of open elements. StartElement
 * makes an element through the creator table and pushes it; EndElement pops it and gives it to the
 * container now on top, so an element is adopted only once its own content is complete. The root
 * stays on the stack until Run hands it out. A creator may start another load, so loads are
 * chained through the thread's innermost one, and the checks on depth and on shared elements look
 * along the whole chain. Faults throw CLoadError, and Run then frees what is still open.
 */
#include "model/DataLoader.h"

#include "model/AppServices.h"
#include "model/CellScreen.h"
#include "model/ContainerScreen.h"
#include "model/CreatorTable.h"
#include "model/FileText.h"
#include "model/FilesKept.h"
#include "model/LoadError.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Modal.h"

#include <QDir>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <map>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace {

// Demangled once per class: the name is logged for every element made.
const std::string& TypeName(const CScreen& element) {
    static std::map<std::type_index, std::string> names;
    const std::type_index type(typeid(element));
    auto found = names.find(type);
    if (found == names.end()) {
        const char* mangled = type.name();
        int status = 0;
        // The demangled name is allocated with malloc, hence the free below, which accepts null.
        // If demangling fails, the mangled name is kept instead.
        char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        found = names.emplace(type, status == 0 && demangled ? demangled : mangled).first;
        std::free(demangled);
    }
    return found->second;
}

// The innermost load under way on this thread: a creator may read a layout
// sheet, whose elements then nest below the element being made.
thread_local const CDataLoader* running = nullptr;

} // namespace

CDataLoader::~CDataLoader() {
    FreeStack();
}

void CDataLoader::FreeStack() {
    // Entries are never each other's children, as adoption happens on
    // popping, but for shared elements, which are only released.
    for (CScreen* element : stack_)
        DestroyUnlessStatic(element);
    stack_.clear();
}

std::unique_ptr<CScreen> CDataLoader::Load(const std::string& path) {
    platform::WriteLog("DATALOADER loading");
    // Nothing in the status bar: the command that loads says what the user
    // did, which a path does not.
    platform::WriteLog("Attempting to open " + path);

    std::optional<std::string> bytes = CFilesKept::Read(QString::fromStdString(path));
    if (!bytes) {
        const QString layouts = platform::GetLayoutsFolder();
        // An absolute path comes out of filePath unchanged, so only a relative one is looked for
        // in a second place.
        bytes = CFilesKept::Read(QDir(layouts).filePath(QString::fromStdString(path)));
        if (!bytes) {
            platform::MessageBox("Problem opening " + path + " in " + layouts.toStdString());
            return nullptr;
        }
    }
    // The view points into bytes, which lives until the parse inside Read has ended.
    return Read(std::string_view(*bytes));
}

std::unique_ptr<CScreen> CDataLoader::Read(std::istream& in) {
    return Run([this, &in] { Parse(in); });
}

std::unique_ptr<CScreen> CDataLoader::Read(std::string_view bytes) {
    return Run([this, bytes] { Parse(bytes); });
}

// Both ways out put running back to the outer load, or the next load on this thread would chain
// itself to one that has ended.
std::unique_ptr<CScreen> CDataLoader::Run(const std::function<void()>& parse) {
    FreeStack();
    row_ = -1;
    column_ = -1;
    outer_ = running;
    // The 1 stands for the outer element still being made, which is not on its stack yet: with
    // three elements open in an outermost load, the inner one starts at 0 + 3 + 1 = 4.
    outerNesting_ = outer_ ? outer_->outerNesting_ + outer_->stack_.size() + 1 : 0;
    running = this;
    try {
        parse();
    } catch (...) {
        running = outer_;
        FreeStack();
        throw;
    }
    running = outer_;
    if (stack_.empty())
        return nullptr;
    // After a complete file this is the root, alone on the stack. If the text ends early it is the
    // innermost open element, and those around it are freed.
    CScreen* const top = stack_.back();
    stack_.pop_back();
    // A file that ends inside a shared element that an open one holds as
    // well gives nothing: freeing the open ones hands it to the application.
    const bool held = std::any_of(stack_.begin(), stack_.end(), [top](const CScreen* open) {
        return open->AnyInTree([top](const CScreen& each) { return &each == top; });
    });
    FreeStack();
    if (held) {
        DestroyUnlessStatic(top);
        return nullptr;
    }
    return std::unique_ptr<CScreen>(top);
}

void CDataLoader::StartElement(std::string_view name, const CXMLAttributes& tagAttributes) {
    if (platform::LogIsOn())
        platform::WriteLog(std::string("START ").append(name));
    if (const Creator* creator = CreatorTable().Find(name)) {
        // Tested before the creator runs, so there is no new element to free. With outerNesting_
        // at 4, 252 elements may be open here and the next is refused, as 4 + 252 reaches 256.
        if (outerNesting_ + stack_.size() >= kMostNesting)
            Abandon("the elements nest more than " + std::to_string(kMostNesting) + " deep");
        AttributeMap attributes = tagAttributes.ToMap();
        // Nearly every value is UTF-8 without references already, and stays.
        for (auto& [key, value] : attributes) {
            if (!IsUtf8Text(value) || HoldsAttributeReference(value))
                value = FromAttributeText(FromSiteFileText(std::move(value)));
        }
        CScreen* element = (*creator)(attributes);
        // Must come before the push: once on the stack, the element would count as open and be
        // refused as lying inside itself. The creator must not give null, as the result is used at
        // once.
        RefuseSharedLoop(*element);
        // Both counts start at 0: a cell opened in the third TR, after one TD has closed there,
        // gets row 2 and column 1.
        if (auto* cell = dynamic_cast<CCellScreen*>(element)) {
            cell->SetRow(row_);
            cell->SetColumn(column_);
        }
        if (platform::LogIsOn())
            platform::WriteLog("Created :class " + TypeName(*element));
        stack_.push_back(element);
        return;
    }
    if (name == "P" || name == "BR")
        return;
    // row_ stands at -1 before a table, so the first TR makes it 0.
    if (name == "TR") {
        column_ = 0;
        ++row_;
        return;
    }
    platform::MessageBox(std::string("****ERROR do not know how to create ").append(name));
}

// P, TR and BR return before the stack is popped, so they must not be registered with a creator:
// their end tags would leave its element open.
void CDataLoader::EndElement(std::string_view name) {
    if (platform::LogIsOn())
        platform::WriteLog(std::string("END: ").append(name));
    if (name == "P")
        return;
    if (name == "TR") {
        column_ = 0;
        return;
    }
    if (name == "BR") {
        if (stack_.empty() || !stack_.back()->TakeLineBreak())
            platform::WriteLog("!!!!ERROR!!!! top of stack not text object");
        return;
    }
    // Unlike the tags above, these two go on to be popped. The end of a TABLE sets the counters
    // back for the next one.
    if (name == "TD") {
        ++column_;
    } else if (name == "TABLE") {
        column_ = 0;
        row_ = -1;
    }

    if (stack_.empty()) {
        platform::MessageBox("Stack is empty.  It shouldn't be!");
        throw CLoadError("Empty stack.  Waaah!");
    }
    CScreen* element = stack_.back();
    stack_.pop_back();
    // Never popped for good, the root also adopts any further element that follows it at the top
    // level, provided it is a container.
    if (stack_.empty()) {
        stack_.push_back(element); // the root stays for Load to return
        return;
    }
    auto* container = dynamic_cast<CContainerScreen*>(stack_.back());
    if (!element || !container) {
        // The popped element is no longer on the stack, so Run would not free it when the
        // exception passes.
        DestroyUnlessStatic(element);
        platform::MessageBox("BIG ERROR");
        throw CLoadError("top of stack not container or toadd not container");
    }
    // Without a notification, so nothing is laid out while the tree is still growing.
    container->AddChild(element, false);
    if (platform::LogIsOn())
        platform::WriteLog("Added " + element->GetClassName() + " to " + container->GetClassName());
}

void CDataLoader::RefuseSharedLoop(CScreen& element) {
    std::string fault;
    // Inside itself, every walk over the tree would go round for ever.
    if (element.AnyInTree([this](const CScreen& each) { return IsOpen(each); })) {
        fault = "\"" + element.GetAttribute("NAME") + "\" lies inside itself";
    } else if (App().IsStaticObject(&element)) {
        if (const CScreen* twice = SharedHeldTwice(element)) {
            const auto name = twice->GetAttributes().find("NAME");
            fault = "\"" + (name == twice->GetAttributes().end() ? "" : name->second) +
                    "\" lies twice inside another shared element";
        }
    }
    if (fault.empty())
        return;
    // The element is not on the stack yet, so it has to be let go here. The fault text is built
    // before this, as it takes the name from the element's tree.
    DestroyUnlessStatic(&element);
    Abandon("the shared element " + fault);
}

// With A, S and B open in the outer load and C in the inner one, S being the only shared element,
// inside becomes S, B, C. Each of them is searched separately, because open elements are not yet
// children of one another. Elements are compared by address, not by name.
const CScreen* CDataLoader::SharedHeldTwice(const CScreen& element) const {
    std::vector<const CDataLoader*> loads; // the outermost first
    for (const CDataLoader* loader = this; loader; loader = loader->outer_)
        loads.insert(loads.begin(), loader);
    // The outermost open shared element and all that is open inside it.
    std::vector<const CScreen*> inside;
    for (const CDataLoader* loader : loads) {
        for (const CScreen* open : loader->stack_) {
            if (!inside.empty() || App().IsStaticObject(open))
                inside.push_back(open);
        }
    }
    // With no shared element open, nothing can end up twice in one.
    if (inside.empty())
        return nullptr;
    const CScreen* twice = nullptr;
    element.AnyInTree([&](const CScreen& each) {
        const auto holds = [&each](const CScreen* open) {
            return open->AnyInTree([&each](const CScreen& held) { return &held == &each; });
        };
        if (App().IsStaticObject(&each) && std::any_of(inside.begin(), inside.end(), holds))
            twice = &each;
        return twice != nullptr;
    });
    return twice;
}

// Goes from this load outwards and compares addresses, so a second element of the same name does
// not count.
bool CDataLoader::IsOpen(const CScreen& element) const {
    for (const CDataLoader* loader = this; loader; loader = loader->outer_) {
        if (std::find(loader->stack_.begin(), loader->stack_.end(), &element) !=
            loader->stack_.end())
            return true;
    }
    return false;
}

// Frees nothing itself: the caller must first let go of an element that is not on the stack; Run
// frees the rest.
void CDataLoader::Abandon(const std::string& reason) {
    platform::MessageBox("This file is damaged: " + reason + ".");
    throw CLoadError(reason);
}

void CDataLoader::Characters(std::string_view text) {
    // Only leading spaces and line feeds go: " \n Hello " is passed on as "Hello ". Text that is
    // nothing else, such as indentation between tags, is dropped, and so is text before the first
    // element.
    const std::size_t start = text.find_first_not_of(" \n");
    if (start == std::string_view::npos)
        return;
    if (!stack_.empty())
        stack_.back()->TakeCharacters(FromSiteFileText(std::string(text.substr(start))));
}
