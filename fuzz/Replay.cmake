# FuzzReplay: every fuzz target's entry function, renamed so that they live in one program, with a main that
# runs each on its seeds and kept crashers.
set(entries "")
set(declarations "")
set(sources "")
set(libraries "")
set(targets ${ORVANTI_FUZZ_TARGETS})
while(targets)
  list(POP_FRONT targets name library)
  list(APPEND libraries ${library})
  # Each target's entry under a name of its own, given by a wrapper rather than a per-file definition, so that
  # the targets compile eight to a unit like the rest of the test build.
  set(wrapper ${CMAKE_CURRENT_BINARY_DIR}/Replay/${name}.cpp)
  file(CONFIGURE OUTPUT ${wrapper} CONTENT "#define LLVMFuzzerTestOneInput ${name}_TestOneInput
#include \"${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp\"
#undef LLVMFuzzerTestOneInput
")
  list(APPEND sources ${wrapper})
  string(APPEND declarations "extern \"C\" int ${name}_TestOneInput(const uint8_t* data, size_t size);\n")
  string(APPEND entries "    {\"${name}\", &${name}_TestOneInput},\n")
endwhile()
list(REMOVE_DUPLICATES libraries)
configure_file(FuzzReplayTargets.h.in ${CMAKE_CURRENT_BINARY_DIR}/FuzzReplayTargets.h @ONLY)

add_executable(FuzzReplay FuzzReplayMain.cpp ${sources})
target_include_directories(FuzzReplay PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
orvanti_unity_build(FuzzReplay)
target_link_libraries(FuzzReplay PRIVATE OrvantiFuzzSupport ${libraries})
add_test(NAME FuzzReplay COMMAND FuzzReplay ${CMAKE_CURRENT_SOURCE_DIR})
set_tests_properties(FuzzReplay PROPERTIES LABELS "model" TIMEOUT 600)
