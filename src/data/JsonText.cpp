/*
 * Serializes without line breaks or indentation, leaving valid non-ASCII characters unescaped.
 */
#include "src/data/JsonText.h"

std::string CompactJson(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
