// The geoid's vector kernel reads no node past the end of a grid, whatever the grid's size. While
// a grid is read here, this program's global operator new puts every block flush against a page
// the process may not touch, so a read past the grid's last node stops the test with SIGSEGV: a
// vector gather past an ordinary block reads the heap unseen, sanitizers included.
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "geoid.h"
#include "shift_kernels.h"

namespace {

std::atomic<bool> g_fenced{false};

// Before each block: where its mapping starts and its length (none for a block from malloc).
struct BlockHeader {
    void* mapping;
    std::size_t mapped;
};
constexpr std::size_t kAlignment = 16;  // operator new's, which the header keeps
static_assert(sizeof(BlockHeader) == kAlignment);

}  // namespace

// Not inlined: a compiler that sees a caller's new and delete together takes the header's bytes
// before the block, and free() of a block from new, for mistakes.
[[gnu::noinline]] void* operator new(std::size_t size) {
    const std::size_t rounded = (size + kAlignment - 1) / kAlignment * kAlignment;
    if (!g_fenced.load()) {
        auto* block = static_cast<unsigned char*>(std::malloc(rounded + sizeof(BlockHeader)));
        if (block == nullptr) throw std::bad_alloc();
        const BlockHeader header{nullptr, 0};
        std::memcpy(block, &header, sizeof header);
        return block + sizeof header;
    }
    // The block's last byte ends a page, and the next page is mapped without access.
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t pages = (rounded + sizeof(BlockHeader) + page - 1) / page;
    void* mapping = mmap(nullptr, (pages + 1) * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::bad_alloc();
    unsigned char* const fence = static_cast<unsigned char*>(mapping) + pages * page;
    if (mprotect(fence, page, PROT_NONE) != 0) std::abort();
    unsigned char* const block = fence - rounded;
    const BlockHeader header{mapping, (pages + 1) * page};
    std::memcpy(block - sizeof header, &header, sizeof header);
    return block;
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    auto* const block = static_cast<unsigned char*>(p) - sizeof(BlockHeader);
    BlockHeader header;
    std::memcpy(&header, block, sizeof header);
    if (header.mapping != nullptr) {
        munmap(header.mapping, header.mapped);
    } else {
        std::free(block);
    }
}
#include "../support/other_new_forms.inc"

namespace {

using quillon::transform::GeoidGrid;

// Whole-world grids of square cells, west edge at -180: rows from pole to pole, columns round
// the world. Node i holds (i % 7) * 1.5 m; each grid's node count is a multiple of four floats,
// so that the heights end exactly where the fence begins.
struct SmallGrid {
    const char* name;
    double step;
    int32_t rows, columns;
};
constexpr SmallGrid kGrids[] = {
    // Regression: with three rows no point has its 4 x 4 nodes inside the grid, and the kernel's
    // stand-in for such points, the nodes of rows 0 to 3, read a row past the last.
    {"ThreeRowsOf90DegreeCells", 90.0, 3, 4},
    {"FourRowsOf60DegreeCells", 60.0, 4, 6},
    {"FiveRowsOf45DegreeCells", 45.0, 5, 8},
};

void PrintTo(const SmallGrid& g, std::ostream* os) { *os << g.name; }

float NodeHeight(std::size_t i) { return static_cast<float>(i % 7) * 1.5f; }

template <typename T>
void PutBigEndian(std::vector<unsigned char>& bytes, T value) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &value, sizeof b);
    for (std::size_t i = sizeof b; i-- > 0;) bytes.push_back(b[i]);  // this machine is little-endian
}

// The grid as a GTX file: the 40-byte big-endian header, then the heights.
std::string WriteGrid(const SmallGrid& g) {
    std::vector<unsigned char> bytes;
    for (double v : {-90.0, -180.0, g.step, g.step}) PutBigEndian(bytes, v);
    for (int32_t v : {g.rows, g.columns}) PutBigEndian(bytes, v);
    for (std::size_t i = 0; i < static_cast<std::size_t>(g.rows) * static_cast<std::size_t>(g.columns); ++i) {
        PutBigEndian(bytes, NodeHeight(i));
    }
    const std::string path = testing::TempDir() + "geoid_fence_" + g.name + ".gtx";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

class GeoidFence : public testing::TestWithParam<SmallGrid> {};

TEST_P(GeoidFence, TheColumnsReadOnlyTheGridsNodes) {
    const SmallGrid& g = GetParam();
    const std::string path = WriteGrid(g);
    GeoidGrid grid;
    std::string reason;
    g_fenced = true;
    const GeoidGrid::ReadResult read = grid.Read(path, &reason);
    g_fenced = false;
    std::remove(path.c_str());
    ASSERT_EQ(read, GeoidGrid::ReadResult::kLoaded) << reason;
    ASSERT_EQ(grid.rows(), g.rows);
    ASSERT_EQ(grid.columns(), g.columns);

    // Every node (node i first, at index i), then the middle of every cell: whole vectors and a
    // short last one.
    std::vector<double> latitude, longitude;
    for (int r = 0; r < g.rows; ++r) {
        for (int c = 0; c < g.columns; ++c) {
            latitude.push_back(-90.0 + r * g.step);
            longitude.push_back(-180.0 + c * g.step);
        }
    }
    const std::size_t nodes = latitude.size();
    for (int r = 0; r + 1 < g.rows; ++r) {
        for (int c = 0; c < g.columns; ++c) {
            latitude.push_back(-90.0 + (r + 0.5) * g.step);
            longitude.push_back(-180.0 + (c + 0.5) * g.step);
        }
    }
    latitude.push_back(12.5);
    longitude.push_back(33.25);
    std::vector<double> heights(latitude.size());
    quillon::transform::GeoidColumns(grid, latitude.size(), latitude.data(), longitude.data(), heights.data());
    for (std::size_t i = 0; i < latitude.size(); ++i) {
        SCOPED_TRACE("latitude " + std::to_string(latitude[i]) + ", longitude " + std::to_string(longitude[i]));
        EXPECT_NEAR(heights[i], grid.Height(latitude[i], longitude[i]), 1e-9);
        // At a node away from the poles (where a row's nodes meet in one place) the surface is
        // the file's value.
        if (i < nodes && std::fabs(latitude[i]) != 90.0) {
            EXPECT_NEAR(heights[i], NodeHeight(i), 1e-6);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SmallGrids, GeoidFence, testing::ValuesIn(kGrids),
                         [](const testing::TestParamInfo<SmallGrid>& info) { return std::string(info.param.name); });

}  // namespace
