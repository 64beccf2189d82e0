# zlib for the Windows build, built here from Debian's own zlib 1.2.13
# sources with the flags Debian builds its amd64 zlib with (-O3 and
# UNALIGNED_OK). Debian's MinGW zlib is built without UNALIGNED_OK, so its
# match loop compares a byte at a time where the Linux one compares two, and
# the Windows programs deflated about 9 % slower than the Linux ones on the
# same bytes. The archive's bytes do not depend on it.
#
# The sources come from Debian's archive, checked against the SHA-256 that
# the package's signed .dsc gives, and are kept in the build folder.
# VARNOCK_ZLIB_TARBALL points at a copy already at hand (a machine without
# the network); VARNOCK_SYSTEM_ZLIB=ON links Debian's MinGW zlib instead.

set(VARNOCK_ZLIB_TARBALL "" CACHE FILEPATH "zlib_1.2.13.dfsg.orig.tar.bz2 already at hand")
option(VARNOCK_SYSTEM_ZLIB "Link the system's MinGW zlib instead of building Debian's zlib sources" OFF)

if(VARNOCK_SYSTEM_ZLIB)
  return()
endif()

set(zlib_name zlib_1.2.13.dfsg.orig.tar.bz2)
set(zlib_sha256 71feb7947e3c00ef125f83b79a4e529bde31171e5babe48b391f06758d1ab0a1)
set(zlib_sha1 4fec854a7c5fe543e44c12afa365642c0e6b5ded)
set(zlib_dir ${PROJECT_BINARY_DIR}/zlib-1.2.13.dfsg)
set(zlib_tarball ${PROJECT_BINARY_DIR}/${zlib_name})

if(NOT EXISTS ${zlib_dir}/zlib.h)
  if(VARNOCK_ZLIB_TARBALL)
    file(SHA256 ${VARNOCK_ZLIB_TARBALL} given_sha256)
    if(NOT given_sha256 STREQUAL zlib_sha256)
      message(FATAL_ERROR "${VARNOCK_ZLIB_TARBALL} is not ${zlib_name}: its SHA-256 is ${given_sha256}")
    endif()
    set(zlib_tarball ${VARNOCK_ZLIB_TARBALL})
  else()
    # The pool keeps the file while bookworm is in the archive; the snapshot
    # service keeps every file Debian ever published, by its SHA-1.
    set(zlib_got FALSE)
    foreach(url http://deb.debian.org/debian/pool/main/z/zlib/${zlib_name}
                https://snapshot.debian.org/file/${zlib_sha1})
      file(DOWNLOAD ${url} ${zlib_tarball}.part STATUS zlib_status TIMEOUT 120)
      list(GET zlib_status 0 zlib_code)
      if(zlib_code EQUAL 0)
        file(SHA256 ${zlib_tarball}.part got_sha256)
        if(got_sha256 STREQUAL zlib_sha256)
          file(RENAME ${zlib_tarball}.part ${zlib_tarball})
          set(zlib_got TRUE)
          break()
        endif()
        message(WARNING "${url} gave a file whose SHA-256 is ${got_sha256}, not ${zlib_name}'s")
      else()
        message(WARNING "Could not fetch ${url}: ${zlib_status}")
      endif()
      file(REMOVE ${zlib_tarball}.part)
    endforeach()
    if(NOT zlib_got)
      message(FATAL_ERROR "zlib's sources could not be fetched. Configure with "
                          "-DVARNOCK_ZLIB_TARBALL=<path to ${zlib_name}> (SHA-256 ${zlib_sha256}), "
                          "or with -DVARNOCK_SYSTEM_ZLIB=ON to link the slower MinGW zlib.")
    endif()
  endif()
  file(ARCHIVE_EXTRACT INPUT ${zlib_tarball} DESTINATION ${PROJECT_BINARY_DIR}
       PATTERNS zlib-1.2.13.dfsg/*.c zlib-1.2.13.dfsg/*.h zlib-1.2.13.dfsg/LICENSE)
endif()

# The library's own sources, as zlib's own build lists them; minizip and the
# examples are not built.
set(zlib_sources)
foreach(name adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees
             uncompr zutil)
  list(APPEND zlib_sources ${zlib_dir}/${name}.c)
endforeach()
add_library(varnock_zlib STATIC ${zlib_sources})
target_include_directories(varnock_zlib SYSTEM PUBLIC ${zlib_dir})
target_compile_definitions(varnock_zlib PRIVATE UNALIGNED_OK _REENTRANT)
target_compile_options(varnock_zlib PRIVATE -O3 -w)
set_target_properties(varnock_zlib PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
add_library(ZLIB::ZLIB ALIAS varnock_zlib)

# Every find_package(ZLIB) in the tree finds these sources and the target
# above, never the system's copy; the library's path is for what builds
# against it outside the tree (bench/windows).
set(ZLIB_INCLUDE_DIR ${zlib_dir} CACHE PATH "zlib's headers" FORCE)
set(ZLIB_LIBRARY ${PROJECT_BINARY_DIR}/libvarnock_zlib.a CACHE FILEPATH "zlib's library" FORCE)
