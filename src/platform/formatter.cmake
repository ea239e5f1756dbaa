# The platform formatter: the C library's snprintf.
set(FORMATTER_TYPE PlatformFormatter)
set(FORMATTER_HEADER platform_formatter.h)
set(FORMATTER_SOURCES platform_formatter.cpp)
