# Debian's hardening, as dpkg-buildflags gives it with hardening=+all, in every build: the stack
# protector, format strings checked, and the dynamic linker's tables read-only once the program
# has started (relro, with every symbol bound at start: now). Fortify's checked string and memory
# functions need optimisation, so Debug builds go without; the sanitizer and fuzzer builds too,
# whose own checks would miss what the checked functions catch first. Position-independent
# executables are the compiler's default on Debian. The packaging checks fail when any of it is
# lost.
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_link_options(LINKER:-z,relro LINKER:-z,now)
if(NOT CMAKE_BUILD_TYPE STREQUAL Debug AND NOT HW_SANITIZE AND NOT HW_FUZZ)
  set(HW_FORTIFY ON)
  add_compile_definitions(_FORTIFY_SOURCE=2)
else()
  set(HW_FORTIFY OFF)
endif()
