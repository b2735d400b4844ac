// The public face of checked conversion (quillon/se_transform.h): system descriptions, and the
// point converter behind opaque handles.
//
// No exception crosses the C interface. Below it, memory runs out as std::bad_alloc (a work
// area's columns, a reason's text, a datum's geoid grid); every entry point catches it, and
// anything else thrown, and returns its documented failure.
//
// SE_Transform refuses the arguments SE_ConvertCoordinateArray refuses, in the same way: a null
// transformation, work area, input or output, or a field the two systems need left null, gives
// every point SE_COORD_FAILURE and converts nothing. It converts the points a block of kBlock at a
// time, so that the work area, whose columns are sized by the points of one conversion, stays the
// same size whatever the count; the refusals of each block join the call's own list with their
// indices in the call. A field whose pointer or stride is not a multiple of its values' alignment
// (doubles in packed records) is read and written through memcpy, as the array call reads every
// field: copied for each block into the work area's aligned columns, and results copied back.
// Fields that lie aligned, as columns, records and numpy arrays do, are read where they lie.
#include <core/diagnostics.h>
#include <quillon/se_transform.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "point_converter.h"
#include "systems.h"
#include "transformation.h"

namespace quillon::transform {
namespace {

// Points converted at a time: the Python module's pieces, whose work area stays in a processor's
// own cache, and a multiple of the vector kernels' blocks (engine::kBlockPoints), so that a block
// of the call is whole blocks of theirs.
constexpr std::size_t kBlock = 8192;
static_assert(kBlock % engine::kBlockPoints == 0);

// More points than any output can hold: each point's first value is a double of its own, and no
// array spans more than PTRDIFF_MAX bytes. Such a count is no array; the call is refused without
// a status written (there is no array of statuses that long).
constexpr std::size_t kMostPoints =
    static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(double);

// The address of point i of a strided field; an integer sum, so that a stride that wraps (a
// numpy array's negative stride) steps back without the pointer arithmetic overflowing.
template <typename T>
T* Element(T* base, std::size_t stride, std::size_t i) {
    return base == nullptr ? nullptr : reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(base) + i * stride);
}

// Point i of a field (when there is one) set to value through memcpy, whatever its alignment.
template <typename T>
void Set(T* base, std::size_t stride, std::size_t i, T value) {
    if (base != nullptr) std::memcpy(Element(base, stride, i), &value, sizeof(T));
}

template <typename T>
bool Misaligned(const T* base, std::size_t stride) {
    return base != nullptr && (reinterpret_cast<std::uintptr_t>(base) % alignof(T) != 0 || stride % alignof(T) != 0);
}

// The arrays a side needs, as the array call asks for them: the first two values (the third may be
// null), and for UTM's records (UTM and UPS) the zones and hemispheres, but for one zone's points,
// whose zone and hemisphere the system gives.
bool HasFields(const SE_COORD_ARRAY& a, const SystemSpec& side) {
    if (a.values[0] == nullptr || a.values[1] == nullptr) return false;
    return RecordSystem(side) != SE_UTM_COORD_SYSTEM || OneZone(side) ||
           (a.zones != nullptr && a.hemispheres != nullptr);
}

// One field of a block as the conversion takes it: the caller's values where they lie, or, for a
// misaligned field, the work area's aligned column, filled from the caller's (an input) or copied
// to it afterwards (an output).
template <typename T>
class BlockField {
public:
    BlockField(T*& pointer, std::size_t& stride, std::vector<T>& column)
        : pointer_(pointer),
          stride_(stride),
          column_(column),
          caller_(pointer),
          caller_stride_(stride),
          staged_(Misaligned(pointer, stride)) {}

    // Points start .. start + n - 1 of the caller's field.
    void Take(std::size_t start, std::size_t n, bool input) {
        if (caller_ == nullptr) return;
        if (!staged_) {
            pointer_ = Element(caller_, caller_stride_, start);
            return;
        }
        column_.resize(kBlock);
        pointer_ = column_.data();
        stride_ = sizeof(T);
        if (!input) return;
        for (std::size_t i = 0; i < n; ++i)
            std::memcpy(&column_[i], Element(caller_, caller_stride_, start + i), sizeof(T));
    }
    // An output's block of results to the caller's field.
    void Give(std::size_t start, std::size_t n) const {
        if (!staged_) return;
        for (std::size_t i = 0; i < n; ++i)
            std::memcpy(Element(caller_, caller_stride_, start + i), &column_[i], sizeof(T));
    }

private:
    T*& pointer_;  // the field the conversion is given
    std::size_t& stride_;
    std::vector<T>& column_;
    T* const caller_;
    const std::size_t caller_stride_;
    const bool staged_;
};

}  // namespace
}  // namespace quillon::transform

