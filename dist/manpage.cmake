# Writes the man page of one command-line tool from dist/kxgsm.1.in, with the
# tool's own --help output as its usage section, so the two cannot disagree;
# with -DWITH_FIELDS=ON also its field reference (`fields`), in English as
# the page is.
#   cmake -DTOOL_PATH=... -DTOOL=kxgsm-cn -DGUI=KX_GSM_CN -DSET_NAME=Chinese
#         -DVERSION=5.5 -DTEMPLATE=... -DOUT=.../kxgsm-cn.1 [-DWITH_FIELDS=ON]
#         -P manpage.cmake

# The tools speak the builder's language otherwise: the page must not
# depend on the locale of the machine that builds it.
set(ENV{LC_ALL} C.UTF-8)

# The output of the tool with these arguments, as roff text.
function(tool_output out)
    execute_process(COMMAND ${TOOL_PATH} ${ARGN}
        OUTPUT_VARIABLE text RESULT_VARIABLE rc
        ENCODING UTF-8)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${TOOL_PATH} ${ARGN} failed: ${rc}")
    endif()
    string(REGEX REPLACE "\n$" "" text "${text}")
    # A usage line of Qt's ("Usage: /path/to/build/bin/kxgsm-sim [options]")
    # names the program as it was started; the page names it as it is
    # installed.
    string(REGEX REPLACE "^Usage: [^ \n]*/" "Usage: " text "${text}")
    # roff: a backslash is \e, a minus is \-, and a line must not start with
    # a control character.
    string(REPLACE "\\" "\\e" text "${text}")
    string(REPLACE "-" "\\-" text "${text}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

tool_output(USAGE --help)
if(WITH_FIELDS)
    tool_output(FIELDS --language English fields)
endif()
string(TOUPPER ${TOOL} TOOL_UPPER)
configure_file(${TEMPLATE} ${OUT} @ONLY)
