#include "engine/platform/SqlitePageScan.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <utility>

namespace engine {
namespace {

// The file format's numbers (sqlite.org/fileformat.html).
constexpr std::size_t kHeaderSize = 100;
constexpr std::size_t kMinPageSize = 512;
constexpr std::size_t kMaxPageSize = 65536;
constexpr unsigned char kTableLeaf = 0x0D;
constexpr std::size_t kWalHeaderSize = 32;
constexpr std::size_t kFrameHeaderSize = 24;

std::uint32_t Be32(std::string_view bytes, std::size_t at) {
    std::uint32_t out = 0;
    for (std::size_t i = 0; i < 4; ++i)
        out = (out << 8) | static_cast<unsigned char>(bytes[at + i]);
    return out;
}

std::uint32_t Be16(std::string_view bytes, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 8) |
           static_cast<unsigned char>(bytes[at + 1]);
}

bool Varint(std::string_view bytes, std::size_t& at, std::uint64_t& out) {
    out = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= bytes.size()) return false;
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        if (i == 8) {
            out = (out << 8) | byte;
            return true;
        }
        out = (out << 7) | (byte & 0x7fU);
        if ((byte & 0x80U) == 0) return true;
    }
    return true;
}

// The header's page size when it is one SQLite could have written, else 0.
std::size_t HeaderPageSize(std::string_view bytes) {
    if (bytes.size() < kHeaderSize) return 0;
    const std::size_t size = Be16(bytes, 16) == 1 ? kMaxPageSize : Be16(bytes, 16);
    const bool powerOfTwo = (size & (size - 1)) == 0;
    return powerOfTwo && size >= kMinPageSize && size <= kMaxPageSize ? size : 0;
}

class Pages {
public:
    Pages(std::string_view file, std::string_view wal, std::size_t pageSize, std::size_t reserved)
        : file_(file), pageSize_(pageSize), usable_(pageSize - reserved) {
        filePages_ = (file.size() + pageSize - 1) / pageSize;
        ReadWal(wal);
        walBytes_ = wal.size();
    }

    // Every page there is, in order: the file's, then those only the -wal holds. Not a range up
    // to the highest page number: a damaged frame may name page four billion.
    template <typename Visit>
    void ForEach(Visit&& visit) const {
        for (std::size_t number = 1; number <= filePages_; ++number)
            visit(number);
        for (auto frame = wal_.upper_bound(filePages_); frame != wal_.end(); ++frame)
            visit(frame->first);
    }
    [[nodiscard]] std::size_t Usable() const { return usable_; }
    // No payload is longer than the bytes it was read from.
    [[nodiscard]] std::size_t Bytes() const { return file_.size() + walBytes_; }

    // Page `number` (from 1); shorter than a page where the file is cut off, empty past its end.
    [[nodiscard]] std::string_view Page(std::size_t number) const {
        if (const auto frame = wal_.find(number); frame != wal_.end()) return frame->second;
        if (number == 0 || number > filePages_) return {};
        const std::size_t start = (number - 1) * pageSize_;
        if (start >= file_.size()) return {};
        return file_.substr(start, std::min(pageSize_, file_.size() - start));
    }

private:
    // Only frames up to the last commit whose salts match the header's: a torn transaction
    // or the frames of an older generation of the -wal are not data.
    void ReadWal(std::string_view wal) {
        if (wal.size() < kWalHeaderSize) return;
        const std::uint32_t magic = Be32(wal, 0);
        if ((magic & ~1U) != 0x377f0682U || Be32(wal, 8) != pageSize_) return;
        std::map<std::size_t, std::string_view> pending;
        for (std::size_t at = kWalHeaderSize; at + kFrameHeaderSize + pageSize_ <= wal.size();
             at += kFrameHeaderSize + pageSize_) {
            if (Be32(wal, at + 8) != Be32(wal, 16) || Be32(wal, at + 12) != Be32(wal, 20)) break;
            const std::size_t number = Be32(wal, at);
            if (number == 0) break;
            pending[number] = wal.substr(at + kFrameHeaderSize, pageSize_);
            if (Be32(wal, at + 4) == 0) continue;  // not a commit frame
            for (const auto& [page, image] : pending)
                wal_[page] = image;
            pending.clear();
        }
    }

