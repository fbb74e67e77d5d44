#include "model/DataLoader.h"

#include "model/AppServices.h"
#include "model/CellScreen.h"
#include "model/ContainerScreen.h"
#include "model/CreatorTable.h"
#include "model/FileText.h"
#include "model/LoadError.h"
#include "platform/Folders.h"
#include "platform/Log.h"
#include "platform/Modal.h"
#include "platform/StatusText.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <fstream>
#include <map>
#include <typeindex>
#include <typeinfo>

namespace {

// Demangled once per class: the name is logged for every element made.
const std::string& TypeName(const CScreen& element) {
    static std::map<std::type_index, std::string> names;
    const std::type_index type(typeid(element));
    auto found = names.find(type);
    if (found == names.end()) {
        const char* mangled = type.name();
        int status = 0;
        char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        found = names.emplace(type, status == 0 && demangled ? demangled : mangled).first;
        std::free(demangled);
    }
    return found->second;
}

// The innermost load under way on this thread: a creator may read a layout
// sheet, whose elements then nest below the element being made.
thread_local const CDataLoader* running = nullptr;

// Only regular files: a folder would open and read as empty.
bool OpenFile(const QString& path, std::ifstream& file) {
    if (!QFileInfo(path).isFile())
        return false;
    file.open(path.toStdString(), std::ios::binary);
    return file.is_open();
}

} // namespace

CDataLoader::~CDataLoader() {
    FreeStack();
}

void CDataLoader::FreeStack() {
    // Entries are never each other's children: adoption happens on popping.
    for (CScreen* element : stack_)
        DestroyUnlessStatic(element);
    stack_.clear();
}

std::unique_ptr<CScreen> CDataLoader::Load(const std::string& path) {
    platform::WriteLog("DATALOADER loading");
    platform::SetStatusText(QString::fromStdString("Opening " + path + "..."));
    platform::WriteLog("Attempting to open " + path);

    std::ifstream file;
    if (!OpenFile(QString::fromStdString(path), file)) {
        const QString layouts = platform::GetLayoutsFolder();
        if (!OpenFile(QDir(layouts).filePath(QString::fromStdString(path)), file)) {
            platform::MessageBox("Problem opening " + path + " in " + layouts.toStdString());
            return nullptr;
        }
    }
    return Read(file);
}

std::unique_ptr<CScreen> CDataLoader::Read(std::istream& in) {
    FreeStack();
    row_ = -1;
    column_ = -1;
    const CDataLoader* const outer = running;
    outerNesting_ = outer ? outer->outerNesting_ + outer->stack_.size() + 1 : 0;
    running = this;
    try {
        Parse(in);
    } catch (...) {
        running = outer;
        FreeStack();
        throw;
    }
    running = outer;
    if (stack_.empty())
        return nullptr;
    std::unique_ptr<CScreen> top(stack_.back());
    stack_.pop_back();
    FreeStack();
    return top;
}

void CDataLoader::StartElement(std::string name, const AttributeMap& tagAttributes) {
    platform::WriteLog("START " + name);
    if (const Creator* creator = CreatorTable().Find(name)) {
        if (outerNesting_ + stack_.size() >= kMostNesting) {
            const std::string reason =
                "the elements nest more than " + std::to_string(kMostNesting) + " deep";
            platform::MessageBox("This file is damaged: " + reason + ".");
            throw CLoadError(reason);
        }
        // Nearly every tag is UTF-8 without references already: only the
        // others are copied.
        const bool converting =
            std::any_of(tagAttributes.begin(), tagAttributes.end(), [](const auto& attribute) {
                return !IsUtf8Text(attribute.second) || HoldsAttributeReference(attribute.second);
            });
        AttributeMap converted;
        if (converting) {
            converted = tagAttributes;
            for (auto& [key, value] : converted)
                value = FromAttributeText(FromSiteFileText(std::move(value)));
        }
        CScreen* element = (*creator)(converting ? converted : tagAttributes);
        if (auto* cell = dynamic_cast<CCellScreen*>(element)) {
            cell->SetRow(row_);
            cell->SetColumn(column_);
        }
        platform::WriteLog("Created :class " + TypeName(*element));
        stack_.push_back(element);
        return;
    }
    if (name == "P" || name == "BR")
        return;
    if (name == "TR") {
        column_ = 0;
        ++row_;
        return;
    }
    platform::MessageBox("****ERROR do not know how to create " + name);
}

void CDataLoader::EndElement(std::string name) {
    platform::WriteLog("END: " + name);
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
    if (stack_.empty()) {
        stack_.push_back(element); // the root stays for Load to return
        return;
    }
    auto* container = dynamic_cast<CContainerScreen*>(stack_.back());
    if (!element || !container) {
        DestroyUnlessStatic(element);
        platform::MessageBox("BIG ERROR");
        throw CLoadError("top of stack not container or toadd not container");
    }
    container->AddChild(element, false);
    platform::WriteLog("Added " + element->GetClassName() + " to " + container->GetClassName());
}

void CDataLoader::Characters(std::string text) {
    const std::size_t start = text.find_first_not_of(" \n");
    if (start == std::string::npos)
        return;
    text.erase(0, start);
    if (!stack_.empty())
        stack_.back()->TakeCharacters(FromSiteFileText(std::move(text)));
}
