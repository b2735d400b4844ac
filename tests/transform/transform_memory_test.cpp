// The transformation layer's C interface when memory runs out, and the memory an array call works
// in. This program replaces the global operator new with one that counts the bytes it has out and
// can be told to fail from a given allocation on (as memory that has run out stays out): every
// allocation of the library's C++ below the interface goes through it. Each call must then return
// its documented failure (quillon/se_transform.h) rather than let std::bad_alloc out, and work
// again once memory is back.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <quillon/se_transform.hpp>

namespace {

// Allocations left before every one fails; negative: none fails.
std::atomic<long> g_allocations_left{-1};
std::atomic<std::size_t> g_live{0}, g_peak{0};
constexpr std::size_t kHeader = 16;  // room before each block for its size, keeping its alignment

}  // namespace

void* operator new(std::size_t size) {
    if (g_allocations_left.load() >= 0 && g_allocations_left.fetch_sub(1) <= 0) throw std::bad_alloc();
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) throw std::bad_alloc();
    std::memcpy(block, &size, sizeof size);
    const std::size_t live = g_live += size;
    std::size_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
    }
    return block + kHeader;
}
void operator delete(void* p) noexcept {
    if (p == nullptr) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    g_live -= size;
    std::free(block);
}
#include "../support/other_new_forms.inc"