    std::string_view file_;
    std::size_t pageSize_;
    std::size_t usable_;
    std::size_t filePages_ = 0;
    std::size_t walBytes_ = 0;
    std::map<std::size_t, std::string_view> wal_;
};

// How much of a payload of `size` bytes lies on the leaf page itself.
std::uint64_t LocalSize(std::uint64_t usable, std::uint64_t size) {
    const std::uint64_t maxLocal = usable - 35;
    if (size <= maxLocal) return size;
    const std::uint64_t minLocal = ((usable - 12) * 32 / 255) - 23;
    const std::uint64_t k = minLocal + ((size - minLocal) % (usable - 4));
    return k <= maxLocal ? k : minLocal;
}

// Cells of a sound page never overlap; damaged pointers that all name the same bytes must not
// make a page cost its size once per pointer. True, and [start, end) taken, when it is free.
bool Claim(std::map<std::size_t, std::size_t>& taken, std::size_t start, std::size_t end) {
    const auto next = taken.lower_bound(start);
    if (next != taken.end() && next->first < end) return false;
    if (next != taken.begin() && std::prev(next)->second > start) return false;
    taken.emplace(start, end);
    return true;
}

// A cell's payload (its extent on the page checked), its first part on the leaf page (from `at`)
// and the rest on overflow pages. `overflowBudget` is shared by every cell of a scan: in a sound
// file each overflow page belongs to one chain, and damaged chains that all run through the same
// pages must not make it quadratic.
std::optional<std::string> Payload(const Pages& pages, std::string_view page, std::size_t at,
                                   std::uint64_t size, std::size_t& overflowBudget) {
    const std::uint64_t usable = pages.Usable();
    const std::uint64_t local = LocalSize(usable, size);
    const bool overflows = local < size;
    std::string out(page.substr(at, local));
    if (!overflows) return out;
    std::size_t next = Be32(page, at + local);
    // A chain can be no longer than its bytes need; a loop ends there too.
    for (std::size_t hops = 0; out.size() < size; ++hops) {
        const std::string_view overflow = pages.Page(next);
        if (hops > size / (usable - 4) || overflowBudget == 0 || overflow.size() <= 4)
            return std::nullopt;
        --overflowBudget;
        const std::size_t take =
            std::min({static_cast<std::size_t>(size) - out.size(),
                      static_cast<std::size_t>(usable) - 4, overflow.size() - 4});
        out.append(overflow.substr(4, take));
        next = Be32(overflow, 0);
    }
    return out;
}

std::optional<std::int64_t> Integer(std::string_view body, std::uint64_t type) {
    static constexpr std::size_t kWidth[] = {0, 1, 2, 3, 4, 6, 8};
    if (type == 8) return 0;
    if (type == 9) return 1;
    if (type < 1 || type > 6 || body.size() != kWidth[type]) return std::nullopt;
    // Big-endian two's complement, sign-extended from its first byte.
    const auto first = static_cast<unsigned char>(body[0]);
    std::int64_t out = first >= 0x80 ? std::int64_t{first} - 256 : std::int64_t{first};
    for (std::size_t i = 1; i < body.size(); ++i)
        out = static_cast<std::int64_t>(static_cast<std::uint64_t>(out) << 8) |
              static_cast<unsigned char>(body[i]);
    return out;
}

