# The native formatter: the digits engine (digits/), exact integer arithmetic on the decoded
# value, no heap. Its adapter is headers alone; the engine's objects are listed in
# src/CMakeLists.txt.
set(FORMATTER_TYPE NativeFormatter)
set(FORMATTER_HEADER native_formatter.h)
set(FORMATTER_SOURCES "")
