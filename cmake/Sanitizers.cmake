if(HW_SANITIZE)
  # Any report stops the process with an error, so a test that provokes one fails.
  set(_hw_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_hw_san})
  add_link_options(${_hw_san})
endif()

# Code that runs inside programs it did not build (the trace recorder's preloaded library, and
# the small programs its tests trace) cannot carry the sanitizers' run time, which must be the
# first library of its process. Called in such a folder, this builds its targets without them,
# and with the fortified C library functions that the sanitizers alone kept out.
function(hw_build_without_sanitizers)
  if(HW_SANITIZE)
    foreach(property COMPILE_OPTIONS LINK_OPTIONS)
      get_directory_property(options ${property})
      list(REMOVE_ITEM options ${_hw_san})
      set_directory_properties(PROPERTIES ${property} "${options}")
    endforeach()
    if(NOT CMAKE_BUILD_TYPE STREQUAL Debug)
      add_compile_definitions(_FORTIFY_SOURCE=2)
    endif()
  endif()
endfunction()
