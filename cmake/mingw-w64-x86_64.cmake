# Cross-builds the Qt-free core for 64-bit Windows with Debian's MinGW-w64
# (the POSIX thread model, which std::thread needs) and runs its programs
# under Wine, so that gtest_discover_tests and ctest work as on Linux:
#   cmake -S . -B build-mingw -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DORVIX_CORE_ONLY=ON
# scripts/test makes the Wine prefix (ORVIX_WINEPREFIX, default build/wine) first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ORVIX_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${ORVIX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVIX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVIX_MINGW_TRIPLET}-windres)

# Libraries and headers of the target only; programs (the code generators) of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${ORVIX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config looks at the target's packages only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/${ORVIX_MINGW_TRIPLET}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# Static zlib, not the import library of zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

# Static runtime and libraries: Wine (and a Windows machine) then needs none
# of MinGW's DLLs beside the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Wine runs the test programs, in a prefix of the build's own, with no
# display and without its debug chatter; mscoree and mshtml stay off so that
# creating the prefix never asks for Mono or Gecko.
find_program(ORVIX_WINE NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(NOT ORVIX_WINE)
  message(FATAL_ERROR "wine64 not found (Debian packages wine64 and wine)")
endif()
if(NOT ORVIX_WINEPREFIX)
  set(ORVIX_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${ORVIX_WINEPREFIX} WINEDEBUG=-all DISPLAY=
  WINEDLLOVERRIDES=mscoree,mshtml= ${ORVIX_WINE})
