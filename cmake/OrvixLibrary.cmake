include(${CMAKE_CURRENT_LIST_DIR}/OrvixPrecompiled.cmake)

# orvix_add_library(NAME name DIR dir [PREFIX prefix] [QT] [SOURCES ...]
#                   [EXCLUDE files...] [PUBLIC libs...] [PRIVATE libs...])
#
# A static library of the .cpp files in ${CMAKE_SOURCE_DIR}/DIR (not its
# subfolders, not the EXCLUDE ones), with the alias orvix::NAME without the "orvix_" prefix.
# It publishes only its own folder's headers, as "PREFIX/header.h" (PREFIX
# defaults to DIR without "src/"): they are linked one by one into an include
# tree of the library's own. A folder that includes a header of another
# folder must therefore link that folder's library, and the build catches a
# dependency that the layering does not allow.
# QT turns on moc and rcc for the library; the Qt-free core never runs them.
function(orvix_add_library)
  cmake_parse_arguments(L "QT" "NAME;DIR;PREFIX" "SOURCES;EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
  if(NOT L_PREFIX)
    string(REGEX REPLACE "^src/" "" L_PREFIX ${L_DIR})
  endif()
  set(dir ${CMAKE_SOURCE_DIR}/${L_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  foreach(excluded IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM sources ${dir}/${excluded})
  endforeach()

  set(include_root ${CMAKE_BINARY_DIR}/include/${L_NAME})
  file(REMOVE_RECURSE ${include_root})
  file(MAKE_DIRECTORY ${include_root}/${L_PREFIX})
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${include_root}/${L_PREFIX}/${name} SYMBOLIC)
  endforeach()

  add_library(${L_NAME} STATIC ${sources} ${L_SOURCES})
  string(REGEX REPLACE "^orvix_" "" alias ${L_NAME})
  add_library(orvix::${alias} ALIAS ${L_NAME})
  target_include_directories(${L_NAME} PUBLIC ${include_root})
  target_link_libraries(${L_NAME} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  if(L_QT)
    set_target_properties(${L_NAME} PROPERTIES AUTOMOC ON AUTORCC ON)
    orvix_precompile(${L_NAME} QT)
  else()
    orvix_precompile(${L_NAME})
  endif()
endfunction()