struct SE_TRANSFORMATION {
    quillon::transform::Transformation points;
};

struct SE_TRANSFORM_WORK {
    quillon::transform::TransformWork work;                 // one block's conversion
    std::vector<quillon::transform::PointRefusal> refused;  // the call's, by their indices in the call
    // One block's columns of misaligned fields (in 0..2, out 0..2) and, when the caller asks for
    // none, its statuses.
    std::vector<double> values[6];
    std::vector<SE_HEMISPHERE_ENUM> hemispheres[2];
    std::vector<double> accuracy[2];
    std::vector<SE_COORD_STATUS_CODE> statuses;
};

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr char kNoMemory[] = "out of memory";

// Texts as views, so that a message is copied without an allocation of its own.
void Copy(std::string_view text, char* buffer) {
    if (buffer == nullptr) return;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(SE_TRANSFORM_MESSAGE_SIZE) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

SE_TRANSFORMATION* Fail(SE_TRANSFORM_FAILURE* failure, SE_TRANSFORM_FAILURE_CODE code, int32_t side,
                        std::string_view message) {
    if (failure != nullptr) {
        failure->code = code;
        failure->side = side;
        Copy(message, failure->message);
    }
    return nullptr;
}

// A failure's message with the validators' own words in place of the pointer to them: the lines
// joined by "; ", each without its line end.
std::string WithDiagnostics(const std::string& message, const std::string& diagnostics) {
    std::string said;
    std::size_t at = 0;
    while (at < diagnostics.size()) {
        std::size_t end = diagnostics.find('\n', at);
        if (end == std::string::npos) end = diagnostics.size();
        std::string_view line(diagnostics.data() + at, end - at);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        if (!line.empty()) {
            if (!said.empty()) said += "; ";
            said += line;
        }
        at = end + 1;
    }
    constexpr std::string_view kPointer = " (see the messages above)";
    std::string result = message;
    const std::size_t pointer = result.find(kPointer);
    if (said.empty()) {
        if (pointer != std::string::npos) result.erase(pointer, kPointer.size());
        return result;
    }
    if (pointer != std::string::npos) return result.replace(pointer, kPointer.size(), ": " + said);
    return result + ": " + said;
}

SE_TRANSFORMATION* NoMemory(SE_TRANSFORM_FAILURE* failure) {
    return Fail(failure, SE_TRANSFORM_NO_MEMORY, -1, kNoMemory);
}

// SE_Transform's work, its arguments checked: block after block.
std::size_t TransformInBlocks(const quillon::transform::Transformation& t, SE_TRANSFORM_WORK& work, std::size_t count,
                              const SE_COORD_ARRAY& in, const SE_COORD_ARRAY& out, SE_COORD_STATUS_CODE* statuses,
                              const SE_TRANSFORM_QUALITY* quality) {
    using quillon::transform::BlockField;
    using quillon::transform::kBlock;
    SE_COORD_ARRAY block_in = in, block_out = out;
    SE_TRANSFORM_QUALITY block_quality = quality != nullptr ? *quality : SE_TRANSFORM_QUALITY{};
    BlockField<double> inputs[3] = {{block_in.values[0], block_in.strides[0], work.values[0]},
                                    {block_in.values[1], block_in.strides[1], work.values[1]},
                                    {block_in.values[2], block_in.strides[2], work.values[2]}};
    BlockField<double> outputs[3] = {{block_out.values[0], block_out.strides[0], work.values[3]},
                                     {block_out.values[1], block_out.strides[1], work.values[4]},
                                     {block_out.values[2], block_out.strides[2], work.values[5]}};
    std::vector<uint8_t> no_column;  // zones and area flags are bytes: always aligned
    std::vector<double> horizontal_column, vertical_column;
    BlockField<uint8_t> zones_in(block_in.zones, block_in.zone_stride, no_column);
    BlockField<uint8_t> zones_out(block_out.zones, block_out.zone_stride, no_column);
    BlockField<SE_HEMISPHERE_ENUM> hemispheres_in(block_in.hemispheres, block_in.hemisphere_stride,
                                                  work.hemispheres[0]);
    BlockField<SE_HEMISPHERE_ENUM> hemispheres_out(block_out.hemispheres, block_out.hemisphere_stride,
                                                   work.hemispheres[1]);
    BlockField<double> horizontal(block_quality.horizontal90, block_quality.horizontal90_stride, work.accuracy[0]);
    BlockField<double> vertical(block_quality.vertical90, block_quality.vertical90_stride, work.accuracy[1]);
    BlockField<uint8_t> outside(block_quality.outside_area, block_quality.outside_area_stride, no_column);
    if (statuses == nullptr) work.statuses.resize(std::min(count, kBlock));

    for (std::size_t start = 0; start < count; start += kBlock) {
        const std::size_t n = std::min(count - start, kBlock);
        // Every input of the block is read (or copied) before any of its results is written, as a
        // point's output may lie over its own input.
        for (BlockField<double>& f : inputs) f.Take(start, n, true);
        zones_in.Take(start, n, true);
        hemispheres_in.Take(start, n, true);
        for (BlockField<double>& f : outputs) f.Take(start, n, false);
        zones_out.Take(start, n, false);
        hemispheres_out.Take(start, n, false);
        horizontal.Take(start, n, false);
        vertical.Take(start, n, false);
        outside.Take(start, n, false);
        SE_COORD_STATUS_CODE* block_statuses = statuses != nullptr ? statuses + start : work.statuses.data();
        t.Convert(n, block_in, block_out, block_statuses, work.work, quality != nullptr ? &block_quality : nullptr);
        for (const BlockField<double>& f : outputs) f.Give(start, n);
        hemispheres_out.Give(start, n);
        horizontal.Give(start, n);
        vertical.Give(start, n);
        for (quillon::transform::PointRefusal& r : work.work.refused) {
            work.refused.push_back({start + r.index, std::move(r.reason)});
        }
    }
    return count - work.refused.size();
}

// A call that failed whole (memory ran out on the way): every point refused, as the header says
// of a point not converted, and no reasons kept (they were what took the memory).
void FailWhole(SE_TRANSFORM_WORK& work, std::size_t count, const SE_COORD_ARRAY& out, SE_COORD_STATUS_CODE* statuses,
               const SE_TRANSFORM_QUALITY* quality) {
    using quillon::transform::Set;
    std::vector<quillon::transform::PointRefusal>().swap(work.refused);
    const SE_TRANSFORM_QUALITY q = quality != nullptr ? *quality : SE_TRANSFORM_QUALITY{};
    for (std::size_t i = 0; i < count; ++i) {
        if (statuses != nullptr) statuses[i] = SE_COORD_FAILURE;
        for (int f = 0; f < 3; ++f) Set(out.values[f], out.strides[f], i, kNaN);
        Set(q.horizontal90, q.horizontal90_stride, i, kNaN);
        Set(q.vertical90, q.vertical90_stride, i, kNaN);
        Set(q.outside_area, q.outside_area_stride, i, uint8_t{0});
    }
}

}  // namespace

