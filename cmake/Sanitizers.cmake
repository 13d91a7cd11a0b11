if(HW_SANITIZE)
  # Any report stops the process with an error, so a test that provokes one fails.
  set(_hw_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_hw_san})
  add_link_options(${_hw_san})
endif()
