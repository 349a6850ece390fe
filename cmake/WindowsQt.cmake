# Finds the static Qt 6 for MinGW-w64 that the Windows editor is built with. DARO_QT_WINDOWS
# names its archive (unpacked once into the build folder) or a prefix where it lies
# unpacked; by default the archive in the shared folder beside the project. When it is
# not there the editor is not built, and the configuration says so: the core and
# daro-script are built and tested as before (under CI the configuration stops instead).
# An archive that is there but does not give a Qt stops the configuration, so that a
# build never passes without the editor by mistake.
include(${CMAKE_CURRENT_LIST_DIR}/LeftOut.cmake)
set(DARO_QT_WINDOWS "${CMAKE_SOURCE_DIR}/../shared/qt-windows/qt6-mingw-static-6.4.2.tar.xz"
    CACHE FILEPATH "Static Qt 6 for MinGW-w64: its .tar.xz archive or an unpacked prefix")

set(qt_prefix "")
if(IS_DIRECTORY "${DARO_QT_WINDOWS}")
  set(qt_prefix "${DARO_QT_WINDOWS}")
elseif(EXISTS "${DARO_QT_WINDOWS}")
  set(unpacked "${CMAKE_BINARY_DIR}/qt-windows")
  set(stamp "${unpacked}/.from")
  file(SIZE "${DARO_QT_WINDOWS}" archive_size)
  file(TIMESTAMP "${DARO_QT_WINDOWS}" archive_time UTC)
  set(archive_id "${DARO_QT_WINDOWS} ${archive_size} ${archive_time}")
  set(unpacked_id "")
  if(EXISTS "${stamp}")
    file(READ "${stamp}" unpacked_id)
  endif()
  if(NOT unpacked_id STREQUAL archive_id)
    message(STATUS "Unpacking ${DARO_QT_WINDOWS}")
    file(REMOVE_RECURSE "${unpacked}")
    file(ARCHIVE_EXTRACT INPUT "${DARO_QT_WINDOWS}" DESTINATION "${unpacked}")
    file(WRITE "${stamp}" "${archive_id}")
  endif()
  file(GLOB qt_configs "${unpacked}/*/*/lib/cmake/Qt6/Qt6Config.cmake"
       "${unpacked}/*/lib/cmake/Qt6/Qt6Config.cmake" "${unpacked}/lib/cmake/Qt6/Qt6Config.cmake")
  if(NOT qt_configs)
    message(FATAL_ERROR "${DARO_QT_WINDOWS} holds no Qt 6 (no lib/cmake/Qt6/Qt6Config.cmake)")
  endif()
  list(GET qt_configs 0 qt_config)
  get_filename_component(qt_prefix "${qt_config}/../../../.." ABSOLUTE)
endif()

if(qt_prefix STREQUAL "")
  daro_left_out("The editor (daro-editor.exe) and its tests are NOT built: no static Qt for "
                "MinGW-w64 at ${DARO_QT_WINDOWS}. Set DARO_QT_WINDOWS to its archive or prefix.")
  set(DARO_BUILD_UI OFF)
  return()
endif()

# The Qt of this machine's own build runs moc, uic and rcc; it is the same version.
set(QT_HOST_PATH /usr CACHE PATH "Qt's host tools")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Qt's host tools' CMake files")
list(APPEND CMAKE_FIND_ROOT_PATH "${qt_prefix}")
list(APPEND CMAKE_PREFIX_PATH "${qt_prefix}")
set(DARO_QT_WINDOWS_PREFIX "${qt_prefix}")
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
message(STATUS "The editor is built with the static Qt ${Qt6_VERSION} of ${qt_prefix}")

# The platform plugins linked into a program: the system's windows, and offscreen for
# tests and for machines without a desktop; the Windows style for the native look.
function(daro_import_qt_plugins target)
  qt_import_plugins(${target}
    INCLUDE Qt6::QWindowsIntegrationPlugin Qt6::QOffscreenIntegrationPlugin
            Qt6::QWindowsVistaStylePlugin)
endfunction()
