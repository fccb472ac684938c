# Every area of the tree is one object library built from the sources of its folder. The object
# libraries of a layer are then linked into one shared library per layer, so that the self-registering
# types of every area are always present (a static archive would drop unreferenced registrations).

# skate_area(<library-name> <folder> [LIBS <targets>...])
function(skate_area name folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
  if(sources)
    add_library(${name} OBJECT ${sources})
  else()
    add_library(${name} INTERFACE)
  endif()
  set(scope PUBLIC)
  if(NOT sources)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} ${scope} glm::glm nlohmann_json::nlohmann_json fmt::fmt ${ARG_LIBS})
endfunction()

# skate_layer(<shared-library> AREAS <object-libraries>... [LIBS <targets>...])
function(skate_layer name)
  cmake_parse_arguments(ARG "" "" "AREAS;LIBS" ${ARGN})
  add_library(${name} SHARED ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  # Linked privately: the objects go into this library once; users see only its public interface.
  target_link_libraries(${name} PRIVATE ${ARG_AREAS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC glm::glm nlohmann_json::nlohmann_json fmt::fmt ${ARG_LIBS})
endfunction()
