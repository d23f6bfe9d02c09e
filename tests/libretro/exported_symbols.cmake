# Fails unless the libretro core CORE exports retro_ functions and nothing else: a front end
# loads many cores into one process, where any other symbol could bind to another core's.
#   cmake -DNM=nm -DCORE=tavik_libretro.so -P exported_symbols.cmake
execute_process(COMMAND ${NM} -D --defined-only ${CORE}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${CORE}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(functions 0)
foreach(line IN LISTS lines)
    string(REGEX REPLACE "^.* " "" name "${line}")
    if(NOT name MATCHES "^retro_")
        message(SEND_ERROR "${CORE} exports ${name}")
    endif()
    math(EXPR functions "${functions} + 1")
endforeach()
# The libretro interface has 25 functions.
if(NOT functions EQUAL 25)
    message(FATAL_ERROR "${CORE} exports ${functions} retro_ functions, not the interface's 25")
endif()
