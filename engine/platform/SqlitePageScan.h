#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/MemoryPrefsStore.h"

namespace engine {

// One row of a (key TEXT, value) table as it lies on a b-tree leaf page.
struct ScannedRow {
    std::int64_t rowid = 0;
    std::string key;
    MemoryPrefsStore::Value value;
};

// The rows of every two-column table read straight from the leaf pages of a SQLite file's bytes,
// for a file SQLite itself cannot open or walk: a damaged header, a damaged first page (the
// schema), a damaged interior page or a cut-off end leave the leaf pages that hold the rows
// readable. The page size is the header's when it is valid, else each power of two is tried and
// the one that reads the most rows is taken. `wal`, when not empty, is the file's -wal: its
// committed frames stand in for the pages they replace. A key found twice keeps the row with the
// higher rowid (the later insert). Values are as the store reads them: an int in range or a text;
// rows with other values are left out. Never reads outside the given bytes.
[[nodiscard]] std::vector<ScannedRow> ScanLeafPages(std::string_view file,
                                                    std::string_view wal = {});

}  // namespace engine
