# Turns a gzipped PSF1 console font of 256 8x16 glyphs into a C++ table.
# cmake -DFONT=/path/font.psf.gz -DOUT=font_data.cpp -P embed_font.cmake
execute_process(COMMAND gzip -dc "${FONT}" OUTPUT_FILE "${OUT}.psf" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${FONT}")
endif()
file(READ "${OUT}.psf" hex HEX)
string(SUBSTRING "${hex}" 0 4 magic)
string(SUBSTRING "${hex}" 6 2 height)
if(NOT magic STREQUAL "3604" OR NOT height STREQUAL "10")
  message(FATAL_ERROR "${FONT} is not a PSF1 font of 8x16 glyphs")
endif()
set(body "")
foreach(glyph RANGE 0 255)
  math(EXPR start "8 + ${glyph} * 32")
  string(SUBSTRING "${hex}" ${start} 32 bytes)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  string(APPEND body "  {{${bytes}}},\n")
endforeach()
file(WRITE "${OUT}"
  "// Generated from ${FONT}; do not edit.\n"
  "#include \"screen/font.h\"\n\n"
  "namespace trilloben {\n\n"
  "const std::array<std::array<std::uint8_t, 16>, 256> kFont8x16{{\n${body}}};\n\n"
  "}  // namespace trilloben\n")
file(REMOVE "${OUT}.psf")
