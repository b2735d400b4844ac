// The systems and keys as records (SE_DescribeSystemKind, SE_DescribeSystemKey, SE_SystemKeyWord)
// held to the description reader itself: a kind takes exactly the keys it lists, a key's default
// reads as the key not given, and every spelling of a word names the word it means.
#include <cstring>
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

bool SameRecord(const SE_SYSTEM_DESCRIPTION& a, const SE_SYSTEM_DESCRIPTION& b) {
    return a.form == b.form && a.zone == b.zone && a.xy_unit == b.xy_unit &&
           std::memcmp(&a.parameters, &b.parameters, sizeof a.parameters) == 0;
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
            // Taken, or known and refused for this value (the polar stereographic keeps its
            // meridian and scale at the pole, and says so).
            const bool read = Read(text, &d, &message);
            EXPECT_EQ(read || message.find("would have no effect") != std::string::npos, takes)
                << text << ": " << message;
            if (!takes) {
                EXPECT_NE(message.find("does not apply"), std::string::npos) << message;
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

}  // namespace
