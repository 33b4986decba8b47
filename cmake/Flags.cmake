# How everything is compiled and linked.

add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -fno-exceptions)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # g++ 12 sees overlapping and oversized copies in std::string's own operators once it has inlined them.
  add_compile_options(-Wno-restrict -Wno-stringop-overread -Wno-maybe-uninitialized)
endif()

if(ZORBEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
else()
  set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
  set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
  add_compile_options(-fPIE -fstack-protector-strong -fstack-clash-protection)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(-pie LINKER:-z,relro,-z,now,--as-needed)
  # Packed relative relocations let the loader read a few pages fewer at start; older linkers lack them.
  include(CheckLinkerFlag)
  check_linker_flag(CXX LINKER:-z,pack-relative-relocs ZORBEL_PACKED_RELOCATIONS)
  if(ZORBEL_PACKED_RELOCATIONS)
    add_link_options(LINKER:-z,pack-relative-relocs)
  endif()
  # The program that is installed and measured is optimised as a whole: its code is a third smaller, so that fewer of
  # its pages are read in and kept. The test programs link the whole browser each, and are linked as usual.
  if(CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT ZORBEL_TESTS)
    include(CheckIPOSupported)
    check_ipo_supported(RESULT ZORBEL_WHOLE_PROGRAM LANGUAGES CXX)
    if(ZORBEL_WHOLE_PROGRAM)
      set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # What g++ 12 sees in std::string's own operators once it has inlined them, as at compile time.
        add_link_options(-Wno-restrict -Wno-stringop-overread -Wno-maybe-uninitialized)
      endif()
    endif()
  endif()
endif()

if(ZORBEL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
