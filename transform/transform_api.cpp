// The public face of checked conversion (quillon/se_transform.h): system descriptions, and the
// point converter behind opaque handles.
#include <quillon/se_transform.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "point_converter.h"
#include "systems.h"
#include "transformation.h"

struct SE_TRANSFORMATION {
    quillon::transform::Transformation points;
};

struct SE_TRANSFORM_WORK {
    quillon::transform::TransformWork work;
};

namespace {

void Copy(const std::string& text, char* buffer) {
    if (buffer == nullptr) return;
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(SE_TRANSFORM_MESSAGE_SIZE) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

SE_TRANSFORMATION* Fail(SE_TRANSFORM_FAILURE* failure, SE_TRANSFORM_FAILURE_CODE code, int32_t side,
                        const std::string& message) {
    if (failure != nullptr) {
        failure->code = code;
        failure->side = side;
        Copy(message, failure->message);
    }
    return nullptr;
}

}  // namespace

extern "C" {

bool SE_ReadSystemDescription(const char* text, SE_SYSTEM_DESCRIPTION* description, char* message) {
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
}

SE_COORD_SYSTEM_ENUM SE_RecordSystemOf(const SE_SYSTEM_DESCRIPTION* description) {
    return description != nullptr ? quillon::transform::RecordSystem(*description) : -1;
}

SE_COORD_ARRAY SE_RecordFields(SE_COORD_3D* records, SE_COORD_SYSTEM_ENUM system) {
    return quillon::transform::RecordFields(records, system);
}

bool SE_ReadGeodeticPosition(double latitude, double* longitude, char* reason) {
    char text[SE_TRANSFORM_MESSAGE_SIZE];
    if (longitude == nullptr) return false;
    const bool ok = quillon::transform::ReadGeodeticPosition(latitude, longitude, text);
    if (reason != nullptr) Copy(ok ? "" : text, reason);
    return ok;
}

int32_t SE_FindHorizontalDatum(const char* name) {
    return name != nullptr ? quillon::transform::FindHorizontalDatum(name) : -1;
}

int32_t SE_FindVerticalDatum(const char* name) {
    return name != nullptr ? quillon::transform::FindVerticalDatum(name) : -1;
}

size_t SE_WriteSystemDescription(const SE_SYSTEM_DESCRIPTION* description, char* text, size_t size) {
    const std::string written = description != nullptr ? quillon::transform::WriteSystemSpec(*description) : "";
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

int SE_SystemKeyWord(const char* key, const char* text) {
    if (key == nullptr || text == nullptr) return -1;
    return quillon::transform::SystemKeyWord(key, text);
}

const char* SE_SystemList(void) {
    static const std::string text = quillon::transform::SystemList();
    return text.c_str();
}

const char* SE_DatumList(void) {
    static const std::string text = quillon::transform::DatumList();
    return text.c_str();
}

SE_TRANSFORMATION* SE_CreateTransformation(const SE_SYSTEM_DESCRIPTION* from, const SE_SYSTEM_DESCRIPTION* to,
                                           SE_TRANSFORM_FAILURE* failure) {
    if (from == nullptr || to == nullptr) {
        return Fail(failure, SE_TRANSFORM_BAD_PARAMETERS, from == nullptr ? 0 : 1, "no system description");
    }
    std::string error;
    auto* t = new (std::nothrow) SE_TRANSFORMATION;
    if (t == nullptr) return Fail(failure, SE_TRANSFORM_NO_MEMORY, -1, "out of memory");
    int32_t side = -1;
    SE_TRANSFORM_FAILURE_CODE code = SE_TRANSFORM_UNSUPPORTED_PAIR;
    if (!t->points.Open(*from, *to, &error, &side, &code)) {
        delete t;
        return Fail(failure, code, side, error);
    }
    if (failure != nullptr) *failure = SE_TRANSFORM_FAILURE{};
    return t;
}

SE_TRANSFORMATION* SE_CreateTransformationFromText(const char* from, const char* to, SE_TRANSFORM_FAILURE* failure) {
    SE_SYSTEM_DESCRIPTION descriptions[2];
    const char* texts[2] = {from, to};
    for (int32_t side = 0; side < 2; ++side) {
        char message[SE_TRANSFORM_MESSAGE_SIZE];
        if (!SE_ReadSystemDescription(texts[side], &descriptions[side], message)) {
            return Fail(failure, SE_TRANSFORM_BAD_PARAMETERS, side, message);
        }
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
    if (transformation == nullptr || work == nullptr || in == nullptr || out == nullptr) {
        if (statuses != nullptr) std::fill(statuses, statuses + count, SE_COORD_FAILURE);
        return 0;
    }
    if (count == 0) {  // nothing to read: not even the arrays' pointers are looked at
        work->work.refused.clear();
        return 0;
    }
    std::vector<SE_COORD_STATUS_CODE> own;
    if (statuses == nullptr) {
        own.resize(count);
        statuses = own.data();
    }
    transformation->points.Convert(count, *in, *out, statuses, work->work, quality);
    return count - work->work.refused.size();
}

size_t SE_TransformRefusals(const SE_TRANSFORM_WORK* work) { return work != nullptr ? work->work.refused.size() : 0; }

const char* SE_TransformRefusal(const SE_TRANSFORM_WORK* work, size_t k, size_t* index) {
    if (work == nullptr || k >= work->work.refused.size()) return nullptr;
    if (index != nullptr) *index = work->work.refused[k].index;
    return work->work.refused[k].reason.c_str();
}

bool SE_TransformationShifts(const SE_TRANSFORMATION* transformation) {
    return transformation != nullptr && transformation->points.shifts();
}

SE_COORD_STATUS_CODE SE_TransformOne(const SE_TRANSFORMATION* transformation, const SE_COORD_3D* in, SE_COORD_3D* out,
                                     char* reason, double* horizontal90, double* vertical90, bool* outside_area) {
    char text[SE_TRANSFORM_MESSAGE_SIZE] = "";
    if (transformation == nullptr || in == nullptr || out == nullptr) {
        Copy("no transformation, input or output", reason);
        return SE_COORD_FAILURE;
    }
    quillon::transform::PointQuality quality;
    const SE_COORD_STATUS_CODE status = transformation->points.ConvertOne(*in, out, text, &quality);
    Copy(status == SE_COORD_SUCCESS ? "" : text, reason);
    const bool converted = status == SE_COORD_SUCCESS;
    if (horizontal90 != nullptr) *horizontal90 = converted ? quality.accuracy.horizontal90 : NAN;
    if (vertical90 != nullptr) *vertical90 = converted ? quality.accuracy.vertical90 : NAN;
    if (outside_area != nullptr) *outside_area = converted && !quality.in_area;
    return status;
}

}  // extern "C"
