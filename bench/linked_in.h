// Whether a function is linked into this executable: the check that a benchmark calls this
// library's own definitions, never same-named functions of a shared library such as the
// platform's C library. linked_in(reinterpret_cast<const void*>(&qfcvt_r)) is true when qfcvt_r
// comes from the static library linked in.
#pragma once

#include <dlfcn.h>

namespace bench {

inline bool linked_in(const void* function) {
    Dl_info found{}, self{};
    return dladdr(function, &found) != 0 &&
           dladdr(reinterpret_cast<const void*>(&linked_in), &self) != 0 &&
           found.dli_fbase == self.dli_fbase;
}

}  // namespace bench
