# The TLS libraries are not linked: the program loads them when a connection first needs them (library/net/
# TLSLibrary.cpp), by the names that the files found here give themselves, so that it loads what it was built with.

find_program(OBJDUMP NAMES ${CMAKE_OBJDUMP} objdump REQUIRED)
foreach(name ssl crypto)
  string(TOUPPER ${name} upper)
  set(file)
  foreach(candidate ${OPENSSL_LINK_LIBRARIES})
    if(candidate MATCHES "/lib${name}\\.so")
      set(file ${candidate})
    endif()
  endforeach()
  if(NOT file)
    message(FATAL_ERROR "pkg-config names no lib${name} for openssl")
  endif()
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE headers COMMAND_ERROR_IS_FATAL ANY)
  if(NOT headers MATCHES "SONAME +([^\n]+)")
    message(FATAL_ERROR "${file} names no soname")
  endif()
  set(ZORBEL_${upper}_LIBRARY ${CMAKE_MATCH_1})
  message(STATUS "TLS library to load: ${ZORBEL_${upper}_LIBRARY}")
endforeach()

set(tls_sources ${PROJECT_SOURCE_DIR}/library/net/TLSLibrary.cpp ${PROJECT_SOURCE_DIR}/library/net/TLSLinked.cpp)

# tls_library(<target> <TLS library> <crypto library>): the forwarding functions, loading these files.
function(tls_library target ssl crypto)
  add_library(${target} OBJECT ${PROJECT_SOURCE_DIR}/library/net/TLSLibrary.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} ${OPENSSL_INCLUDE_DIRS})
  target_compile_definitions(${target} PRIVATE ZORBEL_SSL_LIBRARY="${ssl}" ZORBEL_CRYPTO_LIBRARY="${crypto}")
  target_link_libraries(${target} PUBLIC ${CMAKE_DL_LIBS})
endfunction()
tls_library(tls_loaded ${ZORBEL_SSL_LIBRARY} ${ZORBEL_CRYPTO_LIBRARY})

# What a program that links the libraries itself uses instead: the unit tests, whose loopback server calls them too.
add_library(tls_linked OBJECT ${PROJECT_SOURCE_DIR}/library/net/TLSLinked.cpp)
target_include_directories(tls_linked PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(tls_linked PUBLIC PkgConfig::OPENSSL)
