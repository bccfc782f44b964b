# Included from the top level (not added as a subdirectory) so that the
# generated source is visible to the `tarnel_ui` target.
# Style sheets are kept as text in qss/; pictures are drawn at build time by
# tools/artgen and compiled in from the build tree.
set(TARNEL_GENERATED ${CMAKE_BINARY_DIR}/generated)
add_custom_command(
    OUTPUT ${TARNEL_GENERATED}/qrc_images.cpp ${TARNEL_GENERATED}/artgen.stamp
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:tarnel-artgen> ${TARNEL_GENERATED}
    COMMAND Qt5::rcc -name images ${TARNEL_GENERATED}/resources/images.qrc -o ${TARNEL_GENERATED}/qrc_images.cpp
    COMMAND ${CMAKE_COMMAND} -E touch ${TARNEL_GENERATED}/artgen.stamp
    DEPENDS tarnel-artgen
    COMMENT "Drawing the program's pictures"
    VERBATIM)
set_source_files_properties(${TARNEL_GENERATED}/qrc_images.cpp PROPERTIES
    GENERATED TRUE SKIP_AUTOGEN TRUE)
add_custom_target(tarnel-artwork DEPENDS ${TARNEL_GENERATED}/artgen.stamp)
set(_res ${CMAKE_SOURCE_DIR}/src/resources)
target_sources(tarnel_ui PRIVATE ${_res}/resources.h ${_res}/resources.cpp ${_res}/qss.qrc
                              ${TARNEL_GENERATED}/qrc_images.cpp)
