# Debian's hardening flags (those of dpkg-buildflags with hardening=+all) in every build, so that the
# test build's .deb is checked as the release's: a stack protector, format strings checked, fortified
# libc calls where the code is optimised, relocations read-only and bound at start. Position-
# independent executables are the compiler's default on Debian. AddressSanitizer still sees through
# the fortified calls (they are inlined checks).
option(PARKFUSE_HARDENING "Build with Debian's hardening flags" ON)
if(PARKFUSE_HARDENING AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
  # glibc warns about _FORTIFY_SOURCE without optimisation; a -O0 build goes without it.
  string(TOUPPER "${CMAKE_BUILD_TYPE}" parkfuse_build_type)
  if("${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${parkfuse_build_type}}" MATCHES "-O[1-9sgz]|-Ofast"
     AND NOT "${CMAKE_CXX_FLAGS}" MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions(_FORTIFY_SOURCE=2)
  endif()
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
