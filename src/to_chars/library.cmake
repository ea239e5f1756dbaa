# libqefgcvt_charconv, shared and static, beside libqefgcvt_r: its exported functions on the
# native formatter, whichever formatter libqefgcvt_r selects: objects of its own and the native
# formatter's.
qefgcvt_r_objects(qefgcvt_charconv_objects
  to_chars/qefgcvt_to_chars.cpp
  to_chars/to_chars.cpp
  native/significant_digits.cpp
  native/shortest_digits.cpp
  native/exact_order.cpp
  native/trimmed_digits.cpp)
qefgcvt_libraries(qefgcvt_charconv to_chars/exports $<TARGET_OBJECTS:qefgcvt_charconv_objects>
  $<TARGET_OBJECTS:qefgcvt_engine_objects>)
