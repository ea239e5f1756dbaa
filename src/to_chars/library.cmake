# libqefgcvt_to_chars, shared and static, beside libqefgcvt_r: its one exported function on the
# native formatter, whichever formatter libqefgcvt_r selects, from objects of its own.
qefgcvt_r_objects(qefgcvt_to_chars_objects
  to_chars/qefgcvt_to_chars.cpp
  to_chars/to_chars.cpp
  native/significant_digits.cpp
  native/shortest_digits.cpp
  native/exact_order.cpp
  native/trimmed_digits.cpp
  native/exact_digits.cpp
  native/powers_of_five.cpp
  common/estimates.cpp)

add_library(qefgcvt_to_chars_static STATIC $<TARGET_OBJECTS:qefgcvt_to_chars_objects>)
set_target_properties(qefgcvt_to_chars_static PROPERTIES OUTPUT_NAME qefgcvt_to_chars)
target_include_directories(qefgcvt_to_chars_static PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<INSTALL_INTERFACE:include>)

add_library(qefgcvt_to_chars SHARED $<TARGET_OBJECTS:qefgcvt_to_chars_objects>)
set_target_properties(qefgcvt_to_chars PROPERTIES
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR}
  LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/to_chars/exports.map)
target_include_directories(qefgcvt_to_chars PUBLIC
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
  $<INSTALL_INTERFACE:include>)
if(WIN32)
  target_sources(qefgcvt_to_chars PRIVATE to_chars/exports.def)
  target_link_options(qefgcvt_to_chars PRIVATE -Wl,--no-undefined)
else()
  # As libqefgcvt_r: its exports alone, only the libraries it calls, bound at load, the
  # compiler's helpers inside.
  target_link_options(qefgcvt_to_chars PRIVATE
    -Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/to_chars/exports.map -Wl,--no-undefined
    -Wl,--as-needed -Wl,-z,now -Wl,-z,relro -static-libgcc)
endif()
