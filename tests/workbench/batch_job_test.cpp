// Many points through the batch pipeline, file to file: the same bytes as quillon-convert writes
// for the same text, whatever the number of threads, with every failed line's number, and a cancel
// that stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <regex>
#include <string>
#include <thread>

#include <unistd.h>

#include "batch_job.h"
#include "convert_program.h"
#include "file_layout.h"

namespace quillon::workbench {
namespace {

// What quillon-convert writes for text with the given arguments.
std::string ConvertProgram(const std::string& text, const std::string& arguments) {
    return RunConvertProgram(text, arguments).out;
}

// The files of a job of the test's own (CTest runs the tests of a program side by side): text as
// its input, which the job removes with its output and errors.
BatchFiles FilesOf(const std::string& text) {
    static int jobs = 0;
    const std::string stem = testing::TempDir() + "batch_job_" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                             std::to_string(getpid()) + "_" + std::to_string(++jobs);
    BatchFiles files{stem + "_in.txt", stem + "_out.txt", stem + "_errors.txt", true};
    std::ofstream(files.input, std::ios::binary) << text;
    return files;
}

std::unique_ptr<BatchJob> Converted(const std::string& text, const BatchOptions& options) {
    auto job = std::make_unique<BatchJob>();
    std::string error;
    EXPECT_TRUE(job->Start(FilesOf(text), options, &error)) << error;
    job->Wait();
    EXPECT_TRUE(job->Finished());
    EXPECT_EQ(job->Failure(), "");
    return job;
}

// Random geodetic points of the continental United States, a few lines the reader refuses, a
// comment, line ends of every kind, and names after the points to be copied.
std::string SurveyText(int lines, std::vector<unsigned long long>* bad) {
    std::mt19937 random(27);
    std::uniform_real_distribution<double> lat(25, 49), lon(-124, -67), h(0, 4000);
    std::string text = "lat lon h name\n";
    for (int i = 2; i <= lines; ++i) {
        char line[128];
        if (i % 9973 == 0) {
            std::snprintf(line, sizeof line, "95 %.6f 0 P%d", lon(random), i);
            bad->push_back(static_cast<unsigned long long>(i));
        } else if (i % 7919 == 0) {
            std::snprintf(line, sizeof line, "north west P%d", i);
            bad->push_back(static_cast<unsigned long long>(i));
        } else if (i % 5000 == 0) {
            std::snprintf(line, sizeof line, "# checked to here");
        } else {
            std::snprintf(line, sizeof line, "%.6f %.6f %.3f P%d", lat(random), lon(random), h(random), i);
        }
        text += line;
        text += i % 3 == 0 ? "\r\n" : i % 101 == 0 ? "\r" : "\n";
    }
    return text;
}

TEST(WorkbenchBatchJob, writesTheSameBytesAsTheBatchConverterOnAnyNumberOfThreads) {
    std::vector<unsigned long long> bad;
    const std::string text = SurveyText(60000, &bad);
    const std::string expected =
        ConvertProgram(text, "--from gdc:datum=NAS-C --to utm:vdatum=MSL --accuracy --skip-header 1");
    ASSERT_FALSE(expected.empty());
    for (int threads : {1, 2, 3}) {
        SCOPED_TRACE(threads);
        BatchOptions options;
        options.from = "gdc:datum=NAS-C";
        options.to = "utm:vdatum=MSL";
        options.style.accuracy = true;
        options.header_lines = 1;
        options.threads = threads;
        const auto job = Converted(text, options);
        EXPECT_GT(job->Batches(), 3u);  // the text is cut into several batches
        EXPECT_EQ(job->Progress(), 1.0);
        EXPECT_EQ(job->Output(), expected);
        EXPECT_EQ(job->Lines(), 60000u);
        const std::vector<LineError> errors = job->Errors();
        ASSERT_EQ(errors.size(), bad.size());
        std::sort(bad.begin(), bad.end());
        for (size_t i = 0; i < errors.size(); ++i) {
            EXPECT_EQ(errors[i].line, bad[i]);
            EXPECT_FALSE(errors[i].reason.empty());
        }
    }
}

// The map gets a sample of the converted points, not all of them: at most the size asked for,
// each at the place of its line's point, the same points whatever the number of threads, spread
// over the file, and the count of all the points it was drawn from.
TEST(WorkbenchBatchJob, theMapGetsASampleOfThePointsTheSameOnAnyNumberOfThreads) {
    std::vector<unsigned long long> bad;
    const std::string text = SurveyText(60000, &bad);
    std::shared_ptr<const MapPoints> first;
    for (int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        BatchOptions options;
        options.from = "gdc";
        options.to = "utm";
        options.header_lines = 1;
        options.threads = threads;
        options.map_sample = 1000;
        const auto job = Converted(text, options);
        const std::shared_ptr<const MapPoints> places = job->MapSample();
        ASSERT_EQ(places->size(), 1000u);
        // Every line but the header, the comments and the refused ones has a point.
        std::size_t comments = 0;
        for (std::string_view line : FirstLines(text, 60000)) comments += line.rfind("#", 0) == 0;
        EXPECT_EQ(comments, 12u);
        EXPECT_EQ(places->Total(), 60000u - 1 - comments - bad.size());
        unsigned long long first_half = 0;
        for (std::size_t i = 0; i < places->size(); ++i) {
            if (i > 0) {
                EXPECT_LT(places->line[i - 1], places->line[i]);
            }
            first_half += places->line[i] <= 30000;
            // The point's own place: its line read back in degrees (floats, 1e-5 degree).
            double lat = 0, lon = 0;
            const std::string line = job->InputLine(places->line[i]);
            ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf", &lat, &lon), 2) << line;
            EXPECT_NEAR(places->lat[i], lat, 1e-5) << line;
            EXPECT_NEAR(places->lon[i], lon, 1e-5) << line;
        }
        // Half the file holds about half the sample (binomial: 500 give or take 16).
        EXPECT_GT(first_half, 420u);
        EXPECT_LT(first_half, 580u);
        if (first == nullptr) {
            first = places;
        } else {
            EXPECT_EQ(places->line, first->line);
        }
    }
}

// A line of the input and of the output found from the batch that holds it, in a file of many
// batches whose lines end in LF, CR LF and CR alone.
TEST(WorkbenchBatchJob, anyLineOfTheInputAndTheOutputIsFound) {
    std::vector<unsigned long long> bad;
    const std::string text = SurveyText(60000, &bad);
    BatchOptions options;
    options.from = "gdc";
    options.to = "utm";
    options.header_lines = 1;
    options.threads = 3;
    const auto job = Converted(text, options);
    ASSERT_GT(job->Batches(), 3u);
    std::vector<std::string> in, out;
    for (std::string_view line : FirstLines(text, 60000)) in.emplace_back(line);
    const std::string output = job->Output();
    for (std::string_view line : FirstLines(output, 60000)) out.emplace_back(line);
    ASSERT_EQ(in.size(), 60000u);
    ASSERT_EQ(out.size(), 60000u);
    for (unsigned long long line :
         {1ull, 2ull, 3ull, 101ull, 5000ull, 9973ull, 29999ull, 30000ull, 59999ull, 60000ull}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(job->InputLine(line), in[line - 1]);
        EXPECT_EQ(job->OutputLine(line), out[line - 1]);
    }
    EXPECT_EQ(job->InputLine(0), "");
    EXPECT_EQ(job->InputLine(60001), "");
}

// The figures after each point as quillon-convert writes them (the accuracy, "unpublished" where
// nobody published one, "inside" or "outside" the shifts' areas of use), and the points outside
// counted with the first one's line, as its message on standard error gives them. The points
// outside lie in several batches, converted in any order by three threads: the first is the
// first in the file, not the first a worker finished.
TEST(WorkbenchBatchJob, writesTheAccuracyAndTheAreaAsTheBatchConverterDoes) {
    std::mt19937 random(72);
    std::uniform_real_distribution<double> lat(30, 45), lon(-115, -80), h(0, 3000);
    std::string text;
    for (int i = 1; i <= 40000; ++i) {
        char line[128];
        if (i == 3 || i == 9000)
            std::snprintf(line, sizeof line, "95 10 P%d", i);  // refused: an ERROR line
        else if (i % 11000 == 0)
            std::snprintf(line, sizeof line, "10 150 5 P%d", i);  // far from North America
        else
            std::snprintf(line, sizeof line, "%.6f %.6f %.3f P%d", lat(random), lon(random), h(random), i);
        text += line;
        text += '\n';
    }
    const struct {
        const char* name;
        const char* from;
        const char* to;
        bool accuracy, area;
        const char* arguments;
    } rows[] = {
        {"WGS 72: its shift has no published figures", "gdc:datum=W72", "utm", true, false, "--accuracy"},
        {"WGS 72 with the area: no area to lie outside of", "gdc:datum=W72", "utm", true, true, "--accuracy --area"},
        {"NAD 27: the Pacific points lie outside its area", "gdc:datum=NAS-C", "utm", false, true, "--area"},
        {"NAD 27 to sea level: the geoid's own figure is unpublished", "gdc:datum=NAS-C", "utm:vdatum=MSL", true, true,
         "--accuracy --area"},
        {"one datum: nothing moves, every point inside", "gdc", "utm", true, true, "--accuracy --area"},
    };
    // quillon-convert: N point(s) (the first at FILE:LINE) lay outside ...
    const std::regex said(R"(quillon-convert: (\d+) points? \(the first at .*:(\d+)\) lay outside the area of use)");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const ProgramRun expected =
            RunConvertProgram(text, std::string("--from ") + row.from + " --to " + row.to + " " + row.arguments);
        ASSERT_FALSE(expected.out.empty());
        BatchOptions options;
        options.from = row.from;
        options.to = row.to;
        options.style.accuracy = row.accuracy;
        options.style.area = row.area;
        options.threads = 3;
        const auto job = Converted(text, options);
        EXPECT_GT(job->Batches(), 3u);
        EXPECT_EQ(job->Output(), expected.out);
        std::smatch m;
        if (std::regex_search(expected.err, m, said)) {
            EXPECT_EQ(job->OutsidePoints(), std::stoull(m[1].str()));
            EXPECT_EQ(job->FirstOutsideLine(), std::stoull(m[2].str()));
        } else {
            EXPECT_EQ(job->OutsidePoints(), 0u) << expected.err;
            EXPECT_EQ(job->FirstOutsideLine(), 0u);
        }
    }
}

// A file "id lat lon" whose id column is copied: the reader, told the point has no height, copies
// the id after the point. Regression: the columns put the id where a height goes, and the reader
// took point 17 for 17 m of height.
TEST(WorkbenchBatchJob, aCopiedColumnAfterAPointWithoutHeightIsCopied) {
    BatchOptions options;
    options.from = "gdc";
    options.to = "utm";
    options.columns = {1, 2};
    options.style.read_height = false;
    const auto job = Converted("17 45 10\n18 -34 -58\n", options);
    // The README's point and its southern twin, with their ids after them.
    EXPECT_EQ(job->Output(), "32N 578815.303 4983436.769 17\n21S 407650.397 6237393.340 18\n");
}

TEST(WorkbenchBatchJob, readsCsvAsTheBatchConverterDoes) {
    const std::string text = "lat;lon;h\n45,5;10,25;120,5\n\"45°30'15\"\"N\";10;0\n;10;0\n";
    BatchOptions options;
    options.from = "gdc";
    options.to = "utm:zone=32,xy=us-ft";
    options.style.csv_input = ';';
    options.style.separator = ';';
    options.header_lines = 1;
    const auto job = Converted(text, options);
    EXPECT_EQ(job->Output(), ConvertProgram(text, "--from gdc --to utm:zone=32,xy=us-ft --csv=';' --skip-header 1"));
    // The README's survey line, its numbers with the decimal commas they came with.
    EXPECT_EQ(job->Output().rfind("zone;easting;northing;height\n32N;1960817,527;16532960,313;120,500\n", 0), 0u);
    ASSERT_EQ(job->Errors().size(), 1u);
    EXPECT_EQ(job->Errors()[0].line, 4u);  // the empty latitude
    // The map's places: the points of the forced zone read back in degrees (floats, 1e-5 degree).
    // Once the layer refused a zone on a source, the map had none.
    const std::shared_ptr<const MapPoints> places = job->MapSample();
    ASSERT_EQ(places->size(), 2u);
    EXPECT_NEAR(places->lat[0], 45.5, 1e-5);
    EXPECT_NEAR(places->lon[0], 10.25, 1e-5);
    EXPECT_NEAR(places->lat[1], 45 + 30 / 60.0 + 15 / 3600.0, 1e-5);
    EXPECT_NEAR(places->lon[1], 10.0, 1e-5);
}

TEST(WorkbenchBatchJob, chosenColumnsConvertAsTheConverterDoesTheReorderedFile) {
    // A survey export with the name and height before the position, longitude before latitude.
    const std::string text =
        "name;h;lon;lat\r\nElbert;4401;-106,4454;39,1178\r\nBad;0;10;95\r\n"
        "# checked\r\n\"P;3\";1600;-105,25;40,5\r\n";
    // The same file laid out as the converter reads it, by hand.
    const std::string laid_out =
        "name;h;lon;lat\r\n39,1178;-106,4454;4401;Elbert\r\n95;10;0;Bad\r\n"
        "# checked\r\n40,5;-105,25;1600;\"P;3\"\r\n";
    BatchOptions options;
    options.from = "gdc:datum=NAS-C";
    options.to = "utm";
    options.style.csv_input = ';';
    options.style.separator = ';';
    options.header_lines = 1;
    options.columns = {3, 2, 1};
    const auto job = Converted(text, options);
    // The converter's --columns lays the file out as the window does, titles included.
    EXPECT_EQ(job->Output(),
              ConvertProgram(text, "--from gdc:datum=NAS-C --to utm --csv=';' --skip-header 1 --columns 4,3,2"));
    // And the file laid out by hand converts to the same points.
    const std::string by_hand = ConvertProgram(laid_out, "--from gdc:datum=NAS-C --to utm --csv=';' --skip-header 1");
    EXPECT_EQ(job->Output().substr(job->Output().find('\n')), by_hand.substr(by_hand.find('\n')));
    EXPECT_EQ(job->Output().substr(0, job->Output().find('\n')), "zone;easting;northing;height;name");
    EXPECT_NE(job->Output().find("13N;374992,419;4330843,649;4369,630;Elbert\n"), std::string::npos) << job->Output();
    ASSERT_EQ(job->Errors().size(), 1u);
    EXPECT_EQ(job->Errors()[0].line, 3u);
    EXPECT_EQ(job->Errors()[0].text, "Bad;0;10;95");  // the line as the file has it
}

TEST(WorkbenchBatchJob, emptyTextAndATextWithoutALastLineEnd) {
    BatchOptions options;
    options.from = "gdc";
    options.to = "utm";
    EXPECT_EQ(Converted("", options)->Output(), "");
    EXPECT_EQ(Converted("", options)->Lines(), 0u);
    const auto job = Converted("45 10\n-34 -58", options);
    EXPECT_EQ(job->Output(), "32N 578815.303 4983436.769\n21S 407650.397 6237393.340\n");
    EXPECT_EQ(job->Lines(), 2u);
}

TEST(WorkbenchBatchJob, aPairThatMakesNoTransformationStartsNothing) {
    BatchJob job;
    BatchOptions options;
    options.from = "gdc:datum=NOSUCH";
    options.to = "utm";
    std::string error;
    EXPECT_FALSE(job.Start(FilesOf("45 10\n"), options, &error));
    EXPECT_NE(error.find("From"), std::string::npos) << error;
    EXPECT_TRUE(job.Finished());
}

TEST(WorkbenchBatchJob, cancelStopsTheWorkersBeforeTheEnd) {
    std::string text;
    for (int i = 0; i < 2000000; ++i) text += "45.5 10.25 100\n";
    BatchOptions options;
    options.from = "gdc:datum=NAS-C";
    options.to = "utm";
    options.threads = 2;
    BatchJob job;
    std::string error;
    ASSERT_TRUE(job.Start(FilesOf(text), options, &error)) << error;
    job.Cancel();
    job.Wait();
    EXPECT_TRUE(job.Finished());
    EXPECT_TRUE(job.Cancelled());
    // At most the batches in flight when the cancel came: two for each of the two threads.
    EXPECT_LE(job.Batches(), 4u);
    EXPECT_LT(job.Lines(), 2000000u);
}

}  // namespace
}  // namespace quillon::workbench
