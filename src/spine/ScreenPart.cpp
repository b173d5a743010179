/*
 * Registers each part with its owner during construction and makes type names readable for the
 * messages about missing parts.
 */
#include "spine/ScreenPart.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "spine/UIBase.h"

namespace tw {

ScreenPartBase::ScreenPartBase(UIBase* owner, std::string path, bool optional)
    : path_(std::move(path)), optional_(optional) {
    if (owner) {
        owner->AddScreenPart(this);
    }
}

ScreenPartBase::ScreenPartBase(Component* owner, std::string path, bool optional)
    : path_(std::move(path)), optional_(optional) {
    if (owner) {
        owner->AddPart(this);
    }
}

std::string ScreenPartBase::Demangled(const char* mangled) {
    int status = 0;
    // The demangler allocates with malloc, so free must release the buffer; on failure the mangled
    // name is used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string text = status == 0 && name ? name.get() : mangled;
    const std::string prefix = "tw::";
    // Searching back from position 0 matches only a leading prefix, so a tw:: inside template
    // arguments stays.
    if (text.rfind(prefix, 0) == 0) {
        text.erase(0, prefix.size());
    }
    return text;
}

}  // namespace tw
