// The systems and keys as records (SE_DescribeSystemKind, SE_DescribeSystemKey, SE_SystemKeyWord)
// held to the description reader itself: a kind takes exactly the keys it lists, a key's default
// reads as the key not given, and every spelling of a word names the word it means.
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <quillon/se_transform.h>

namespace {

std::vector<SE_SYSTEM_KEY> Keys() {
    std::vector<SE_SYSTEM_KEY> keys;
    SE_SYSTEM_KEY key{};
    while (SE_DescribeSystemKey(keys.size(), &key)) keys.push_back(key);
    return keys;
}

// A value of the key's kind that any system taking the key reads.
std::string SampleValue(const SE_SYSTEM_KEY& key) {
    switch (key.kind) {
    case SE_KEY_HORIZONTAL_DATUM: return "NAS-C";
    case SE_KEY_VERTICAL_DATUM: return "MSL";
    case SE_KEY_WORD: return key.words[1];
    case SE_KEY_ZONE: return "33";
    case SE_KEY_NUMBER: return "0.9996";
    default: return "2";
    }
}

bool Read(const std::string& text, SE_SYSTEM_DESCRIPTION* d, std::string* message = nullptr) {
    char why[SE_TRANSFORM_MESSAGE_SIZE] = "";
    *d = SE_SYSTEM_DESCRIPTION{};
    const bool ok = SE_ReadSystemDescription(text.c_str(), d, why);
    if (message != nullptr) *message = why;
    return ok;
}

// Field by field: the records' padding holds whatever their making left there.
bool SameRecord(const SE_SYSTEM_DESCRIPTION& a, const SE_SYSTEM_DESCRIPTION& b) {
    if (a.form != b.form || a.zone != b.zone || a.xy_unit != b.xy_unit ||
        a.parameters.coord_system != b.parameters.coord_system) {
        return false;
    }
    int32_t ha = -1, va = -1, hb = -1, vb = -1;
    SE_DISTANCE_UNITS_ENUM ua = -1, ub = -1;
    if (SE_SystemDatums(&a, &ha, &va, &ua) != SE_SystemDatums(&b, &hb, &vb, &ub) || ha != hb || va != vb || ua != ub) {
        return false;
    }
    const auto& p = a.parameters.parameters;
    const auto& q = b.parameters.parameters;
    switch (a.parameters.coord_system) {
    case SE_UTM_COORD_SYSTEM:
        return p.utm.false_easting == q.utm.false_easting && p.utm.false_northing == q.utm.false_northing;
    case SE_TM_COORD_SYSTEM:
        return p.tm.latitude == q.tm.latitude && p.tm.longitude == q.tm.longitude &&
               p.tm.false_easting == q.tm.false_easting && p.tm.false_northing == q.tm.false_northing &&
               p.tm.central_scale_factor == q.tm.central_scale_factor;
    case SE_LCC_COORD_SYSTEM:
        return p.lcc.first_standard_parallel == q.lcc.first_standard_parallel &&
               p.lcc.second_standard_parallel == q.lcc.second_standard_parallel && p.lcc.latitude == q.lcc.latitude &&
               p.lcc.longitude == q.lcc.longitude;
    case SE_PS_COORD_SYSTEM:
        return p.ps.ps_latitude == q.ps.ps_latitude && p.ps.longitude == q.ps.longitude &&
               p.ps.central_scale_factor == q.ps.central_scale_factor;
    default: return true;  // GDC: its datums; GCC: nothing more
    }
}

TEST(SystemKinds, EachKindTakesTheKeysItListsAndNoOther) {
    const std::vector<SE_SYSTEM_KEY> keys = Keys();
    ASSERT_EQ(keys.size(), 13u);
    std::string listed;
    SE_SYSTEM_KIND kind{};
    size_t kinds = 0;
    for (; SE_DescribeSystemKind(kinds, &kind); ++kinds) {
        SCOPED_TRACE(kind.name);
        listed += std::string(kind.name) + " ";
        for (const SE_SYSTEM_KEY& key : keys) {
            bool takes = false;
            for (const char* const* k = kind.keys; *k != nullptr; ++k) takes |= std::strcmp(*k, key.name) == 0;
            // A cone needs its standard parallels (two, so that an origin of its own takes effect).
            std::string base = std::string(kind.name) + ":";
            if (base == "lcc:") {
                const std::string parallel = key.name;
                base += parallel == "sp1" ? "sp2=40," : parallel == "sp2" ? "sp1=30," : "sp1=30,sp2=40,";
            }
            SE_SYSTEM_DESCRIPTION d;
            std::string message;
            const std::string text = base + key.name + "=" + SampleValue(key);
            EXPECT_EQ(Read(text, &d, &message), takes) << text << ": " << message;
            // A key not listed does not apply, or (the polar stereographic's meridian and scale)
            // is read only at its default, and says so.
            if (!takes) {
                EXPECT_TRUE(message.find("does not apply") != std::string::npos ||
                            message.find("would have no effect") != std::string::npos)
                    << message;
            }
            // The default, given, reads as the key not given.
            if (!takes || key.default_value[0] == '\0') continue;
            SE_SYSTEM_DESCRIPTION with_default, without;
            ASSERT_TRUE(Read(base + key.name + "=" + key.default_value, &with_default)) << key.name;
            ASSERT_TRUE(Read(base.substr(0, base.size() - 1), &without));
            EXPECT_TRUE(SameRecord(with_default, without)) << key.name << "=" << key.default_value;
        }
    }
    EXPECT_EQ(listed, "gdc gcc utm tm lcc ps mgrs ups ");
    EXPECT_FALSE(SE_DescribeSystemKind(kinds, &kind));
    EXPECT_FALSE(SE_DescribeSystemKind(0, nullptr));
    EXPECT_FALSE(SE_DescribeSystemKey(keys.size(), nullptr));
    // The list for people says the same.
    EXPECT_NE(std::string(SE_SystemList()).find("keys: datum vdatum units xy zone fe fn\n"), std::string::npos);
}

TEST(SystemKinds, EverySpellingOfAWordNamesIt) {
    for (const SE_SYSTEM_KEY& key : Keys()) {
        SCOPED_TRACE(key.name);
        if (key.kind != SE_KEY_WORD) {
            EXPECT_EQ(SE_SystemKeyWord(key.name, key.default_value), -1);
            continue;
        }
        EXPECT_STREQ(key.words[0], key.default_value);
        int count = 0;
        for (; key.words[count] != nullptr; ++count) {
            EXPECT_EQ(SE_SystemKeyWord(key.name, key.words[count]), count);
            EXPECT_NE(key.word_titles[count], nullptr);
        }
        EXPECT_GE(count, 2);
        EXPECT_EQ(SE_SystemKeyWord(key.name, "furlongs"), -1);
    }
    const struct {
        const char *key, *text;
        int word;
    } kSpellings[] = {{"units", "metres", 0}, {"units", "meters", 0}, {"units", "feet", 1}, {"xy", "us-ft", 2}};
    for (const auto& s : kSpellings) EXPECT_EQ(SE_SystemKeyWord(s.key, s.text), s.word) << s.text;
    EXPECT_EQ(SE_SystemKeyWord("nokey", "m"), -1);
    EXPECT_EQ(SE_SystemKeyWord(nullptr, "m"), -1);
}

// A description written out reads back to the same record, in its shortest form: defaults left
// out, keys in the list's order, other spellings as the words themselves.
TEST(SystemKinds, ADescriptionWrittenOutReadsBackTheSame) {
    const struct {
        const char *text, *written;
    } kRows[] = {
        {"gdc", "gdc"},
        {"GDC:datum=W84,vdatum=WGS84E,units=metres", "gdc"},
        {"gcc", "gcc"},
        {"utm:units=feet,datum=NAS-C", "utm:datum=NAS-C,units=ft"},
        {"utm:zone=33,xy=us-ft,fe=1000,fn=-2000.5", "utm:xy=us-ft,zone=33,fe=1000,fn=-2000.5"},
        {"tm:lat0=49,lon0=-2,k0=0.9996012717,fe=400000,fn=-100000,datum=OGB-M",
         "tm:datum=OGB-M,lat0=49,lon0=-2,k0=0.9996012717,fe=400000,fn=-100000"},
        {"tm:lon0=9,k0=0.9996,xy=us-ft,fe=-1000", "tm:xy=us-ft,lon0=9,k0=0.9996,fe=-1000"},
        {"lcc:sp1=33,sp2=45,lat0=23,lon0=-96", "lcc:lat0=23,lon0=-96,sp1=33,sp2=45"},
        {"lcc:sp1=40", "lcc:sp1=40"},
        {"lcc:sp1=40,lat0=40", "lcc:lat0=40,sp1=40"},
        {"ps:pole=south,vdatum=MSL", "ps:vdatum=MSL,pole=south"},
        {"ps:pole=north,k0=1,lon0=0", "ps"},
        {"gdc:datum=39", "gdc:datum=39"},  // COA is two datums' code: by index
        {"gdc:datum=SE_NAS_C_HDATUM,vdatum=1", "gdc:datum=NAS-C,vdatum=WGS84G"},
        {"gdc:datum=MOD_M,vdatum=SPHERICAL_MOD_M", "gdc:datum=MOD_M,vdatum=SPHERICAL_MOD_M"},
        {"mgrs:datum=NAS-C", "mgrs:datum=NAS-C"},
        {"ups:xy=ft", "ups:xy=ft"},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.text);
        SE_SYSTEM_DESCRIPTION d, back;
        ASSERT_TRUE(Read(row.text, &d));
        char text[128];
        const size_t length = SE_WriteSystemDescription(&d, text, sizeof text);
        EXPECT_EQ(std::string(text), row.written);
        EXPECT_EQ(length, std::strlen(text));
        ASSERT_TRUE(Read(text, &back));
        EXPECT_TRUE(SameRecord(back, d));
    }
    // False origins in feet: the number written is one that gives the same metres back.
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> origin(-1e7, 1e7);
    for (int i = 0; i < 2000; ++i) {
        char given[96], text[128];
        std::snprintf(given, sizeof given, "tm:xy=%s,fe=%.6f,fn=%.17g", i % 2 ? "ft" : "us-ft", origin(random),
                      origin(random));
        SE_SYSTEM_DESCRIPTION d, back;
        ASSERT_TRUE(Read(given, &d));
        SE_WriteSystemDescription(&d, text, sizeof text);
        ASSERT_TRUE(Read(text, &back)) << text;
        EXPECT_TRUE(SameRecord(back, d)) << given << " -> " << text;
    }
    // Too little room: cut, ended, and the whole length said.
    SE_SYSTEM_DESCRIPTION d;
    ASSERT_TRUE(Read("utm:datum=NAS-C", &d));
    char small[6];
    EXPECT_EQ(SE_WriteSystemDescription(&d, small, sizeof small), 15u);
    EXPECT_STREQ(small, "utm:d");
    EXPECT_EQ(SE_WriteSystemDescription(nullptr, small, sizeof small), 0u);
    EXPECT_STREQ(small, "");
}

