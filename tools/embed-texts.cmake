# Writes the Chinese text table into a C++ source, so the game has every text even when the
# table in the resources is missing or damaged. cmake -DIN=zh.json -DOUT=TextsBuiltin.cpp -P ...
file(READ "${IN}" texts)
string(FIND "${texts}" ")swarmtexts\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${IN} holds the raw string's end marker")
endif()
file(WRITE "${OUT}.new"
  "// Generated from ${IN} by tools/embed-texts.cmake; edit the table, not this file.\n"
  "#include <string_view>\n\n"
  "extern const std::string_view kBuiltinChineseTexts;\n"
  "const std::string_view kBuiltinChineseTexts = R\"swarmtexts(${texts})swarmtexts\";\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
