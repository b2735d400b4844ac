// The workbench's reading of the layer's systems, keys and datums, and its descriptions of systems.
#include <gtest/gtest.h>

#include <quillon/se_transform.h>

#include <algorithm>
#include <string>

#include "system_text.h"

namespace quillon::workbench {
namespace {

bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Works in two passes: the names are collected first to look for the required systems, then each
// system's own key list is fed back through the layer's description reader.
TEST(WorkbenchSystemText, everySystemTheConverterKnowsIsOfferedWithItsKeys) {
    const std::vector<SystemKind> systems = SystemKinds();
    std::vector<std::string> names;
    for (const SystemKind& kind : systems) names.push_back(kind.name);
    // The systems of quillon-convert's manual page, UPS and MGRS among them.
    for (const char* name : {"gdc", "gcc", "utm", "ups", "mgrs", "tm", "lcc", "ps"}) {
        EXPECT_TRUE(Has(names, name)) << name;
    }
    for (const SystemKind& kind : systems) {
        SCOPED_TRACE(kind.name);
        EXPECT_FALSE(kind.title.empty());
        // Each key the list names is one the reader takes for that system.
        for (const std::string& key : kind.keys) {
            // Starts empty for each key, so a read that leaves no message passes the check below.
            char message[SE_TRANSFORM_MESSAGE_SIZE] = "";
            SE_SYSTEM_DESCRIPTION d{};
            // The 1 is only a placeholder, as in "utm:zone=1", and need not suit the key. The
            // read's return value is therefore ignored, and only a message saying the key does not
            // apply to the system fails the test.
            const std::string text = kind.name + ":" + key + "=1";
            SE_ReadSystemDescription(text.c_str(), &d, message);
            EXPECT_EQ(std::string(message).find("does not apply"), std::string::npos) << text << ": " << message;
        }
    }
    const auto utm = std::find_if(systems.begin(), systems.end(), [](const SystemKind& k) { return k.name == "utm"; });
    ASSERT_NE(utm, systems.end());
    EXPECT_TRUE(Has(utm->keys, "zone"));
    EXPECT_TRUE(Has(utm->keys, "xy"));
    // UTM fixes its central scale factor at 0.9996, so it offers no key for one.
    EXPECT_FALSE(Has(utm->keys, "k0"));
    const auto gcc = std::find_if(systems.begin(), systems.end(), [](const SystemKind& k) { return k.name == "gcc"; });
    ASSERT_NE(gcc, systems.end());
    // With no keys, the loop above has nothing to try for this system.
    EXPECT_TRUE(gcc->keys.empty());
}

TEST(WorkbenchSystemText, datumsAreNamedByCodeUnlessTheCodeIsTwoDatums) {
    const std::vector<DatumEntry> datums = HorizontalDatums();
    // Pins the size of the layer's table: adding or removing a datum means changing this number
    // too.
    ASSERT_EQ(datums.size(), 191u);
    int coa = 0;
    for (const DatumEntry& d : datums) {
        SCOPED_TRACE(d.code);
        // Whatever the key, the layer reads it back as the same datum.
        EXPECT_EQ(SE_FindHorizontalDatum(d.key.c_str()), d.index);
        // A code shared by two datums cannot tell them apart, so each of the two has its index in
        // decimal as its key.
        if (d.code == "COA") {
            ++coa;
            EXPECT_EQ(d.key, std::to_string(d.index));
        }
    }
    EXPECT_EQ(coa, 2);  // Corrego Alegre and the COAMPS sphere
    // The layer's index serves as the position in the list here, so the list has to keep the
    // layer's order.
    EXPECT_EQ(datums[static_cast<size_t>(SE_FindHorizontalDatum("NAS-C"))].key, "NAS-C");
}

TEST(WorkbenchSystemText, verticalDatumsAreTheShortNamesTheReaderTakes) {
    const std::vector<std::string> names = VerticalDatums();
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[0], "MSL");
    EXPECT_EQ(names[1], "WGS84G");
    EXPECT_EQ(names[2], "WGS84E");
    // Index 0 counts as found; only a negative result means the reader does not know the name.
    for (const std::string& name : names) EXPECT_GE(SE_FindVerticalDatum(name.c_str()), 0) << name;
}

TEST(WorkbenchSystemText, descriptionsSplitAndJoinAsTheConverterWritesThem) {
    struct Row {
        const char* text;
        const char* joined;  // what joining the parts gives back
        const char* system;
        // One key looked up in the split parts; a key the text lacks gives an empty value, as
        // datum does for plain "gdc".
        const char* key;
        const char* value;
    };
    const Row rows[] = {
        {"gdc", "gdc", "gdc", "datum", ""},
        {"utm:datum=NAS-C,zone=33", "utm:datum=NAS-C,zone=33", "utm", "zone", "33"},
        {"tm:lat0=49,lon0=-2,k0=0.9996012717,fe=400000,fn=-100000,datum=OGB-M",
         "tm:lat0=49,lon0=-2,k0=0.9996012717,fe=400000,fn=-100000,datum=OGB-M", "tm", "k0", "0.9996012717"},
        {" gdc : datum = NAS-C , vdatum=MSL ", "gdc:datum=NAS-C,vdatum=MSL", "gdc", "vdatum", "MSL"},
        {"gdc:datum=,vdatum=MSL", "gdc:vdatum=MSL", "gdc", "datum", ""},  // an empty value is left out
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const Description d = SplitDescription(row.text);
        EXPECT_EQ(d.system, row.system);
        EXPECT_EQ(d.Value(row.key), row.value);
        // Joining keeps the order in which the keys were written and drops the blanks around
        // names, signs and values.
        EXPECT_EQ(DescriptionText(d), row.joined);
    }
}

TEST(WorkbenchSystemText, theCommandLineQuotesThePointForTheShell) {
    EXPECT_EQ(CommandLine("45 10", "gdc", "utm", false), "echo '45 10' | quillon-convert --from gdc --to utm");
    // Inside single quotes the shell leaves the degree sign and the double quote alone, but an
    // apostrophe would end the string. It is written as close, escaped apostrophe, reopen, so
    // 30'15 becomes 30'\''15. The final true adds --accuracy.
    EXPECT_EQ(CommandLine("45°30'15\"N 10E", "gdc:datum=NAS-C", "utm", true),
              "echo '45°30'\\''15\"N 10E' | quillon-convert --from gdc:datum=NAS-C --to utm --accuracy");
}

}  // namespace
}  // namespace quillon::workbench