TEST(SystemKinds, TheDatumsAndHeightUnitsOfASystem) {
    SE_SYSTEM_DESCRIPTION d;
    int32_t horizontal = -7, vertical = -7;
    SE_DISTANCE_UNITS_ENUM units = -7;
    ASSERT_TRUE(Read("tm:datum=OGB-M,vdatum=MSL,units=ft,lon0=-2", &d));
    ASSERT_TRUE(SE_SystemDatums(&d, &horizontal, &vertical, &units));
    EXPECT_EQ(horizontal, SE_FindHorizontalDatum("OGB-M"));
    EXPECT_EQ(vertical, SE_FindVerticalDatum("MSL"));
    EXPECT_EQ(units, SE_FEET);
    ASSERT_TRUE(Read("ups", &d));
    EXPECT_TRUE(SE_SystemDatums(&d, &horizontal, nullptr, nullptr));
    EXPECT_EQ(horizontal, SE_W84_HDATUM);
    ASSERT_TRUE(Read("gcc", &d));
    horizontal = -7;
    EXPECT_FALSE(SE_SystemDatums(&d, &horizontal, &vertical, &units));
    EXPECT_EQ(horizontal, -7);  // nothing written
    EXPECT_FALSE(SE_SystemDatums(nullptr, &horizontal, &vertical, &units));
}

