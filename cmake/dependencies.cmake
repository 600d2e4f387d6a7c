# Every Debian library the program links, as imported targets named dep::<name>.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

function(quorvel_pkg name)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${ARGN})
  add_library(dep::${name} ALIAS PkgConfig::${name})
endfunction()

quorvel_pkg(sqlite3 sqlite3)
quorvel_pkg(pcre2 libpcre2-8)
quorvel_pkg(icu icu-uc icu-i18n)
quorvel_pkg(fmt fmt)
quorvel_pkg(curl libcurl)
quorvel_pkg(sodium libsodium)
quorvel_pkg(zip libzip)
quorvel_pkg(zlib zlib)
quorvel_pkg(poppler poppler-cpp)
quorvel_pkg(git2 libgit2)
quorvel_pkg(uuid uuid)
quorvel_pkg(systemd libsystemd)
quorvel_pkg(jpeg libjpeg)
quorvel_pkg(png libpng)
quorvel_pkg(tiff libtiff-4)
quorvel_pkg(webp libwebp libwebpdemux libwebpmux)
quorvel_pkg(deflate libdeflate)
quorvel_pkg(imagequant imagequant)
quorvel_pkg(tbb tbb)
quorvel_pkg(tesseract tesseract lept)
quorvel_pkg(gtk gtk+-3.0)
quorvel_pkg(webkit webkit2gtk-4.1)

find_library(SNAPPY_LIBRARY snappy REQUIRED)
add_library(dep::snappy INTERFACE IMPORTED GLOBAL)
target_link_libraries(dep::snappy INTERFACE ${SNAPPY_LIBRARY})

find_library(GIF_LIBRARY gif REQUIRED)
add_library(dep::gif INTERFACE IMPORTED GLOBAL)
target_link_libraries(dep::gif INTERFACE ${GIF_LIBRARY})

# cpp-httplib: Debian ships it compiled, with a pkg-config file.
quorvel_pkg(httplib cpp-httplib)

# Brotli decoder: the page's files are stored compressed in the program.
quorvel_pkg(brotlidec libbrotlidec)
quorvel_pkg(brotlienc libbrotlienc)  # tests and benchmarks compress their own fixtures