namespace {

// Memory runs out from the allocation after `allowed` more, until the scope ends.
class MemoryRunsOut {
public:
    explicit MemoryRunsOut(long allowed) { g_allocations_left = allowed; }
    ~MemoryRunsOut() { g_allocations_left = -1; }
};

using quillon::Transformation;
using Work = quillon::TransformWork;

// More allocations than any call here makes: a loop that gets this far has a call that never stops
// allocating.
constexpr long kManyAllocations = 20000;

// Geodetic points on NAD 27 in the contiguous United States, every 97th beyond the pole (refused
// with its reason).
std::vector<SE_COORD_3D> Points(std::size_t n) {
    std::mt19937_64 rng(9);
    std::uniform_real_distribution<double> lon(-101.9, -96.1), lat(26.0, 49.0), h(0.0, 3000.0);
    std::vector<SE_COORD_3D> points(n);
    for (std::size_t i = 0; i < n; ++i) {
        points[i].coord_system = SE_GDC_COORD_SYSTEM;
        points[i].coordinate.gdc = {lon(rng), i % 97 == 5 ? 91.0 : lat(rng), h(rng)};
    }
    return points;
}

// Made as memory runs out at each allocation in turn: until it is made, always the same failure.
TEST(TransformMemory, MakingATransformationFailsWithNoMemoryWhereverItRunsOut) {
    const struct {
        const char *from, *to;
    } kPairs[] = {{"gdc:datum=NAS-C", "utm:zone=14"}, {"utm", "ups"}, {"tm:lon0=9,xy=ft", "lcc:sp1=33,sp2=45"}};
    for (const auto& pair : kPairs) {
        SCOPED_TRACE(std::string(pair.from) + " -> " + pair.to);
        for (bool from_text : {true, false}) {
            SE_SYSTEM_DESCRIPTION from{}, to{};
            ASSERT_TRUE(SE_ReadSystemDescription(pair.from, &from, nullptr));
            ASSERT_TRUE(SE_ReadSystemDescription(pair.to, &to, nullptr));
            long allowed = 0;
            for (; allowed < kManyAllocations; ++allowed) {
                SE_TRANSFORM_FAILURE failure{};
                Transformation t;
                {
                    const MemoryRunsOut out(allowed);
                    t.reset(from_text ? SE_CreateTransformationFromText(pair.from, pair.to, &failure)
                                      : SE_CreateTransformation(&from, &to, &failure));
                }
                if (t != nullptr) break;
                ASSERT_EQ(failure.code, SE_TRANSFORM_NO_MEMORY) << allowed << ": " << failure.message;
                EXPECT_EQ(failure.side, -1);
                EXPECT_STREQ(failure.message, "out of memory");
            }
            EXPECT_GT(allowed, 0);
            EXPECT_LT(allowed, kManyAllocations);
        }
    }
    // A work area is null when there is no memory for it.
    const MemoryRunsOut out(0);
    EXPECT_EQ(SE_CreateTransformWork(), nullptr);
}

// Three blocks of points and a bit, a hundredth of them refused: memory running out anywhere in
// the call fails it whole (statuses SE_COORD_FAILURE, NaN values and accuracies, no refusals); the
// same work area then converts as a new one does.
TEST(TransformMemory, ATransformationOfArraysWhoseMemoryRunsOutFailsWhole) {
    const Transformation t(SE_CreateTransformationFromText("gdc:datum=NAS-C", "utm", nullptr));
    ASSERT_NE(t, nullptr);
    constexpr std::size_t kCount = 3 * 8192 + 300;
    const std::vector<SE_COORD_3D> points = Points(kCount);
    std::vector<SE_COORD_3D> in = points, out(kCount);
    const SE_COORD_ARRAY a = SE_RecordFields(in.data(), SE_GDC_COORD_SYSTEM);
    const SE_COORD_ARRAY b = SE_RecordFields(out.data(), SE_UTM_COORD_SYSTEM);
    std::vector<double> horizontal(kCount), vertical(kCount);
    std::vector<uint8_t> outside(kCount);
    const SE_TRANSFORM_QUALITY quality{horizontal.data(), sizeof(double), vertical.data(),
                                       sizeof(double),    outside.data(), 1};
    std::vector<SE_COORD_STATUS_CODE> statuses(kCount);

    // What the call gives with memory to spare, and how many allocations it makes.
    const Work fresh(SE_CreateTransformWork());
    const std::size_t converted = SE_Transform(t.get(), fresh.get(), kCount, &a, &b, statuses.data(), &quality);
    ASSERT_EQ(SE_TransformRefusals(fresh.get()), kCount - converted);
    ASSERT_GT(kCount - converted, 200u);
    const std::vector<SE_COORD_3D> expected = out;
    const std::vector<SE_COORD_STATUS_CODE> expected_statuses = statuses;

    const Work work(SE_CreateTransformWork());
    long enough = -1;  // the allocations the call needed
    for (long allowed = 0; allowed < kManyAllocations && enough < 0; allowed += allowed < 40 ? 1 : 29) {
        SCOPED_TRACE(allowed);
        std::size_t done = 0;
        {
            const MemoryRunsOut short_of_memory(allowed);
            done = SE_Transform(t.get(), work.get(), kCount, &a, &b, statuses.data(), &quality);
        }
        if (done == converted) {  // memory enough for the whole call
            enough = allowed;
            continue;
        }
        ASSERT_EQ(done, 0u);
        EXPECT_EQ(SE_TransformRefusals(work.get()), 0u);
        for (std::size_t i = 0; i < kCount; ++i) {
            ASSERT_EQ(statuses[i], SE_COORD_FAILURE) << i;
            ASSERT_TRUE(std::isnan(out[i].coordinate.utm.easting) && std::isnan(out[i].coordinate.utm.northing) &&
                        std::isnan(out[i].coordinate.utm.elevation))
                << i;
            ASSERT_TRUE(std::isnan(horizontal[i]) && std::isnan(vertical[i])) << i;
        }
    }
    EXPECT_GT(enough, 200);  // a reason's text for each refusal, and the work area's columns
    // Memory back: as a new work area converts.
    ASSERT_EQ(SE_Transform(t.get(), work.get(), kCount, &a, &b, statuses.data(), &quality), converted);
    ASSERT_EQ(SE_TransformRefusals(work.get()), kCount - converted);
    for (std::size_t i = 0; i < kCount; ++i) {
        ASSERT_EQ(statuses[i], expected_statuses[i]) << i;
        ASSERT_EQ(std::memcmp(&out[i].coordinate.utm, &expected[i].coordinate.utm, sizeof out[i].coordinate.utm), 0)
            << i;
    }
}

// One point as memory runs out: refused, its reason saying so; then converted.
TEST(TransformMemory, OnePointWhoseMemoryRunsOutIsRefused) {
    const Transformation t(SE_CreateTransformationFromText("gdc:datum=NAS-C", "utm:zone=14", nullptr));
    ASSERT_NE(t, nullptr);
    SE_COORD_3D in{SE_GDC_COORD_SYSTEM, {}}, out{};
    in.coordinate.gdc = {-99.0, 40.0, 100.0};
    char reason[SE_TRANSFORM_MESSAGE_SIZE] = "";
    double horizontal = 0, vertical = 0;
    bool outside = true;
    {
        const MemoryRunsOut short_of_memory(0);
        EXPECT_EQ(SE_TransformOne(t.get(), &in, &out, reason, &horizontal, &vertical, &outside), SE_COORD_FAILURE);
    }
    EXPECT_STREQ(reason, "out of memory");
    EXPECT_EQ(out.coord_system, SE_UTM_COORD_SYSTEM);
    EXPECT_TRUE(std::isnan(out.coordinate.utm.easting) && std::isnan(out.coordinate.utm.northing));
    EXPECT_TRUE(std::isnan(horizontal) && std::isnan(vertical));
    EXPECT_FALSE(outside);
    EXPECT_EQ(SE_TransformOne(t.get(), &in, &out, reason, &horizontal, &vertical, &outside), SE_COORD_SUCCESS);
    EXPECT_EQ(out.coordinate.utm.zone, 14);
}

// The descriptions' calls as memory runs out at each allocation in turn: their failure, or their
// answer.
TEST(TransformMemory, DescriptionsWhoseMemoryRunsOutFailAsTheySay) {
    const char* text = "tm:datum=SE_NAS_C_HDATUM,vdatum=MSL,xy=us-ft,lon0=-99,k0=0.9999,fe=1000.5";
    SE_SYSTEM_DESCRIPTION expected{};
    char written[256];
    ASSERT_TRUE(SE_ReadSystemDescription(text, &expected, nullptr));
    const size_t length = SE_WriteSystemDescription(&expected, written, sizeof written);
    ASSERT_GT(length, 0u);
    const std::string expected_text = written;
    bool read = false, wrote = false, found = false;
    for (long allowed = 0; allowed < kManyAllocations && !(read && wrote && found); ++allowed) {
        SCOPED_TRACE(allowed);
        SE_SYSTEM_DESCRIPTION d{};
        char message[SE_TRANSFORM_MESSAGE_SIZE] = "unwritten";
        bool read_now = false;
        size_t written_now = 0;
        int32_t datum = 0;
        {
            const MemoryRunsOut short_of_memory(allowed);
            read_now = SE_ReadSystemDescription(text, &d, message);
            written_now = SE_WriteSystemDescription(&expected, written, sizeof written);
            datum = SE_FindHorizontalDatum("SE_NAS_C_HDATUM");
        }
        if (!read_now) {
            EXPECT_STREQ(message, "out of memory");
        }
        EXPECT_EQ(std::string(written), written_now != 0 ? expected_text : "");
        if (datum >= 0) {
            EXPECT_EQ(datum, SE_FindHorizontalDatum("NAS-C"));
        }
        read = read || read_now;
        wrote = wrote || written_now == length;
        found = found || datum >= 0;
    }
    EXPECT_TRUE(read && wrote && found);
}

// The work area of an array call is one block's, whatever the count: its most bytes at once are
// the same for 20 thousand points and for a million (once it grew with the count, by 28 bytes a
// point on this pair, and a million points took 28 MB more than 20 thousand).
TEST(TransformMemory, TheWorkAreaStaysOneBlocksSizeWhateverTheCount) {
    const Transformation t(SE_CreateTransformationFromText("gdc:datum=NAS-C", "utm", nullptr));
    ASSERT_NE(t, nullptr);
    const auto peak_of = [&](std::size_t count) {
        std::vector<SE_COORD_3D> in(count), out(count);
        std::mt19937_64 rng(3);
        std::uniform_real_distribution<double> lon(-101.9, -96.1), lat(26.0, 49.0);
        for (SE_COORD_3D& p : in) {
            p.coord_system = SE_GDC_COORD_SYSTEM;
            p.coordinate.gdc = {lon(rng), lat(rng), 100.0};
        }
        const SE_COORD_ARRAY a = SE_RecordFields(in.data(), SE_GDC_COORD_SYSTEM);
        const SE_COORD_ARRAY b = SE_RecordFields(out.data(), SE_UTM_COORD_SYSTEM);
        std::vector<double> horizontal(count), vertical(count);
        std::vector<uint8_t> outside(count);
        const SE_TRANSFORM_QUALITY quality{horizontal.data(), sizeof(double), vertical.data(),
                                           sizeof(double),    outside.data(), 1};
        const std::size_t before = g_live.load();
        g_peak = before;
        Work work(SE_CreateTransformWork());
        // No statuses asked for: the call keeps its own, one block's.
        EXPECT_EQ(SE_Transform(t.get(), work.get(), count, &a, &b, nullptr, &quality), count);
        work.reset();
        return g_peak.load() - before;
    };
    const std::size_t small = peak_of(20000), large = peak_of(1000000);
    EXPECT_LT(small, std::size_t{8} << 20);  // a few megabytes
    EXPECT_LE(large, small + 4096) << "20 thousand points: " << small << " bytes, a million: " << large;
}

}  // namespace
