// The systems and keys as records (SE_DescribeSystemKind, SE_DescribeSystemKey, SE_SystemKeyWord)
// held to the description reader itself: a kind takes exactly the keys it lists, a key's default
// reads as the key not given, and every spelling of a word names the word it means.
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

}  // namespace
