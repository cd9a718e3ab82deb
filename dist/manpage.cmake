# Writes the man page of one command-line tool from dist/kxgsm.1.in, with the
# tool's own --help output as its usage section, so the two cannot disagree.
#   cmake -DTOOL_PATH=... -DTOOL=kxgsm-cn -DGUI=KX_GSM_CN -DSET_NAME=Chinese
#         -DVERSION=5.5 -DTEMPLATE=... -DOUT=.../kxgsm-cn.1 -P manpage.cmake
execute_process(COMMAND ${TOOL_PATH} --help
    OUTPUT_VARIABLE USAGE RESULT_VARIABLE rc
    ENCODING UTF-8)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${TOOL_PATH} --help failed: ${rc}")
endif()
string(REGEX REPLACE "\n$" "" USAGE "${USAGE}")
# A usage line of Qt's ("Usage: /path/to/build/bin/kxgsm-sim [options]")
# names the program as it was started; the page names it as it is installed.
string(REGEX REPLACE "^Usage: [^ \n]*/" "Usage: " USAGE "${USAGE}")
# roff: a backslash is \e, a minus is \-, and a line must not start with a
# control character.
string(REPLACE "\\" "\\e" USAGE "${USAGE}")
string(REPLACE "-" "\\-" USAGE "${USAGE}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" USAGE "${USAGE}")
string(TOUPPER ${TOOL} TOOL_UPPER)
configure_file(${TEMPLATE} ${OUT} @ONLY)
