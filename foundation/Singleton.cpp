/*
 * Turns a type's runtime name into a dotted one by demangling it and replacing each "::" with a
 * dot.
 */
#include "foundation/Singleton.h"

#include <cxxabi.h>
#include <cstdlib>

namespace Ostra::Common {

std::string DottedTypeName(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : type.name();
    // The demangler allocates this buffer with malloc, so it is freed here, after the name has
    // been copied out.
    std::free(raw);
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

} // namespace Ostra::Common
