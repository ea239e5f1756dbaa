// The radix character of the locale in force (the thread's, under uselocale), as the platform's
// formatter writes it: "." in the C locale, "," in de_DE, the two bytes of U+066B in ps_AF.
//
// locale_radix() in the C locale is {".", 1}.
#pragma once

#include <cstddef>
#include <cstring>
#ifdef _WIN32
#include <clocale>  // no nl_langinfo: the radix comes from localeconv
#else
#include <langinfo.h>
#endif

namespace qefgcvt {

struct Radix {
    const char* text;  // NUL-terminated
    size_t length;     // bytes, without the terminator
};

// "." where the locale gives none.
inline Radix locale_radix() noexcept {
#ifdef _WIN32
    const char* text = std::localeconv()->decimal_point;
#else
    const char* text = nl_langinfo(RADIXCHAR);
#endif
    if (text == nullptr || text[0] == '\0') text = ".";
    return {text, text[1] == '\0' ? 1 : std::strlen(text)};
}

}  // namespace qefgcvt
