// One build of this library loaded on its own (dlopen, RTLD_LOCAL) beside another, and its two
// functions, each checked to lie in that very file: never the C library's functions of the same
// names. load_library("build/src/libqefgcvt_r.so", "ab_bench") gives its qfcvt_r and qecvt_r, or
// ends the program with status 2, saying why after "ab_bench: ".
#pragma once

#include <dlfcn.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tools {

using Convert = int (*)(long double value, int ndigit, int* decpt, int* sign, char* buf,
                        size_t len);

[[noreturn]] inline void die(const char* program, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", program, why.c_str());
    std::exit(2);
}

struct Library {
    const char* path;
    void* handle;
    Convert fixed;     // qfcvt_r
    Convert exponent;  // qecvt_r
};

inline Convert own_function(const Library& lib, const char* name, const char* program) {
    void* found = dlsym(lib.handle, name);
    if (found == nullptr) die(program, std::string(lib.path) + " has no " + name);
    Dl_info info{};
    if (dladdr(found, &info) == 0 || info.dli_fname == nullptr)
        die(program, std::string("no file holds the ") + name + " found in " + lib.path);
    char* in = realpath(info.dli_fname, nullptr);
    char* given = realpath(lib.path, nullptr);
    const bool same = in != nullptr && given != nullptr && std::strcmp(in, given) == 0;
    std::free(in);
    std::free(given);
    if (!same)
        die(program, std::string(name) + " resolves to " + info.dli_fname + ", not to " + lib.path);
    return reinterpret_cast<Convert>(found);
}

inline Library load_library(const char* path, const char* program) {
    Library lib{path, dlopen(path, RTLD_NOW | RTLD_LOCAL), nullptr, nullptr};
    if (lib.handle == nullptr) die(program, std::string("cannot load ") + path + ": " + dlerror());
    lib.fixed = own_function(lib, "qfcvt_r", program);
    lib.exponent = own_function(lib, "qecvt_r", program);
    return lib;
}

}  // namespace tools
