# libqefgcvt_charconv, shared and static, beside libqefgcvt_r: its exported functions on the
# digits engine, whichever formatter libqefgcvt_r selects: objects of its own and the engine's.
qefgcvt_r_objects(qefgcvt_charconv_objects
  to_chars/qefgcvt_to_chars.cpp
  to_chars/to_chars.cpp
  from_chars/decimal_estimate.cpp
  from_chars/exact_comparison.cpp
  from_chars/exact_decision.cpp
  from_chars/read_number.cpp
  from_chars/readers.cpp
  from_chars/text_pattern.cpp)
qefgcvt_libraries(qefgcvt_charconv to_chars/exports $<TARGET_OBJECTS:qefgcvt_charconv_objects>
  $<TARGET_OBJECTS:qefgcvt_engine_objects> $<TARGET_OBJECTS:qefgcvt_engine_text_objects>)
