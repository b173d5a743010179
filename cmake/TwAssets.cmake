# Build-time assets, written into ${TW_BAKED_DIR} (an asset root the game
# searches before assets/):
#   - every SVG under assets/art/ baked to a PNG at the same relative path
#     ("art/Atlas/UIMain/btnGreen.svg" -> "Atlas/UIMain/btnGreen.png");
#   - the font, cut from Noto Sans CJK to the characters of the language
#     table (fonts/TwSans-SC.otf, -TC, -KR); this step fails when a text of
#     the table has a character the font lacks;
#   - every level's scripted solution, copied from beside its code
#     ("src/levels/catalogue/drag_items/UILevel10.solve.script" ->
#     "Demo/UILevel10.solve.script") for `tinkerwit --demo`, which reads them
#     as assets wherever the baked folder goes.
set(TW_BAKED_DIR ${CMAKE_BINARY_DIR}/baked CACHE INTERNAL "baked assets")

find_program(TW_RSVG rsvg-convert REQUIRED)
# fontTools is a Debian package for the system interpreter, not for any other
# python that may come first on PATH.
find_program(TW_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT TW_SYSTEM_PYTHON)
  find_program(TW_SYSTEM_PYTHON python3 REQUIRED)
endif()
set(TW_CJK_FONT /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc CACHE FILEPATH
    "Noto Sans CJK collection the game font is cut from")

# Baked pictures are written again without row filters, to decode faster.
add_executable(png_refilter ${CMAKE_SOURCE_DIR}/tools/png_refilter.cpp)
target_link_libraries(png_refilter PRIVATE PNG::PNG)

file(GLOB_RECURSE tw_svgs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/art/*.svg)
set(tw_baked_pngs)
foreach(svg ${tw_svgs})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/assets/art ${svg})
  string(REGEX REPLACE "\\.svg$" ".png" rel ${rel})
  set(png ${TW_BAKED_DIR}/${rel})
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_SOURCE_DIR}/tools/bake_art.sh ${svg} ${png} $<TARGET_FILE:png_refilter>
    DEPENDS ${svg} ${CMAKE_SOURCE_DIR}/tools/bake_art.sh png_refilter
    COMMENT "Baking ${rel}" VERBATIM)
  list(APPEND tw_baked_pngs ${png})
endforeach()

set(tw_fonts ${TW_BAKED_DIR}/fonts/TwSans-SC.otf ${TW_BAKED_DIR}/fonts/TwSans-TC.otf
    ${TW_BAKED_DIR}/fonts/TwSans-KR.otf)
add_custom_command(OUTPUT ${tw_fonts}
  COMMAND ${TW_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/subset_font.py
          ${CMAKE_SOURCE_DIR}/assets/config/languages.tsv ${TW_CJK_FONT} ${TW_BAKED_DIR}/fonts
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/config/languages.tsv ${CMAKE_SOURCE_DIR}/tools/subset_font.py
  COMMENT "Cutting the game font to the language table" VERBATIM)

file(GLOB_RECURSE tw_solve_scripts CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/levels/catalogue/*.solve.script)
set(tw_demo_scripts)
foreach(script ${tw_solve_scripts})
  get_filename_component(file ${script} NAME)
  set(copy ${TW_BAKED_DIR}/Demo/${file})
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E copy ${script} ${copy}
    DEPENDS ${script}
    COMMENT "Copying ${file} for the demo" VERBATIM)
  list(APPEND tw_demo_scripts ${copy})
endforeach()

add_custom_target(tw_assets ALL DEPENDS ${tw_baked_pngs} ${tw_fonts} ${tw_demo_scripts})

# Everything that links the engine finds the baked folder, and is built after it.
if(TARGET tw_engine)
  target_compile_definitions(tw_engine PUBLIC TW_BAKED_DIR="${TW_BAKED_DIR}")
  add_dependencies(tw_engine tw_assets)
endif()
