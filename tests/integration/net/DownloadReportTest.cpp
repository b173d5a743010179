// Resumable downloads and error reports against the development server.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DevServerHarness.h"

namespace tw::testing {
namespace {

using Downloads = NetFixture;
using Reports = NetFixture;

// Binary mode keeps every byte as it is on disk. A file that cannot be opened gives an empty
// string, so a comparison with real contents fails instead of throwing.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The process id keeps test processes running at the same time out of each other's files. Only the
// text of the path is built: a test that writes a file here has to create the directory first.
std::string TempPath(const std::string& name) {
    std::string dir = ::testing::TempDir() + "/tw_dl_" + std::to_string(getpid());
    return dir + "/" + name;
}

// Gets the reference bytes over the server's control client, not through the Network under test.
// The tests call this and still expect exact GET counts in the trace, so this request must stay
// out of it. A failed request gives an empty string.
std::string ServerFile(const DevServerProcess& server) {
    auto res = server.Control().Get("/static/testfile.bin");
    return res ? res->body : std::string();
}

TEST_F(Downloads, FetchesTheWholeFileWithProgress) {
    // Nothing here creates the nested directories a/b, so the download has to make them itself.
    const std::string path = TempPath("a/b/whole.bin");
    // A leftover file would turn this into a resume or a finished copy. Removing a path that does
    // not exist is no error.
    std::filesystem::remove(path);
    std::vector<std::pair<int64_t, int64_t>> progress;
    network->DownloadFile(server.base() + "static/testfile.bin", path,
                          [&](int64_t r, int64_t t) { progress.emplace_back(r, t); });
    // The callback reports progress only and has no end signal, so the test waits until the
    // framework has no task left.
    ASSERT_TRUE(RunUntil([&] { return network->fw().TaskCount() == 0; }));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().first, progress.back().second);
    // Strictly greater: a report that repeats the byte count of the one before fails too.
    for (size_t i = 1; i < progress.size(); ++i) {
        EXPECT_GT(progress[i].first, progress[i - 1].first);
    }
    EXPECT_EQ(ReadFile(path), ServerFile(server));
    // Exact counts, so a repeated size query or a transfer split over two requests would show up
    // here.
    EXPECT_EQ(TraceCount("http HEAD /static/testfile.bin"), 1u);
    EXPECT_EQ(TraceCount("http GET /static/testfile.bin"), 1u);
}

TEST_F(Downloads, ResumesFromAPartialFileWithARange) {
    const std::string path = TempPath("partial.bin");
    std::string full = ServerFile(server);
    // The first 1000 bytes become the partial file, so the full one must be longer. This also
    // keeps the write below from reading past the end of the string.
    ASSERT_GT(full.size(), 1000u);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        // The inner scope closes the stream, which puts all 1000 bytes on disk before DownloadFile
        // looks at the file.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(full.data(), 1000);
    }
    // Byte counts are never negative, so -1 means that no report has come yet and only the first
    // one is kept.
    int64_t firstReport = -1;
    network->DownloadFile(server.base() + "static/testfile.bin", path, [&](int64_t r, int64_t) {
        if (firstReport < 0) {
            firstReport = r;
        }
    });
    ASSERT_TRUE(RunUntil([&] { return network->fw().TaskCount() == 0; }));
    // Progress counts from the start of the file, not of this transfer: 1000 bytes on disk plus a
    // first chunk of n bytes reports 1000 + n.
    EXPECT_GT(firstReport, 1000);
    EXPECT_EQ(ReadFile(path), full);
    // The text says that the download is not finished yet. It must appear once, for the partial
    // file found on disk.
    EXPECT_EQ(lines->Count("还没下载完成"), 1u);
}

TEST_F(Downloads, PauseKeepsTheBytesAndTheNextCallFinishes) {
    const std::string path = TempPath("paused.bin");
    std::filesystem::remove(path);
    // The flag is set from inside the progress callback, so the pause arrives while the transfer
    // is running. The wait below then shows that a paused download ends its task and does not
    // linger.
    network->DownloadFile(server.base() + "static/testfile.bin", path,
                          [&](int64_t, int64_t) { network->Pause = true; });
    ASSERT_TRUE(RunUntil([&] { return network->fw().TaskCount() == 0; }));
    std::string full = ServerFile(server);
    std::string part = ReadFile(path);
    // The download leaves the flag set, so the caller has to clear it before the next call.
    EXPECT_TRUE(network->Pause);
    // How much arrived before the stop is not fixed, so the test only asks that the bytes on disk
    // are a prefix of the server's file.
    EXPECT_EQ(full.compare(0, part.size(), part), 0);

    network->Pause = false;
    int64_t last = 0, total = 0;
    network->DownloadFile(server.base() + "static/testfile.bin", path, [&](int64_t r, int64_t t) {
        last = r;
        total = t;
    });
    ASSERT_TRUE(RunUntil([&] { return network->fw().TaskCount() == 0; }));
    EXPECT_EQ(last, total);
    EXPECT_EQ(ReadFile(path), full);
}