// A record a caller fills in is taken only where its text would be: each row's record, one field
// spoiled, refuses the transformation on its own side with the words the reader uses for the same
// value in a text (given, the reader refuses it alike), and has no text of its own. Regression
// rows: once the form 42 and the non-finite numbers were taken (and written back as "fe=nan"), a
// zone on a source was ignored, xy_unit 0.5 was written back as us-ft, and a datum beyond the
// table came back as SE_TRANSFORM_NO_SHIFT on side -1.
TEST(SystemKinds, ARecordTheReaderWouldRefuseIsRefusedOnItsSide) {
    struct Row {
        const char* name;
        const char* base;  // the description read, then spoiled
        int32_t side;      // 0 the source of a transformation to gdc, 1 the destination from gdc
        void (*spoil)(SE_SYSTEM_DESCRIPTION&);
        const char* words;  // in the failure's message
        const char* text;   // a text the reader refuses with the same words, or null
    };
    using D = SE_SYSTEM_DESCRIPTION;
    const Row kRows[] = {
        {"form 42", "gdc", 0, [](D& d) { d.form = 42; }, "form 42 is none of the systems", nullptr},
        {"form 42 as a destination", "utm", 1, [](D& d) { d.form = 42; }, "form 42 is none of the systems", nullptr},
        {"a form over another system's parameters", "utm", 1, [](D& d) { d.form = SE_FORM_TM; },
         "the parameters of a tm description are of coord_system 12", nullptr},
        {"NaN false easting", "utm", 1, [](D& d) { d.parameters.parameters.utm.false_easting = NAN; },
         "bad value 'nan' for key 'fe'", "utm:fe=nan"},
        {"infinite latitude of origin", "tm:lon0=9", 0, [](D& d) { d.parameters.parameters.tm.latitude = INFINITY; },
         "bad value 'inf' for key 'lat0'", "tm:lat0=inf"},
        {"NaN scale factor", "tm", 1, [](D& d) { d.parameters.parameters.tm.central_scale_factor = NAN; },
         "bad value 'nan' for key 'k0'", "tm:k0=nan"},
        {"NaN second parallel", "lcc:sp1=40,sp2=50", 1,
         [](D& d) { d.parameters.parameters.lcc.second_standard_parallel = NAN; }, "bad value 'nan' for key 'sp2'",
         "lcc:sp1=40,sp2=nan"},
        {"minus infinite polar meridian", "ps", 0, [](D& d) { d.parameters.parameters.ps.longitude = -INFINITY; },
         "bad value '-inf' for key 'lon0'", "ps:lon0=-inf"},
        {"a zone on a source", "utm", 0, [](D& d) { d.zone = 33; },
         "zone=33 applies only to a destination: a source's points carry their own zones", nullptr},
        {"zone 61", "utm", 1, [](D& d) { d.zone = 61; }, "bad value '61' for key 'zone'", "utm:zone=61"},
        {"zone -1", "utm", 1, [](D& d) { d.zone = -1; }, "bad value '-1' for key 'zone'", "utm:zone=-1"},
        {"a zone on tm", "tm", 1, [](D& d) { d.zone = 5; }, "key 'zone' does not apply to tm", "tm:zone=5"},
        {"xy_unit 0.5", "utm", 1, [](D& d) { d.xy_unit = 0.5; }, "bad value '0.5' for key 'xy'", "utm:xy=0.5"},
        {"xy_unit left 0", "tm", 0, [](D& d) { d.xy_unit = 0.0; }, "bad value '0' for key 'xy'", "tm:xy=0"},
        {"xy_unit on gdc", "gdc", 0, [](D& d) { d.xy_unit = 0.3048; }, "key 'xy' does not apply to gdc", "gdc:xy=ft"},
        {"horizontal datum 9999 on the source", "gdc", 0,
         [](D& d) { d.parameters.parameters.gdc.horizontal_datum = 9999; }, "bad value '9999' for key 'datum'",
         "gdc:datum=9999"},
        {"horizontal datum 9999 on the destination", "utm", 1,
         [](D& d) { d.parameters.parameters.utm.horizontal_datum = 9999; }, "bad value '9999' for key 'datum'",
         "utm:datum=9999"},
        {"horizontal datum -5 on the source", "tm:lon0=9", 0,
         [](D& d) { d.parameters.parameters.tm.horizontal_datum = -5; }, "bad value '-5' for key 'datum'",
         "tm:datum=-5"},
        {"horizontal datum -5 on the destination", "ups", 1,
         [](D& d) { d.parameters.parameters.gdc.horizontal_datum = -5; }, "bad value '-5' for key 'datum'",
         "ups:datum=-5"},
        {"vertical datum 99", "gdc:datum=NAS-C", 1, [](D& d) { d.parameters.parameters.gdc.vertical_datum = 99; },
         "bad value '99' for key 'vdatum'", "gdc:vdatum=99"},
        {"height units 7", "utm", 0, [](D& d) { d.parameters.parameters.utm.distance_units = 7; },
         "bad value '7' for key 'units'", "utm:units=7"},
        {"pole 5", "ps", 1, [](D& d) { d.parameters.parameters.ps.ps_latitude = 5; }, "bad value '5' for key 'pole'",
         "ps:pole=5"},
        {"a polar meridian", "ps", 1, [](D& d) { d.parameters.parameters.ps.longitude = 45; },
         "lon0=45 would have no effect", "ps:lon0=45"},
        {"a polar scale", "ps:pole=south", 0, [](D& d) { d.parameters.parameters.ps.central_scale_factor = 0.994; },
         "k0=0.994 would have no effect", "ps:k0=0.994"},
        {"an origin off a cone's one parallel", "lcc:sp1=40", 1,
         [](D& d) { d.parameters.parameters.lcc.latitude = 30; },
         "lat0=30 would have no effect: with one standard parallel the origin is on it (sp1=40)", "lcc:sp1=40,lat0=30"},
    };
    SE_SYSTEM_DESCRIPTION gdc;
    ASSERT_TRUE(Read("gdc", &gdc));
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        SE_SYSTEM_DESCRIPTION d;
        ASSERT_TRUE(Read(row.base, &d));
        row.spoil(d);
        SE_TRANSFORM_FAILURE failure{};
        SE_TRANSFORMATION* t =
            row.side == 0 ? SE_CreateTransformation(&d, &gdc, &failure) : SE_CreateTransformation(&gdc, &d, &failure);
        EXPECT_EQ(t, nullptr);
        SE_FreeTransformation(t);
        EXPECT_EQ(failure.code, SE_TRANSFORM_BAD_PARAMETERS);
        EXPECT_EQ(failure.side, row.side);
        EXPECT_NE(std::string(failure.message).find(row.words), std::string::npos) << failure.message;
        // No text: except a source's zone, which is a destination's as well.
        char text[128] = "unwritten";
        const size_t length = SE_WriteSystemDescription(&d, text, sizeof text);
        if (d.zone == 33) {
            EXPECT_STREQ(text, "utm:zone=33");
        } else {
            EXPECT_EQ(length, 0u) << text;
            EXPECT_STREQ(text, "");
        }
        if (row.text == nullptr) continue;
        std::string message;
        SE_SYSTEM_DESCRIPTION unused;
        EXPECT_FALSE(Read(row.text, &unused, &message)) << row.text;
        EXPECT_NE(message.find(row.words), std::string::npos) << row.text << ": " << message;
    }
    // Beside them, what a record may hold: a zone on a destination, a cone's one parallel with its
    // origin at 0 (the reader's default), the three units.
    SE_SYSTEM_DESCRIPTION utm, lcc;
    ASSERT_TRUE(Read("utm", &utm));
    ASSERT_TRUE(Read("lcc:sp1=40", &lcc));
    EXPECT_EQ(lcc.parameters.parameters.lcc.latitude, 0.0);
    for (const double unit : {1.0, 0.3048, 1200.0 / 3937.0}) {
        utm.zone = 33;
        utm.xy_unit = unit;
        for (const SE_SYSTEM_DESCRIPTION* to : {&utm, &lcc}) {
            SE_TRANSFORMATION* t = SE_CreateTransformation(&gdc, to, nullptr);
            EXPECT_NE(t, nullptr) << unit;
            SE_FreeTransformation(t);
        }
    }
}

