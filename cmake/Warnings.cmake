# Every target of ours builds with warnings as errors; third-party code is left alone.
function(tovir_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  if(TOVIR_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(WIN32)
    # A launcher that needs a DLL beside it is broken: link the runtimes in.
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
    # Each function and datum in a section of its own, so that linking with --gc-sections
    # leaves out what an executable does not use (tovir-check's code, from the launcher).
    target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
  endif()
endfunction()
