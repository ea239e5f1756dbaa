# The native formatter: exact integer arithmetic on the decoded value, no heap.
set(FORMATTER_TYPE NativeFormatter)
set(FORMATTER_HEADER native_formatter.h)
set(FORMATTER_SOURCES exact_digits.cpp powers_of_five.cpp)