extern "C" {

bool SE_ReadSystemDescription(const char* text, SE_SYSTEM_DESCRIPTION* description, char* message) {
    try {
        std::string error;
        if (text == nullptr || description == nullptr) {
            Copy("no system description", message);
            return false;
        }
        if (!quillon::transform::ParseSystemSpec(text, description, &error)) {
            Copy(error, message);
            return false;
        }
        Copy("", message);
        return true;
    } catch (...) {
        Copy(kNoMemory, message);
        return false;
    }
}

SE_COORD_SYSTEM_ENUM SE_RecordSystemOf(const SE_SYSTEM_DESCRIPTION* description) {
    return description != nullptr ? quillon::transform::RecordSystem(*description) : -1;
}

bool SE_IsOneZoneSystem(const SE_SYSTEM_DESCRIPTION* description) {
    return description != nullptr && quillon::transform::OneZone(*description);
}

SE_COORD_ARRAY SE_RecordFields(SE_COORD_3D* records, SE_COORD_SYSTEM_ENUM system) {
    return quillon::transform::RecordFields(records, system);
}

bool SE_ReadGeodeticPosition(double latitude, double* longitude, char* reason) {
    char text[SE_TRANSFORM_MESSAGE_SIZE];
    if (longitude == nullptr) {
        Copy("no longitude", reason);
        return false;
    }
    const bool ok = quillon::transform::ReadGeodeticPosition(latitude, longitude, text);
    if (reason != nullptr) Copy(ok ? "" : text, reason);
    return ok;
}

int32_t SE_FindHorizontalDatum(const char* name) {
    try {
        return name != nullptr ? quillon::transform::FindHorizontalDatum(name) : -1;
    } catch (...) {
        return -1;
    }
}

const char* SE_VerticalDatumShortName(int32_t vertical) {
    try {
        return quillon::transform::VerticalDatumShortName(vertical);
    } catch (...) {
        return nullptr;
    }
}

int32_t SE_FindVerticalDatum(const char* name) {
    try {
        return name != nullptr ? quillon::transform::FindVerticalDatum(name) : -1;
    } catch (...) {
        return -1;
    }
}

size_t SE_WriteSystemDescription(const SE_SYSTEM_DESCRIPTION* description, char* text, size_t size) {
    std::string written;
    try {
        if (description != nullptr) written = quillon::transform::WriteSystemSpec(*description);
    } catch (...) {
        written.clear();  // no text could be made: as for a description that has none
    }
    if (size > 0 && text != nullptr) {
        const size_t n = std::min(written.size(), size - 1);
        std::memcpy(text, written.data(), n);
        text[n] = '\0';
    }
    return written.size();
}

bool SE_SystemDatums(const SE_SYSTEM_DESCRIPTION* description, int32_t* horizontal, int32_t* vertical,
                     SE_DISTANCE_UNITS_ENUM* height_units) {
    if (description == nullptr) return false;
    const quillon::transform::SystemDatums datums = quillon::transform::DatumsOf(*description);
    if (datums.horizontal < 0) return false;
    if (horizontal != nullptr) *horizontal = datums.horizontal;
    if (vertical != nullptr) *vertical = datums.vertical;
    if (height_units != nullptr) *height_units = datums.height_units;
    return true;
}

bool SE_DescribeSystemKind(size_t index, SE_SYSTEM_KIND* kind) {
    return quillon::transform::DescribeSystemKind(index, kind);
}

bool SE_DescribeSystemKey(size_t index, SE_SYSTEM_KEY* key) {
    return quillon::transform::DescribeSystemKey(index, key);
}

bool SE_DescribeSystemField(const SE_SYSTEM_DESCRIPTION* system, bool lonlat, size_t index, SE_SYSTEM_FIELD* field) {
    if (system == nullptr || field == nullptr) return false;
    return quillon::transform::DescribeSystemField(*system, lonlat, index, field);
}

int SE_SystemKeyWord(const char* key, const char* text) {
    if (key == nullptr || text == nullptr) return -1;
    try {
        return quillon::transform::SystemKeyWord(key, text);
    } catch (...) {
        return -1;
    }
}

// The lists are made once, on their first use; memory running out then leaves them to be made on
// a later call, and gives "" meanwhile.
const char* SE_SystemList(void) {
    try {
        static const std::string text = quillon::transform::SystemList();
        return text.c_str();
    } catch (...) {
        return "";
    }
}

const char* SE_DatumList(void) {
    try {
        static const std::string text = quillon::transform::DatumList();
        return text.c_str();
    } catch (...) {
        return "";
    }
}

SE_TRANSFORMATION* SE_CreateTransformation(const SE_SYSTEM_DESCRIPTION* from, const SE_SYSTEM_DESCRIPTION* to,
                                           SE_TRANSFORM_FAILURE* failure) {
    if (from == nullptr || to == nullptr) {
        return Fail(failure, SE_TRANSFORM_BAD_PARAMETERS, from == nullptr ? 0 : 1, "no system description");
    }
    SE_TRANSFORMATION* t = nullptr;
    try {
        std::string error;
        t = new SE_TRANSFORMATION;
        int32_t side = -1;
        SE_TRANSFORM_FAILURE_CODE code = SE_TRANSFORM_UNSUPPORTED_PAIR;
        // The library's validators say what they refuse on its diagnostic stream: gathered here, it
        // is the failure's own message, said once, where the caller takes it.
        quillon::GatherDiagnostics diagnostics;
        const bool made = t->points.Open(*from, *to, &error, &side, &code);
        if (!made) {
            delete t;
            return Fail(failure, code, side, WithDiagnostics(error, diagnostics.Text()));
        }
    } catch (...) {
        delete t;
        return NoMemory(failure);
    }
    if (failure != nullptr) *failure = SE_TRANSFORM_FAILURE{};
    return t;
}

SE_TRANSFORMATION* SE_CreateTransformationFromText(const char* from, const char* to, SE_TRANSFORM_FAILURE* failure) {
    SE_SYSTEM_DESCRIPTION descriptions[2];
    const char* texts[2] = {from, to};
    try {
        for (int32_t side = 0; side < 2; ++side) {
            std::string error = "no system description";
            if (texts[side] == nullptr ||
                !quillon::transform::ParseSystemSpec(texts[side], &descriptions[side], &error)) {
                return Fail(failure, SE_TRANSFORM_BAD_PARAMETERS, side, error);
            }
        }
    } catch (...) {
        return NoMemory(failure);
    }
    return SE_CreateTransformation(&descriptions[0], &descriptions[1], failure);
}

void SE_FreeTransformation(SE_TRANSFORMATION* transformation) { delete transformation; }

const SE_SYSTEM_DESCRIPTION* SE_TransformationSource(const SE_TRANSFORMATION* transformation) {
    return transformation != nullptr ? &transformation->points.from() : nullptr;
}

const SE_SYSTEM_DESCRIPTION* SE_TransformationDestination(const SE_TRANSFORMATION* transformation) {
    return transformation != nullptr ? &transformation->points.to() : nullptr;
}

SE_TRANSFORM_WORK* SE_CreateTransformWork(void) { return new (std::nothrow) SE_TRANSFORM_WORK; }

void SE_FreeTransformWork(SE_TRANSFORM_WORK* work) { delete work; }

size_t SE_Transform(const SE_TRANSFORMATION* transformation, SE_TRANSFORM_WORK* work, size_t count,
                    const SE_COORD_ARRAY* in, const SE_COORD_ARRAY* out, SE_COORD_STATUS_CODE* statuses,
                    const SE_TRANSFORM_QUALITY* quality) {
    if (count > quillon::transform::kMostPoints) {
        if (work != nullptr) work->refused.clear();
        return 0;
    }
    const auto refuse_all = [&] {
        if (statuses != nullptr) std::fill(statuses, statuses + count, SE_COORD_FAILURE);
        return size_t{0};
    };
    if (work != nullptr) work->refused.clear();
    if (transformation == nullptr || work == nullptr || in == nullptr || out == nullptr) return refuse_all();
    if (count == 0) return 0;  // nothing to read: not even the arrays' pointers are looked at
    if (!quillon::transform::HasFields(*in, transformation->points.from()) ||
        !quillon::transform::HasFields(*out, transformation->points.to())) {
        return refuse_all();
    }
    try {
        return TransformInBlocks(transformation->points, *work, count, *in, *out, statuses, quality);
    } catch (...) {
        FailWhole(*work, count, *out, statuses, quality);
        return 0;
    }
}

size_t SE_TransformRefusals(const SE_TRANSFORM_WORK* work) { return work != nullptr ? work->refused.size() : 0; }

const char* SE_TransformRefusal(const SE_TRANSFORM_WORK* work, size_t k, size_t* index) {
    if (work == nullptr || k >= work->refused.size()) return nullptr;
    if (index != nullptr) *index = work->refused[k].index;
    return work->refused[k].reason.c_str();
}

bool SE_TransformationShifts(const SE_TRANSFORMATION* transformation) {
    return transformation != nullptr && transformation->points.shifts();
}

SE_COORD_STATUS_CODE SE_TransformOne(const SE_TRANSFORMATION* transformation, const SE_COORD_3D* in, SE_COORD_3D* out,
                                     char* reason, double* horizontal90, double* vertical90, bool* outside_area) {
    char text[SE_TRANSFORM_MESSAGE_SIZE] = "";
    const auto unconverted = [&](SE_COORD_STATUS_CODE status, const char* why) {
        Copy(why, reason);
        if (horizontal90 != nullptr) *horizontal90 = NAN;
        if (vertical90 != nullptr) *vertical90 = NAN;
        if (outside_area != nullptr) *outside_area = false;
        return status;
    };
    if (transformation == nullptr || in == nullptr || out == nullptr) {
        return unconverted(SE_COORD_FAILURE, "no transformation, input or output");
    }
    quillon::transform::PointQuality quality;
    SE_COORD_STATUS_CODE status = SE_COORD_FAILURE;
    try {
        status = transformation->points.ConvertOne(*in, out, text, &quality);
    } catch (...) {
        // As a refused point leaves it: the destination's record, NaN values.
        *out = SE_COORD_3D{};
        out->coord_system = quillon::transform::RecordSystem(transformation->points.to());
        const SE_COORD_ARRAY fields = quillon::transform::RecordFields(out, out->coord_system);
        for (double* value : fields.values) *value = NAN;
        return unconverted(SE_COORD_FAILURE, kNoMemory);
    }
    if (status != SE_COORD_SUCCESS) return unconverted(status, text);
    Copy("", reason);
    if (horizontal90 != nullptr) *horizontal90 = quality.accuracy.horizontal90;
    if (vertical90 != nullptr) *vertical90 = quality.accuracy.vertical90;
    if (outside_area != nullptr) *outside_area = !quality.in_area;
    return status;
}

}  // extern "C"