std::uint64_t FieldSize(std::uint64_t type) {
    static constexpr std::uint64_t kSize[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    return type < 12 ? kSize[type] : (type - 12) / 2;
}

// A record of exactly a text and an int or a text; anything else is no row of ours.
std::optional<ScannedRow> Row(std::string_view payload, std::int64_t rowid) {
    std::size_t at = 0;
    std::uint64_t headerSize = 0;
    if (!Varint(payload, at, headerSize) || headerSize > payload.size()) return std::nullopt;
    std::uint64_t types[2] = {};
    for (std::uint64_t& type : types) {
        if (at >= headerSize || !Varint(payload, at, type)) return std::nullopt;
    }
    if (at != headerSize) return std::nullopt;
    const std::uint64_t keySize = FieldSize(types[0]);
    const std::uint64_t valueSize = FieldSize(types[1]);
    const bool keyIsText = types[0] >= 13 && types[0] % 2 == 1;
    if (!keyIsText || headerSize + keySize + valueSize != payload.size()) return std::nullopt;
    ScannedRow row;
    row.rowid = rowid;
    row.key = payload.substr(headerSize, keySize);
    const std::string_view value = payload.substr(headerSize + keySize);
    if (types[1] >= 13 && types[1] % 2 == 1) {
        row.value = std::string(value);
        return row;
    }
    const std::optional<std::int64_t> number = Integer(value, types[1]);
    if (!number || *number < INT_MIN || *number > INT_MAX) return std::nullopt;
    row.value = static_cast<int>(*number);
    return row;
}

void ScanPage(const Pages& pages, std::size_t number, std::size_t& overflowBudget,
              std::map<std::string, ScannedRow>& rows) {
    const std::string_view page = pages.Page(number);
    const std::size_t header = number == 1 ? kHeaderSize : 0;
    if (page.size() < header + 8 || static_cast<unsigned char>(page[header]) != kTableLeaf) return;
    const std::size_t cells = Be16(page, header + 3);
    const std::size_t firstCell = header + 8 + 2 * cells;
    if (firstCell > page.size()) return;
    std::map<std::size_t, std::size_t> taken;
    for (std::size_t i = 0; i < cells; ++i) {
        const std::size_t start = Be16(page, header + 8 + 2 * i);
        if (start < firstCell) continue;
        std::size_t at = start;
        std::uint64_t size = 0;
        std::uint64_t rowid = 0;
        if (!Varint(page, at, size) || !Varint(page, at, rowid) || size > pages.Bytes()) continue;
        const std::uint64_t local = LocalSize(pages.Usable(), size);
        const std::uint64_t end = at + local + (local < size ? 4 : 0);
        if (end > page.size() || !Claim(taken, start, static_cast<std::size_t>(end))) continue;
        const std::optional<std::string> payload = Payload(pages, page, at, size, overflowBudget);
        if (!payload) continue;
        std::optional<ScannedRow> row = Row(*payload, static_cast<std::int64_t>(rowid));
        if (!row) continue;
        auto [kept, added] = rows.try_emplace(row->key, *row);
        if (!added && row->rowid > kept->second.rowid) kept->second = std::move(*row);
    }
}

std::map<std::string, ScannedRow> ScanWith(std::string_view file, std::string_view wal,
                                           std::size_t pageSize, std::size_t reserved) {
    const Pages pages(file, wal, pageSize, reserved);
    std::map<std::string, ScannedRow> rows;
    std::size_t overflowBudget = 2 * (pages.Bytes() / pageSize) + 16;
    pages.ForEach([&](std::size_t number) { ScanPage(pages, number, overflowBudget, rows); });
    return rows;
}

}  // namespace

std::vector<ScannedRow> ScanLeafPages(std::string_view file, std::string_view wal) {
    // The header's own page size and reserved space first, so that it wins a tie.
    std::vector<std::pair<std::size_t, std::size_t>> tries;
    if (const std::size_t size = HeaderPageSize(file); size != 0) {
        const auto reserved = static_cast<unsigned char>(file[20]);
        if (size - reserved >= 480) tries.emplace_back(size, reserved);
    }
    for (std::size_t size = kMinPageSize; size <= kMaxPageSize; size *= 2)
        tries.emplace_back(size, 0);
    std::map<std::string, ScannedRow> best;
    for (const auto& [size, reserved] : tries) {
        std::map<std::string, ScannedRow> rows = ScanWith(file, wal, size, reserved);
        if (rows.size() > best.size()) best = std::move(rows);
    }
    std::vector<ScannedRow> out;
    out.reserve(best.size());
    for (auto& [key, row] : best)
        out.push_back(std::move(row));
    std::sort(out.begin(), out.end(),
              [](const ScannedRow& a, const ScannedRow& b) { return a.rowid < b.rowid; });
    return out;
}

}  // namespace engine
