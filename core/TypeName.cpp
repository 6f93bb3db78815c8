/*
 * Demangles a type's runtime name into readable text and cuts the short name out of the full one.
 */
#include "core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Kelvo {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer releases it with free.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // Drop template arguments before looking for the last scope.
    std::string base = full.substr(0, full.find('<'));
    size_t scope = base.rfind("::");
    // Cutting from full keeps template arguments: A::B<C::D> gives B<C::D>.
    return scope == std::string::npos ? full : full.substr(scope + 2);
}

}  // namespace Kelvo
