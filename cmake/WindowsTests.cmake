# Running the Windows build's tests on this Linux machine: every test program (and
# daro-script.exe) runs through wine-run.sh, which CTest and gtest_discover_tests take as
# the cross-compiling emulator.
include(${CMAKE_CURRENT_LIST_DIR}/LeftOut.cmake)
find_program(DARO_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(NOT DARO_WINE64)
  daro_left_out("wine64 not found: the Windows tests cannot run here")
  return()
endif()

# A Polish locale of our own for Wine's code pages, compiled once from Debian's locale
# sources; without it Wine falls back to the ANSI code page 1252.
set(DARO_WINE_LOCPATH "${CMAKE_BINARY_DIR}/locale")
if(NOT EXISTS "${DARO_WINE_LOCPATH}/pl_PL.UTF-8/LC_CTYPE")
  file(MAKE_DIRECTORY "${DARO_WINE_LOCPATH}")
  execute_process(COMMAND localedef -i pl_PL -f UTF-8 "${DARO_WINE_LOCPATH}/pl_PL.UTF-8"
                  RESULT_VARIABLE localedef_result OUTPUT_QUIET ERROR_QUIET)
  if(NOT EXISTS "${DARO_WINE_LOCPATH}/pl_PL.UTF-8/LC_CTYPE")
    daro_left_out("localedef could not compile pl_PL.UTF-8: Wine runs with code page 1252")
    set(DARO_WINE_LOCPATH "")
  endif()
endif()

set(DARO_WINE_DEFAULT_PREFIX "${CMAKE_BINARY_DIR}/wineprefix")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
               GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_BINARY_DIR}/wine-run.sh")
set(DARO_WINE_RUN "${CMAKE_BINARY_DIR}/wine-run.sh")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-gtest.sh.in ${CMAKE_BINARY_DIR}/wine-gtest.sh
               @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
               GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(DARO_WINE_GTEST "${CMAKE_BINARY_DIR}/wine-gtest.sh")
