# Included from the top level: the first-run step and the user-data
# skeleton it copies (built under generated/skel by the generators and
# installed to <datadir>/tarnel/skel).
set(_app ${CMAKE_SOURCE_DIR}/src/app)
target_sources(tarnel_core PRIVATE ${_app}/firstrun.h ${_app}/firstrun.cpp)

set(TARNEL_SKEL_BUILD_DIR ${CMAKE_BINARY_DIR}/generated/skel)
set(TARNEL_SKEL_INSTALL_DIR ${CMAKE_INSTALL_FULL_DATADIR}/tarnel/skel)

add_executable(tarnel-first-run ${_app}/firstrun_main.cpp)
target_link_libraries(tarnel-first-run PRIVATE tarnel_core)
target_compile_definitions(tarnel-first-run PRIVATE
    TARNEL_SKEL_DIR="${TARNEL_SKEL_INSTALL_DIR}")
install(TARGETS tarnel-first-run RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The directories a fresh data directory needs even when empty.
set(_skel_dirs backup config data data/mb data/dict skin help)
set(_skel_dir_paths)
foreach(d ${_skel_dirs})
    list(APPEND _skel_dir_paths ${TARNEL_SKEL_BUILD_DIR}/${d})
endforeach()
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/generated/skel-dirs.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_skel_dir_paths}
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/generated/skel-dirs.stamp
    COMMENT "Laying out the user-data skeleton"
    VERBATIM)
add_custom_target(tarnel-skel ALL DEPENDS ${CMAKE_BINARY_DIR}/generated/skel-dirs.stamp)
# Everything generated into the skeleton (dictionary, lexicon, skins): a
# partial build of the skeleton must not leave a fresh account without one.
foreach(_part tarnel-dictdb tarnel-default-lexicon tarnel-artwork)
    if(TARGET ${_part})
        add_dependencies(tarnel-skel ${_part})
    endif()
endforeach()
add_dependencies(tarnel-first-run tarnel-skel)

install(DIRECTORY ${TARNEL_SKEL_BUILD_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnel/skel)
