# Every header compiles on its own: one generated translation unit per header,
# which includes it twice (the second time checks its guard), compiled with the
# build's own flags into the object library `header_checks`, part of `all`.
# The hosts' header include/TdLib.h is also compiled as ISO C99, and both of its
# units with -pedantic.

# The headers of lib/, include/ and tool/ that the given files include,
# directly or through other headers of the source tree, relative to its root.
function(tdlib_included_headers out)
  set(pending ${ARGN})
  set(seen "")
  while(pending)
    list(POP_FRONT pending file)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" name "${line}")
      if(name STREQUAL "TdLib.h")
        set(name include/TdLib.h)
      endif()
      if(EXISTS ${CMAKE_SOURCE_DIR}/${name} AND NOT name IN_LIST seen)
        list(APPEND seen ${name})
        list(APPEND pending ${CMAKE_SOURCE_DIR}/${name})
      endif()
    endforeach()
  endwhile()
  list(FILTER seen INCLUDE REGEX "^(lib|include|tool)/")
  list(SORT seen)
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The headers that the native build's sources include: the library's portable
# and POSIX sources and the native tests.
function(tdlib_native_headers out)
  set(sources ${TDLIB_PORTABLE_SOURCES} ${TDLIB_POSIX_SOURCES})
  list(TRANSFORM sources PREPEND ${CMAKE_SOURCE_DIR}/)
  foreach(sub IN LISTS TDLIB_TEST_SUBSYSTEMS)
    foreach(kind PORTABLE POSIX)
      get_property(tests GLOBAL PROPERTY TDLIB_TESTS_${kind}_${sub})
      list(APPEND sources ${tests})
    endforeach()
  endforeach()
  tdlib_included_headers(headers ${sources})
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# Every header of lib/, include/ and tool/ but those of the given kinds (a
# regular expression over the path relative to the source root).
function(tdlib_all_headers out leave_out)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
       ${CMAKE_SOURCE_DIR}/lib/*.h ${CMAKE_SOURCE_DIR}/include/*.h ${CMAKE_SOURCE_DIR}/tool/*.h)
  list(FILTER headers EXCLUDE REGEX "${leave_out}")
  list(SORT headers)
  set(${out} ${headers} PARENT_SCOPE)
endfunction()

# The object library `header_checks` over the given headers (paths relative to
# the source root).
function(tdlib_header_checks)
  set(units "")
  foreach(header IN LISTS ARGN)
    set(unit ${CMAKE_BINARY_DIR}/header_checks/${header}.cpp)
    # Written only when it changes, so that configuring again recompiles nothing.
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n#include \"${header}\"\n")
    list(APPEND units ${unit})
  endforeach()
  set(c_unit ${CMAKE_BINARY_DIR}/header_checks/include/TdLib.h.c)
  file(CONFIGURE OUTPUT ${c_unit} CONTENT "#include \"TdLib.h\"\n#include \"TdLib.h\"\n")
  set_source_files_properties(${c_unit} ${CMAKE_BINARY_DIR}/header_checks/include/TdLib.h.cpp
    PROPERTIES COMPILE_OPTIONS -pedantic)
  add_library(header_checks OBJECT ${units} ${c_unit})
  target_include_directories(header_checks PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/include)
  set_target_properties(header_checks PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
endfunction()
