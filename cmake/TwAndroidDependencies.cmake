# The dependencies of a phone build (the NDK's toolchain, started by
# android/app/build.gradle). SDL2 with its image, font and sound libraries,
# JsonCpp and spdlog are built from their source releases (TW_*_SOURCE);
# libcurl, OpenSSL and libpng come from a prefix built for the ABI
# (TW_ANDROID_PREFIX/<abi>, or TW_ANDROID_PREFIX itself); zlib from the NDK.
# README.md names the versions. The targets get the names the desktop build
# uses (PkgConfig::SDL2 ...), so the rest of the tree does not know the difference.
foreach(var TW_SDL2_SOURCE TW_SDL2_IMAGE_SOURCE TW_SDL2_TTF_SOURCE TW_SDL2_MIXER_SOURCE
            TW_JSONCPP_SOURCE TW_SPDLOG_SOURCE TW_ANDROID_PREFIX)
  if(NOT ${var} OR NOT IS_DIRECTORY "${${var}}")
    message(FATAL_ERROR "${var} is not a folder; set it in android/gradle.properties (see README.md)")
  endif()
endforeach()

find_package(Threads REQUIRED)
set(BUILD_SHARED_LIBS OFF)

# SDL2 itself is shared: SDL's activity loads libSDL2.so before libmain.so.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${TW_SDL2_SOURCE} ${CMAKE_BINARY_DIR}/deps/SDL2 EXCLUDE_FROM_ALL)

# PNG through SDL_image's own reader; no other format.
foreach(opt AVIF JXL TIF WEBP JPG BMP GIF LBM PCX PNM QOI SVG TGA XCF XPM XV SAMPLES INSTALL)
  set(SDL2IMAGE_${opt} OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL2IMAGE_PNG ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_BACKEND_STB ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_VENDORED OFF CACHE BOOL "" FORCE)
add_subdirectory(${TW_SDL2_IMAGE_SOURCE} ${CMAKE_BINARY_DIR}/deps/SDL2_image EXCLUDE_FROM_ALL)

# FreeType and HarfBuzz from the release's external/ folder.
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2TTF_INSTALL OFF CACHE BOOL "" FORCE)
add_subdirectory(${TW_SDL2_TTF_SOURCE} ${CMAKE_BINARY_DIR}/deps/SDL2_ttf EXCLUDE_FROM_ALL)

# Ogg Vorbis through SDL_mixer's built-in decoder; no other format.
foreach(opt FLAC MOD MIDI MP3 OPUS WAVPACK GME SAMPLES INSTALL)
  set(SDL2MIXER_${opt} OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL2MIXER_VORBIS STB CACHE STRING "" FORCE)
set(SDL2MIXER_VENDORED OFF CACHE BOOL "" FORCE)
add_subdirectory(${TW_SDL2_MIXER_SOURCE} ${CMAKE_BINARY_DIR}/deps/SDL2_mixer EXCLUDE_FROM_ALL)

set(JSONCPP_WITH_TESTS OFF CACHE BOOL "" FORCE)
set(JSONCPP_WITH_POST_BUILD_UNITTEST OFF CACHE BOOL "" FORCE)
set(JSONCPP_WITH_PKGCONFIG_SUPPORT OFF CACHE BOOL "" FORCE)
set(JSONCPP_WITH_CMAKE_PACKAGE OFF CACHE BOOL "" FORCE)
set(BUILD_OBJECT_LIBS OFF CACHE BOOL "" FORCE)
set(BUILD_STATIC_LIBS ON CACHE BOOL "" FORCE)
add_subdirectory(${TW_JSONCPP_SOURCE} ${CMAKE_BINARY_DIR}/deps/jsoncpp EXCLUDE_FROM_ALL)

add_subdirectory(${TW_SPDLOG_SOURCE} ${CMAKE_BINARY_DIR}/deps/spdlog EXCLUDE_FROM_ALL)

# The prefix may hold one folder per ABI.
if(IS_DIRECTORY ${TW_ANDROID_PREFIX}/${ANDROID_ABI})
  set(_tw_prefix ${TW_ANDROID_PREFIX}/${ANDROID_ABI})
else()
  set(_tw_prefix ${TW_ANDROID_PREFIX})
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${_tw_prefix})
list(APPEND CMAKE_PREFIX_PATH ${_tw_prefix})
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS SSL Crypto)
find_package(CURL 7.80 REQUIRED)

function(tw_alias name target)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_link_libraries(${name} INTERFACE ${target})
endfunction()
tw_alias(PkgConfig::SDL2 SDL2::SDL2)
tw_alias(PkgConfig::SDL2_IMAGE SDL2_image::SDL2_image)
tw_alias(PkgConfig::SDL2_TTF SDL2_ttf::SDL2_ttf)
tw_alias(PkgConfig::SDL2_MIXER SDL2_mixer::SDL2_mixer)
tw_alias(PkgConfig::JSONCPP jsoncpp_static)
tw_alias(PkgConfig::CURL "CURL::libcurl;OpenSSL::SSL;OpenSSL::Crypto;ZLIB::ZLIB")
