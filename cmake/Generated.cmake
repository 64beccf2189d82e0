# What the build writes from the project's one version number: the version
# header, the About art with the version centred in its frame, the art as
# bytes for the programs, and the Windows manifest.
set(VARNOCK_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/cmake/VarnockVersion.h.in ${VARNOCK_GENERATED_DIR}/VarnockVersion.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/src/win32app/varnock.manifest.in ${VARNOCK_GENERATED_DIR}/varnock.manifest @ONLY)

# The art is CP866 bytes with CR LF line ends: it is handled as hex, which
# keeps every byte, and its frame's inner width is counted in bytes.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/about.asc.in)
set(about_inner_width 76)
set(about_version "Varnock  v${PROJECT_VERSION}")
string(LENGTH "${about_version}" about_length)
math(EXPR about_left "(${about_inner_width} - ${about_length}) / 2")
math(EXPR about_right "${about_inner_width} - ${about_length} - ${about_left}")
if(about_left LESS 0)
  message(FATAL_ERROR "The version ${PROJECT_VERSION} is too long for the About art's frame")
endif()
string(REPEAT " " ${about_left} about_left_pad)
string(REPEAT " " ${about_right} about_right_pad)
file(WRITE ${VARNOCK_GENERATED_DIR}/about_marker.tmp "@ABOUT_VERSION_LINE@")
file(WRITE ${VARNOCK_GENERATED_DIR}/about_line.tmp "${about_left_pad}${about_version}${about_right_pad}")
file(READ ${VARNOCK_GENERATED_DIR}/about_marker.tmp about_marker_hex HEX)
file(READ ${VARNOCK_GENERATED_DIR}/about_line.tmp about_line_hex HEX)
file(READ ${PROJECT_SOURCE_DIR}/assets/about.asc.in about_hex HEX)
string(REPLACE "${about_marker_hex}" "${about_line_hex}" about_hex "${about_hex}")
# One byte a "0x..," and one line of the art a line of the list.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," about_hex "${about_hex}")
string(REPLACE "0x0a," "0x0a,\n" about_hex "${about_hex}")
file(WRITE ${VARNOCK_GENERATED_DIR}/AboutArt.inc.tmp "${about_hex}\n")
configure_file(${VARNOCK_GENERATED_DIR}/AboutArt.inc.tmp ${VARNOCK_GENERATED_DIR}/AboutArt.inc COPYONLY)
