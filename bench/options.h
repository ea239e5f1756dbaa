// The options of the benchmark programs, beside Google Benchmark's:
//   --inputs=N       distinct inputs a class, a power of two (default 65536)
//   --doubled_pools  also each class whose run goes through its pool more than once on a pool
//                    of twice as many inputs, in the same run
//   --max_calls=N    at most N calls a run of a class (default: each class's own count), for a
//                    quick smoke run
// parse_options(&argc, argv, &options) after benchmark::Initialize takes them out of argv.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "inputs.h"

namespace bench {

struct Options {
    size_t inputs = kInputCount;
    bool doubled_pools = false;
    int64_t max_calls = 0;  // 0: no cap
};

// Takes these options out of argv; false on a malformed one.
inline bool parse_options(int* argc, char** argv, Options* options) {
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const std::string_view arg = argv[i];
        int64_t* target = nullptr;
        int64_t value = 0;
        std::string_view text;
        if (arg == "--doubled_pools") {
            options->doubled_pools = true;
            continue;
        }
        if (arg.starts_with("--inputs=")) {
            text = arg.substr(9);
        } else if (arg.starts_with("--max_calls=")) {
            text = arg.substr(12);
            target = &options->max_calls;
        } else {
            argv[kept++] = argv[i];
            continue;
        }
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size() || value <= 0) return false;
        if (target != nullptr) {
            *target = value;
        } else {
            options->inputs = static_cast<size_t>(value);
            if (!is_power_of_two(options->inputs)) return false;
        }
    }
    *argc = kept;
    return true;
}

}  // namespace bench