TEST_F(Downloads, ACompleteLocalCopyCallsBackOnceAndSendsNoGet) {
    const std::string path = TempPath("complete.bin");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::string full = ServerFile(server);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << full;
    }
    std::vector<std::pair<int64_t, int64_t>> calls;
    network->DownloadFile(server.base() + "static/testfile.bin", path,
                          [&](int64_t r, int64_t t) { calls.emplace_back(r, t); });
    ASSERT_TRUE(RunUntil([&] { return network->fw().TaskCount() == 0; }));
    // One call with the full size as both numbers tells the caller that the file is complete,
    // though nothing was transferred.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, static_cast<int64_t>(full.size()));
    EXPECT_EQ(calls[0].second, static_cast<int64_t>(full.size()));
    // This prefix matches a GET for any path, so no download of any kind may have been traced.
    EXPECT_EQ(TraceCount("http GET"), 0u);
}

TEST_F(Downloads, AMissingFileLogsAnErrorAndLeavesThePartialCopy) {
    const std::string path = TempPath("missing.bin");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "kept";
    }
    int calls = 0;
    network->DownloadFile(server.base() + "static/nothing-here.bin", path,
                          [&](int64_t, int64_t) { ++calls; });
    ASSERT_TRUE(RunUntil([&] { return network->fw().TaskCount() == 0; }));
    EXPECT_EQ(calls, 0);
    // The body of the error answer must be neither appended to the local file nor written over it.
    EXPECT_EQ(ReadFile(path), "kept");
    EXPECT_EQ(lines->Count("DownloadFile"), 1u);
}

TEST_F(Reports, AnErrorLineIsUploadedWithTheDeviceBlockOnce) {
    network->fw().SetReportErrors(true);
    // Fixed device values make the uploaded text predictable, so it can be compared whole further
    // down.
    network->fw().reporter().device = DeviceInfo{"desk", "x86_64", "Linux 6", "soft"};
    spdlog::error("level 12 layout is missing");
    // The same text a second time must not give a second report, and the warning after it must
    // give none at all.
    spdlog::error("level 12 layout is missing");
    spdlog::warn("only a warning");
    ASSERT_TRUE(RunUntil([&] { return server.Get("/__dev/reports").size() >= 1; }));
    // The wait above ends with the first report. This gives an unwanted second one time to arrive
    // before the count.
    Settle();
    Json::Value reports = server.Get("/__dev/reports");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].asString(),
              "deviceName: desk\ndeviceModel: x86_64\noperatingSystem:Linux 6\n"
              "graphicsDeviceName: soft\n\nError: level 12 layout is missing\nstack trace: ");
    auto sent = server.Requests("zsly.php");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["params"]["pname"].asString(), network->config().appId);
    EXPECT_EQ(sent[0]["params"]["sdk"].asString(), "2");
}

TEST_F(Reports, AFailingReportIsReportedOnceAndDoesNotLoop) {
    network->fw().SetReportErrors(true);
    // Every report's answer carries a bad checksum: the check's own error line
    // would be reported, fail again and log the same line.
    server.Fail("badsum", 1000, "zsly.php");
    // The chain is: this line is reported, the bad answer logs the check error, that line is
    // reported as well, and its bad answer logs the same text again. The repeated text is not
    // sent, which makes two uploads and two check lines.
    spdlog::error("first failure");
    Settle(1.0);
    size_t sent = server.Requests("zsly.php").size();
    EXPECT_EQ(sent, 2u);  // the report, then one report of the check failure
    EXPECT_EQ(lines->Count("Http_to_JObject 校验失败"), 2u);
    // A second pause shows that the count has come to rest and was not just caught between two
    // uploads.
    Settle(0.5);
    EXPECT_EQ(server.Requests("zsly.php").size(), sent);
}

}  // namespace
}  // namespace tw::testing
