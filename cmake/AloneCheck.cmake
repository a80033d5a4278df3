# A source that compiles only beside the neighbours its batch puts it with (it uses a name only a
# neighbour's include declares) passes the batched build and fails every other. With
# KEYVANT_CHECK_ALONE each batched source can also be checked on its own, for its syntax only: the
# checks are built by name, not with everything, since all of them cost about as much CPU as the build
# itself; scripts/check-alone builds those of the sources a change touches.
option(KEYVANT_CHECK_ALONE "Check each batched source compiles on its own" OFF)

# Every target made in `directory` and the directories below it.
function(_keyvant_targets_in directory out)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _keyvant_targets_in("${subdirectory}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# For each batched target T, T_alone: an object library of T's C++ sources compiled one by one with
# T's includes, definitions and options, for their syntax only. The launcher leaves an empty object
# file where the build expects one.
function(keyvant_check_sources_alone)
  if(NOT KEYVANT_CHECK_ALONE OR NOT KEYVANT_UNITY_BUILD)
    return()
  endif()
  set(launcher "${PROJECT_SOURCE_DIR}/scripts/compile-alone")
  if(CCACHE_PROGRAM)
    list(APPEND launcher "${CCACHE_PROGRAM}")
  endif()
  _keyvant_targets_in("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(batched ${target} UNITY_BUILD)
    if(NOT batched OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sourceDir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    set(alone)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.(cpp|cc)$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${sourceDir}" OUTPUT_VARIABLE path)
      # A source left out of the batches, or with settings of its own (which leave it out too), is
      # compiled on its own already.
      set(ownUnit FALSE)
      foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS
                       INCLUDE_DIRECTORIES)
        get_source_file_property(value "${path}" DIRECTORY "${sourceDir}" ${property})
        if(value)
          set(ownUnit TRUE)
        endif()
      endforeach()
      if(NOT ownUnit)
        list(APPEND alone "${path}")
      endif()
    endforeach()
    list(LENGTH alone count)
    # A batch of one is its own source already.
    if(count LESS 2)
      continue()
    endif()
    add_library(${target}_alone OBJECT EXCLUDE_FROM_ALL ${alone})
    set_target_properties(${target}_alone PROPERTIES UNITY_BUILD OFF CXX_COMPILER_LAUNCHER "${launcher}")
    target_include_directories(${target}_alone PRIVATE $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target}_alone PRIVATE $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    target_compile_options(${target}_alone PRIVATE $<TARGET_PROPERTY:${target},COMPILE_OPTIONS> -fsyntax-only)
  endforeach()
endfunction()
