# Included from the top level (not from src/dict) so that the generated
# source is visible to the `tarnel_core` target.
set(_chars_src ${CMAKE_SOURCE_DIR}/data/chars.txt)
set(_chars_out ${CMAKE_BINARY_DIR}/generated/chartable.cpp)
add_custom_command(
    OUTPUT ${_chars_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND $<TARGET_FILE:tarnel-chargen> ${_chars_src} ${_chars_out}
    DEPENDS tarnel-chargen ${_chars_src}
    COMMENT "Compiling the character table"
    VERBATIM)
set_source_files_properties(${_chars_out} PROPERTIES GENERATED TRUE SKIP_AUTOGEN TRUE)
target_sources(tarnel_core PRIVATE ${_chars_out})
