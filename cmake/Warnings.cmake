# With TDLIB_WERROR, a warning is an error in every target of the project's own
# code: the library, the tool, tests, fuzzers, benchmarks and header checks.
# Others' code built here (GoogleTest from /usr/src/googletest) keeps its
# warnings as warnings. scripts/test.sh and scripts/bench.sh turn it on; a plain
# configure leaves it off, so that another compiler's new warnings stop no build.
option(TDLIB_WERROR "Treat warnings as errors in the project's own targets" OFF)

# The targets that compile code, defined in dir and in those of its
# subdirectories that lie in the source tree.
function(tdlib_own_targets out dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(compiled "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      list(APPEND compiled ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${sub} NORMALIZE inside)
    if(inside)
      tdlib_own_targets(more ${sub})
      list(APPEND compiled ${more})
    endif()
  endforeach()
  set(${out} ${compiled} PARENT_SCOPE)
endfunction()

function(tdlib_warnings_as_errors)
  tdlib_own_targets(targets ${CMAKE_SOURCE_DIR})
  foreach(target IN LISTS targets)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:C,CXX>:-Werror>)
  endforeach()
endfunction()

# Once every target exists, those the test files make at the end included.
if(TDLIB_WERROR)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tdlib_warnings_as_errors)
endif()
