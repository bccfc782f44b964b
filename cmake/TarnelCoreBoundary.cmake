# Keeps tarnel_core free of Qt Widgets, Qt DBus and X11, so that its tests run
# headless and the rules stay usable without the windows. Two checks:
#
# - at configure time, nothing reachable through the core's link interface
#   may be one of the UI libraries;
# - at build time, tarnel-core-boundary links every object of the core
#   (whole archive) against that link interface alone: a core file that
#   uses a widget, a bus call or Xlib fails the build with an undefined
#   symbol, even when no test calls it. (Without the Widgets and DBus
#   include directories, a widget header already fails to compile.)
set(_tarnel_ui_only Qt5::Widgets Qt5::DBus PkgConfig::X11LIBS PkgConfig::FAKEKEY)

function(_tarnel_check_link_interface target seen)
    if(NOT TARGET ${target} OR ${target} IN_LIST ${seen})
        return()
    endif()
    list(APPEND ${seen} ${target})
    set(${seen} ${${seen}} PARENT_SCOPE)
    get_target_property(_type ${target} TYPE)
    set(_libs)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(_direct ${target} LINK_LIBRARIES)
        if(_direct)
            list(APPEND _libs ${_direct})
        endif()
    endif()
    get_target_property(_iface ${target} INTERFACE_LINK_LIBRARIES)
    if(_iface)
        list(APPEND _libs ${_iface})
    endif()
    foreach(_lib ${_libs})
        if(_lib IN_LIST _tarnel_ui_only OR _lib MATCHES "^(X11|Xtst|fakekey|Qt5::Widgets|Qt5::DBus)$")
            message(FATAL_ERROR "tarnel_core links ${_lib} (through ${target}): the core must "
                                "not depend on Qt Widgets, Qt DBus or X11")
        endif()
        _tarnel_check_link_interface(${_lib} ${seen})
        set(${seen} ${${seen}} PARENT_SCOPE)
    endforeach()
endfunction()

set(_tarnel_seen)
_tarnel_check_link_interface(tarnel_core _tarnel_seen)

file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/core-boundary.cpp
     CONTENT "// Generated: links the whole of tarnel_core, see cmake/TarnelCoreBoundary.cmake.\nint main() { return 0; }\n")
add_executable(tarnel-core-boundary ${CMAKE_BINARY_DIR}/generated/core-boundary.cpp)
set_target_properties(tarnel-core-boundary PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(tarnel-core-boundary PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,tarnel_core>")
target_link_options(tarnel-core-boundary PRIVATE -Wl,--no-undefined)
