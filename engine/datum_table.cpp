// The 191 horizontal datums, indexed by the datum value, and the coefficient sets of the fast
// geocentric to geodetic method, keyed by ellipsoid code.
//
// Semi-major axes and inverse flattenings are the defining values of each ellipsoid, written as
// given. Datum names and shift figures are filled in only for the rows whose values are known
// here (ADI-A, IND-I, NAR-A, W72, W84 and the spheres); the others are left empty rather than
// guessed. Nothing reads them: no datum shift is ever applied.
#include "datum_table.h"

#include <quillon/se_datums.h>

#include <array>
#include <cstring>

namespace quillon::engine {

const DatumRow kDatumTable[kDatumCount] = {
    /*   0 */ {
        "ADI-A", "ADINDAN, Ethiopia", "CD", "Clarke 1880", 6378249.145, 293.465, {-165.0, 3.0, -11.0, 3.0, 206.0, 3.0}},
    /*   1 */ {"ADI-B", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*   2 */ {"ADI-C", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*   3 */ {"ADI-D", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*   4 */ {"ADI-E", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*   5 */ {"ADI-F", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*   6 */ {"ADI-M", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*   7 */ {"AFG", "", "KA", "Krassovsky 1940", 6378245.0, 298.3, {}},
    /*   8 */ {"AIA", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*   9 */ {"AIN-A", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  10 */ {"AIN-B", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  11 */ {"ANO", "", "AN", "Australian National", 6378160.0, 298.25, {}},
    /*  12 */ {"ARF-A", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  13 */ {"ARF-B", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  14 */ {"ARF-C", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  15 */ {"ARF-D", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  16 */ {"ARF-E", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  17 */ {"ARF-F", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  18 */ {"ARF-G", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  19 */ {"ARF-H", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  20 */ {"ARF-M", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  21 */ {"ARS", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  22 */ {"ASC", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  23 */ {"ASM", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  24 */ {"ASQ", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  25 */ {"ATF", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  26 */ {"AUA", "", "AN", "Australian National", 6378160.0, 298.25, {}},
    /*  27 */ {"AUG", "", "AN", "Australian National", 6378160.0, 298.25, {}},
    /*  28 */ {"BAT", "", "BR", "Bessel 1841 (Ethiopia Indonesia Japan Korea)", 6377397.155, 299.1528128, {}},
    /*  29 */ {"BER", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /*  30 */ {"BID", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  31 */ {"BOO", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  32 */ {"CAC", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /*  33 */ {"CAI", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  34 */ {"CAO", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  35 */ {"CAP", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  36 */ {"CGE", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  37 */ {"CHI", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  38 */ {"CHU", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  39 */ {"COA", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  40 */ {"DOB", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  41 */ {"EAS", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  42 */ {"ENW", "", "HO", "Hough 1960", 6378270.0, 297.0, {}},
    /*  43 */ {"EUR-A", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  44 */ {"EUR-B", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  45 */ {"EUR-C", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  46 */ {"EUR-D", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  47 */ {"EUR-E", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  48 */ {"EUR-F", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  49 */ {"EUR-G", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  50 */ {"EUR-H", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  51 */ {"EUR-I", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  52 */ {"EUR-J", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  53 */ {"EUR-K", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  54 */ {"EUR-L", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  55 */ {"EUR-M", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  56 */ {"EUS", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  57 */ {"FAH", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  58 */ {"FLO", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  59 */ {"FOT", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  60 */ {"GAA", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  61 */ {"GEO", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  62 */ {"GIZ", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  63 */ {"GRA", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  64 */ {"GUA", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /*  65 */ {"HIT", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  66 */ {"HJO", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  67 */ {"HKD", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  68 */ {"HTN", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  69 */ {"IBE", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  70 */ {"IND-B", "", "EA", "Everest (India 1830)", 6377276.345, 300.8017, {}},
    /*  71 */ {"IND-I", "INDIAN, India & Nepal", "EC", "Everest (India 1956)", 6377301.243, 300.8017, {}},
    /*  72 */ {"INF-A", "", "EA", "Everest (India 1830)", 6377276.345, 300.8017, {}},
    /*  73 */ {"INH-A", "", "EA", "Everest (India 1830)", 6377276.345, 300.8017, {}},
    /*  74 */ {"IRL", "", "AM", "Modified Airy", 6377340.189, 299.3249646, {}},
    /*  75 */ {"ISG", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  76 */ {"IST", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  77 */ {"JOH", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  78 */ {"KAN", "", "EA", "Everest (India 1830)", 6377276.345, 300.8017, {}},
    /*  79 */ {"KEA", "", "EE", "Everest 1948 (West Malysia & Singapore)", 6377304.063, 300.8017, {}},
    /*  80 */ {"KEG", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  81 */ {"KUS", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  82 */ {"LCF", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /*  83 */ {"LEH", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  84 */ {"LIB", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  85 */ {"LUZ-A", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /*  86 */ {"LUZ-B", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /*  87 */ {"MAS", "", "BR", "Bessel 1841 (Ethiopia Indonesia Japan Korea)", 6377397.155, 299.1528128, {}},
    /*  88 */ {"MER", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  89 */ {"MID", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  90 */ {"MIK", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  91 */ {"MIN-A", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  92 */ {"MIN-B", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  93 */ {"MOD", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /*  94 */ {"MPO", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  95 */ {"MVS", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  96 */ {"NAH-A", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  97 */ {"NAH-B", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  98 */ {"NAH-C", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /*  99 */ {"NAP", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    // clang-format off
    /* 100 */ {"NAR-A", "NORTH AMERICAN 1983, Alaska", "RF", "Geodetic Reference System 1980 (GRS 80)", 6378137.0, 298.257222101, {0.0, 2.0, 0.0, 2.0, 0.0, 2.0}},
    // clang-format on
    /* 101 */ {"NAR-B", "", "RF", "Geodetic Reference System 1980 (GRS 80)", 6378137.0, 298.257222101, {}},
    /* 102 */ {"NAR-C", "", "RF", "Geodetic Reference System 1980 (GRS 80)", 6378137.0, 298.257222101, {}},
    /* 103 */ {"NAR-D", "", "RF", "Geodetic Reference System 1980 (GRS 80)", 6378137.0, 298.257222101, {}},
    /* 104 */ {"NAS-A", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 105 */ {"NAS-B", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 106 */ {"NAS-C", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 107 */ {"NAS-D", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 108 */ {"NAS-E", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 109 */ {"NAS-F", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 110 */ {"NAS-G", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 111 */ {"NAS-H", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 112 */ {"NAS-I", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 113 */ {"NAS-J", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 114 */ {"NAS-L", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 115 */ {"NAS-N", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 116 */ {"NAS-O", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 117 */ {"NAS-P", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 118 */ {"NAS-Q", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 119 */ {"NAS-R", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 120 */ {"NAS-T", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 121 */ {"NAS-U", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 122 */ {"OEG", "", "HE", "Helmert 1906", 6378200.0, 298.3, {}},
    /* 123 */ {"OGB-A", "", "AA", "Airy 1830", 6377563.396, 299.3249646, {}},
    /* 124 */ {"OGB-B", "", "AA", "Airy 1830", 6377563.396, 299.3249646, {}},
    /* 125 */ {"OGB-C", "", "AA", "Airy 1830", 6377563.396, 299.3249646, {}},
    /* 126 */ {"OGB-D", "", "AA", "Airy 1830", 6377563.396, 299.3249646, {}},
    /* 127 */ {"OGB-M", "", "AA", "Airy 1830", 6377563.396, 299.3249646, {}},
    /* 128 */ {"OHA-A", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 129 */ {"OHA-B", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 130 */ {"OHA-C", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 131 */ {"OHA-D", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 132 */ {"OHA-M", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 133 */ {"PHA", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /* 134 */ {"PIT", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 135 */ {"PLN", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 136 */ {"POS", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 137 */ {"PRP-A", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 138 */ {"PRP-B", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 139 */ {"PRP-C", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 140 */ {"PRP-D", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 141 */ {"PRP-E", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 142 */ {"PRP-F", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 143 */ {"PRP-G", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 144 */ {"PRP-H", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 145 */ {"PRP-M", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 146 */ {"PTB", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /* 147 */ {"PTN", "", "CD", "Clarke 1880", 6378249.145, 293.465, {}},
    /* 148 */ {"PUR", "", "CC", "Clarke 1866", 6378206.4, 294.9786982, {}},
    /* 149 */ {"QAT", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 150 */ {"QUO", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 151 */ {"REU", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 152 */ {"SAE", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 153 */ {"SAN-A", "", "SA", "South American 1969", 6378160.0, 298.25, {}},
    /* 154 */ {"SAN-B", "", "SA", "South American 1969", 6378160.0, 298.25, {}},
    /* 155 */ {"SAN-C", "", "SA", "South American 1969", 6378160.0, 298.25, {}},
    /* 156 */ {"SAN-D", "", "SA", "South American 1969", 6378160.0, 298.25, {}},
    /* 157 */ {"SAN-E", "", "SA", "South American 1969", 6378160.0, 298.25, {}},
    /* 158 */ {"SAN-F", "", "SA", "South American 1969", 6378160.0, 298.25, {}},
    /* 159 */ {"SAN-G", "", "SA", "South American 1969", 6378160.0, 298.25, {}},
    /* 160 */ {"SAN-H", "", "SA", "South American 1969", 6378160.0, 298.25, {}},
    /* 161 */ {"SAN-I", "", "SA", "South American 1969", 6378160.0, 298.25, {}},
    /* 162 */ {"SAN-J", "", "SA", "South American 1969", 6378160.0, 298.25, {}},
    /* 163 */ {"SAN-K", "", "SA", "South American 1969", 6378160.0, 298.25, {}},
    /* 164 */ {"SAN-L", "", "SA", "South American 1969", 6378160.0, 298.25, {}},
    /* 165 */ {"SAN-M", "", "SA", "South American 1969", 6378160.0, 298.25, {}},
    /* 166 */ {"SAO", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 167 */ {"SAP", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 168 */ {"SCK", "", "BN", "Bessel 1841 (Namibia)", 6377483.865, 299.1528128, {}},
    /* 169 */ {"SGM", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 170 */ {"SHB", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 171 */ {"SOA", "", "FA", "Modified Fischer 1960", 6378155.0, 298.3, {}},
    /* 172 */ {"TDC", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 173 */ {"TIL", "", "EB", "Everest (Sabah & Sarawak)", 6377298.556, 300.8017, {}},
    /* 174 */ {"TOY-A", "", "BR", "Bessel 1841 (Ethiopia Indonesia Japan Korea)", 6377397.155, 299.1528128, {}},
    /* 175 */ {"TOY-B", "", "BR", "Bessel 1841 (Ethiopia Indonesia Japan Korea)", 6377397.155, 299.1528128, {}},
    /* 176 */ {"TOY-C", "", "BR", "Bessel 1841 (Ethiopia Indonesia Japan Korea)", 6377397.155, 299.1528128, {}},
    /* 177 */ {"TOY-M", "", "BR", "Bessel 1841 (Ethiopia Indonesia Japan Korea)", 6377397.155, 299.1528128, {}},
    /* 178 */ {"TRN", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 179 */ {"W72", "WGS 1972", "WD", "WGS 72", 6378135.0, 298.26, {}},
    /* 180 */ {"W84", "WGS 1984", "WE", "WGS 84", 6378137.0, 298.257223563, {}},
    /* 181 */ {"WAK", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 182 */ {"ZAN", "", "IN", "International 1924", 6378388.0, 297.0, {}},
    /* 183 */ {"ACM", "acmes", "ACM", "Spherical", 6371221.3, 0.0, {}},
    /* 184 */ {"COA", "coamps", "COA", "Spherical", 6371229.0, 0.0, {}},
    /* 185 */ {"NOG", "nogaps", "NOG", "Spherical", 6371000.0, 0.0, {}},
    /* 186 */ {"MFE", "Multigen Flat Earth", "COA", "Spherical", 6366707.02, 0.0, {}},
    /* 187 */ {"MOD_M", "Modtran: Midlatitude", "MOD_M", "Spherical", 6371230.0, 0.0, {}},
    /* 188 */ {"MOD_S", "Modtran: Subarctic", "MOD_S", "Spherical", 6356910.0, 0.0, {}},
    /* 189 */ {"MOD_T", "Modtran: Tropical", "COA", "Spherical", 6378390.0, 0.0, {}},
    /* 190 */ {"MMR", "MMR AFWA", "MMR", "Spherical", 6370000.0, 0.0, {}},
};

namespace {

using CoefficientSet = std::array<double, 5>;

// Defining values, to the digits given: the fast method's agreement with the exact one depends
// on them, so they must not be recomputed or rounded.
constexpr CoefficientSet kWgs84Set = {1.00225438677758, -3.9324690363393e-05, 241216653453.483, 13373360222867.9,
                                      0.984537701867943};
constexpr CoefficientSet kAustralianSet = {1.00225444204291, -3.93265865328642e-05, 241224183614.829, 13373449795395.8,
                                           0.984537329904682};

struct CoefficientRow {
    char code[6];
    CoefficientSet c;
};

// FA (Modified Fischer 1960) shares the WGS 84 set and SA (South American 1969) the Australian
// National set; ED has a set but no datum uses it; the spheres have none.
constexpr CoefficientRow kCoefficientTable[] = {
    {"AA", {1.00224625101002, -3.90460083288143e-05, 240320189037.138, 13371926053896.6, 0.984592458596161}},
    {"AM", {1.00224625075368, -3.90459999900173e-05, 240303394872.251, 13370993108428.4, 0.984592460957268}},
    {"AN", kAustralianSet},
    {"BN", {1.00224755857767, -3.90907329587448e-05, 240451345711.468, 13371438680022.5, 0.984583658241425}},
    {"BR", {1.00224755848503, -3.90907295861776e-05, 240444817155.162, 13371076175199.8, 0.984583659174593}},
    {"CC", {1.00227973833064, -4.01992216347506e-05, 243880311870.541, 13370647654219.6, 0.984367129494488}},
    {"CD", {1.00229163655042, -4.06128691119799e-05, 245130859537.107, 13369417583239.4, 0.984287099560456}},
    {"EA", {1.00223509569433, -3.86654527077781e-05, 239128650594.5, 13372047533556.1, 0.984667548438242}},
    {"EB", {1.0022350957137, -3.86654536421315e-05, 239130314228.725, 13372140449993.3, 0.984667548190955}},
    {"EC", {1.00223509572519, -3.86654535736479e-05, 239130514500.415, 13372151578908.6, 0.984667548183952}},
    {"ED", {1.00223509571418, -3.86654534742569e-05, 239130097288.096, 13372128314754.6, 0.984667548227722}},
    {"EE", {1.00223509572941, -3.86654536185472e-05, 239130725532.003, 13372163354351.9, 0.984667548165743}},
    {"FA", kWgs84Set},
    {"HE", {1.00225405980964, -3.93134714450825e-05, 241187107678.002, 13373662221859.0, 0.984539902154414}},
    {"HO", {1.00226404159165, -3.96566479838024e-05, 242239266725.463, 13372772432416.1, 0.98447273282124}},
    {"IN", {1.00226404171336, -3.96566527027543e-05, 242248216831.71, 13373265809167.3, 0.984472731538793}},
    {"KA", {1.00225405984221, -3.93134735007025e-05, 241190507521.621, 13373850552785.0, 0.984539901633388}},
    {"RF", {1.0022543867985, -3.93246905835223e-05, 241216653573.729, 13373360103820.4, 0.98453770181006}},
    {"SA", kAustralianSet},
    {"WD", {1.00225436554849, -3.93239617638985e-05, 241214275377.192, 13373354337850.4, 0.984537844768728}},
    {"WE", kWgs84Set},
};
static_assert(std::size(kCoefficientTable) == 21, "21 ellipsoid codes carry a coefficient set");

}  // namespace

const double* FastMethodCoefficients(SE_HORIZONTAL_DATUM_ENUM datum) {
    const char* code = kDatumTable[datum].ellipsoid_code;
    for (const CoefficientRow& row : kCoefficientTable) {
        if (std::strcmp(row.code, code) == 0) return row.c.data();
    }
    return nullptr;
}

}  // namespace quillon::engine

extern "C" bool SE_DescribeHorizontalDatum(SE_HORIZONTAL_DATUM_ENUM datum, SE_DATUM_DESCRIPTION* description) {
    using quillon::engine::kDatumTable;
    if (description == nullptr || datum < 0 || datum >= quillon::engine::kDatumCount) return false;
    const quillon::engine::DatumRow& row = kDatumTable[datum];
    *description = {row.datum_code,     row.datum_name, row.ellipsoid_code,
                    row.ellipsoid_name, row.a,          row.inverse_flattening};
    return true;
}