// A false origin in feet that no decimal number of feet gives back exactly has no text: 21024.228416727026
// m was once written as fe=68977.12735146662 ft, which reads back as another number of metres.
TEST(SystemKinds, AFalseOriginNoTextGivesBackHasNoText) {
    SE_SYSTEM_DESCRIPTION d;
    ASSERT_TRUE(Read("utm:xy=ft", &d));
    d.parameters.parameters.utm.false_easting = 21024.228416727026;
    char text[128] = "unwritten";
    EXPECT_EQ(SE_WriteSystemDescription(&d, text, sizeof text), 0u) << text;
    EXPECT_STREQ(text, "");
    // One that does: 1000 ft exactly, which the record takes away and the text adds (EPSG's sign).
    d.parameters.parameters.utm.false_easting = 304.8;
    EXPECT_GT(SE_WriteSystemDescription(&d, text, sizeof text), 0u);
    EXPECT_STREQ(text, "utm:xy=ft,fe=-1000");
}

}  // namespace

namespace {

// The fields of each system's points, one registry for every face: the names a program's columns
// take, the titles a window heads them with, the headings a file's titles have.
TEST(SystemKinds, EachSystemsFieldsAsTheFacesGiveThem) {
    const struct {
        const char* system;
        bool lonlat;
        const char* names;     // the names, apart by blanks
        const char* headings;  // the line's fields' headings (a zone's letter is in the zone's)
    } rows[] = {
        {"gdc", false, "lat lon h", "latitude longitude height"},
        {"gdc", true, "lon lat h", "longitude latitude height"},
        {"gcc", false, "x y z", "x y z"},
        {"utm", false, "zone hemisphere easting northing h", "zone easting northing height"},
        {"ups", false, "hemisphere easting northing h", "pole easting northing height"},
        {"mgrs", false, "mgrs h", "mgrs height"},
        {"tm", false, "easting northing h", "easting northing height"},
        {"lcc:sp1=33", false, "easting northing h", "easting northing height"},
        {"ps", false, "easting northing h", "easting northing height"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.system) + (row.lonlat ? " lonlat" : ""));
        SE_SYSTEM_DESCRIPTION d;
        ASSERT_TRUE(SE_ReadSystemDescription(row.system, &d, nullptr));
        std::string names, headings;
        SE_SYSTEM_FIELD field;
        std::size_t i = 0;
        for (; SE_DescribeSystemField(&d, row.lonlat, i, &field); ++i) {
            names.append(names.empty() ? "" : " ").append(field.name);
            if (!field.with_previous) headings.append(headings.empty() ? "" : " ").append(field.heading);
            // The height, and only the height, may be left out; a value names a slot of the record.
            EXPECT_EQ(field.optional, field.kind == SE_FIELD_HEIGHT) << field.name;
            EXPECT_GE(field.value, -1);
            EXPECT_LE(field.value, 2);
        }
        EXPECT_EQ(names, row.names);
        EXPECT_EQ(headings, row.headings);
        EXPECT_FALSE(SE_DescribeSystemField(&d, row.lonlat, i, &field));
    }
    SE_SYSTEM_FIELD field;
    EXPECT_FALSE(SE_DescribeSystemField(nullptr, false, 0, &field));
}

}  // namespace
