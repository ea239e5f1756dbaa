// The conversions to hold against the platform-formatter path: the public functions, on the
// formatter the build selects, and each conversion on every other formatter the build holds
// (formatter_list.h). Needs the internal headers (target qefgcvt_r_internal).
#pragma once

#include <array>
#include <ostream>
#include <type_traits>

#include "conversions.h"
#include "formatter_list.h"
#include "platform/platform_formatter.h"
#include "support.h"

namespace qtest {

using Reference = qefgcvt::PlatformFormatter;

struct Conversion {
    const char* name;
    Convert under_test;
    Convert reference;  // the same conversion on the platform formatter
};

inline std::ostream& operator<<(std::ostream& os, const Conversion& c) { return os << c.name; }

// The formatters of the build other than the reference, as a list of types.
template <class... F>
struct TypeList {};

template <class List, class... Kept>
struct WithoutReference;
template <class... Kept>
struct WithoutReference<qefgcvt::FormatterList<>, Kept...> {
    using type = TypeList<Kept...>;
};
template <class First, class... Rest, class... Kept>
struct WithoutReference<qefgcvt::FormatterList<First, Rest...>, Kept...> {
    using type = std::conditional_t<
        std::is_same_v<First, Reference>,
        typename WithoutReference<qefgcvt::FormatterList<Rest...>, Kept...>::type,
        typename WithoutReference<qefgcvt::FormatterList<Rest...>, Kept..., First>::type>;
};
using FormattersUnderTest = WithoutReference<qefgcvt::AllFormatters>::type;

template <class... F>
constexpr auto conversions_of(TypeList<F...>) {
    return std::array<Conversion, 2 + 2 * sizeof...(F)>{
        Conversion{"qfcvt_r", qfcvt_r, qefgcvt::fixed_digits<Reference>},
        Conversion{"qecvt_r", qecvt_r, qefgcvt::exponent_digits<Reference>},
        Conversion{qefgcvt::FormatterName<F>::kFixed, qefgcvt::fixed_digits<F>,
                   qefgcvt::fixed_digits<Reference>}...,
        Conversion{qefgcvt::FormatterName<F>::kExponent, qefgcvt::exponent_digits<F>,
                   qefgcvt::exponent_digits<Reference>}...};
}

inline constexpr auto kConversions = conversions_of(FormattersUnderTest{});

}  // namespace qtest
