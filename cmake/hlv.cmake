# Build conventions shared by every target of the project.

# Language standard, warnings and character sets, set once. The Qt-free code holds
# Windows-1250 bytes in its literals; targets that talk to Qt set HLV_UTF8 to keep UTF-8.
add_library(hlv_options INTERFACE)
target_compile_features(hlv_options INTERFACE cxx_std_20)
target_compile_options(hlv_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
  # GCC 12 reports string concatenation inside libstdc++ as overlapping copies once it
  # inlines at -O2 (a known false positive); the debug builds keep the check.
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<NOT:$<CONFIG:Debug>>>:-Wno-restrict>
  -finput-charset=UTF-8
  $<$<NOT:$<BOOL:$<TARGET_PROPERTY:HLV_UTF8>>>:-fexec-charset=CP1250>)
if(HLV_WERROR)
  target_compile_options(hlv_options INTERFACE -Werror)
endif()
if(HLV_SANITIZE)
  target_compile_options(hlv_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer)
  target_link_options(hlv_options INTERFACE -fsanitize=address,undefined)
endif()

# A library of one source folder and every folder below it: each .cpp there. A new
# sub-folder is built without a word in any CMakeLists.txt. PUBLIC names what a header of
# the library exposes (the project's libraries it includes, Qt); PRIVATE what only its .cpp
# files use (the third-party libraries), so that no user of the library reaches them.
function(hlv_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC hlv_options ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE hlv_options ${ARG_PUBLIC})
  endif()
endfunction()

# One test program per *_test.cpp of tests/<top>/..., linked with the library of src/<top>.
# A test file holding the line "// ctest: integration" talks to real servers on loopback
# and is labelled integration instead of `label`.
function(hlv_test src library label)
  cmake_parse_arguments(ARG "UTF8" "MAIN" "LINKS" ${ARGN})
  if(NOT ARG_MAIN)
    set(ARG_MAIN GTest::gtest_main)
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${src})
  string(REGEX REPLACE "\\.cpp$" "" rel ${rel})
  string(REPLACE "/" "_" exe "test_${rel}")
  add_executable(${exe} ${src})
  target_link_libraries(${exe} PRIVATE hlv_options ${library} ${ARG_LINKS} hlv_test_support GTest::gmock ${ARG_MAIN})
  if(ARG_UTF8)
    set_target_properties(${exe} PROPERTIES HLV_UTF8 ON)
  endif()
  file(STRINGS ${src} integration REGEX "^// ctest: integration$")
  if(integration)
    set(label integration)
  endif()
  # A test file holding "// ctest: table server" runs on the run's PostgreSQL server, which
  # the fixture pg_server starts before it.
  file(STRINGS ${src} table_server REGEX "^// ctest: table server$")
  set(fixture "")
  if(table_server)
    set(fixture FIXTURES_REQUIRED pg_server)
  endif()
  gtest_discover_tests(${exe}
    PROPERTIES LABELS ${label} ENVIRONMENT "HLV_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
    ${fixture}
    DISCOVERY_TIMEOUT 60)
  set(HLV_LAST_TEST ${exe} PARENT_SCOPE)
endfunction()

# One benchmark program per *_bench.cpp of the calling folder. Benchmarks measure; they are
# not tests and CTest does not run them.
function(hlv_benchmarks)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_bench.cpp)
  foreach(src ${benches})
    get_filename_component(stem ${src} NAME_WE)
    add_executable(${stem} ${src})
    target_link_libraries(${stem} PRIVATE hlv_options ${ARG_LINKS} benchmark::benchmark)
    set_target_properties(${stem} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  endforeach()
endfunction()
