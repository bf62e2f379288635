# pmx_add_resources(<target> <rcfile> [INCLUDE_DIRS <dir>...])
#
# Compiles <rcfile> with pmxrc at build time (again whenever the .rc, a header
# or icon it uses, os2.h or pmxrc changes) and adds the generated C++ tables to
# <target>, which must link pmx. The tables register themselves when the
# module starts, so for a static library the generated object is forced into
# every program that links the library.
#
# Whoever includes this file names the resource compiler (PMX_RC, a target),
# os2.h (PMX_OS2_H) and the directory of pmx's public headers (PMX_INCLUDE_DIR):
# the build for its own programs, the installed package for everyone else's.
function(pmx_add_resources target rcfile)
  cmake_parse_arguments(ARG "" "" "INCLUDE_DIRS" ${ARGN})
  get_filename_component(rc ${rcfile} ABSOLUTE)
  get_filename_component(rcname ${rcfile} NAME_WE)
  string(MAKE_C_IDENTIFIER "pmx_resources_${target}_${rcname}" symbol)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp)
  set(includes)
  foreach(dir ${ARG_INCLUDE_DIRS})
    get_filename_component(dir ${dir} ABSOLUTE)
    list(APPEND includes -I ${dir})
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND ${PMX_RC} --os2h ${PMX_OS2_H} ${includes} --symbol ${symbol} --depfile ${out}.d -o ${out} ${rc}
    DEPENDS ${PMX_RC} ${rc} ${PMX_OS2_H}
    DEPFILE ${out}.d
    COMMENT "Compiling resources ${rcfile}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  set_source_files_properties(${out} PROPERTIES INCLUDE_DIRECTORIES ${PMX_INCLUDE_DIR})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    target_link_options(${target} INTERFACE "LINKER:--undefined=${symbol}")
  endif()
endfunction()
