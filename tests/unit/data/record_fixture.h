#pragma once
// Shared pieces of the record tests: a fresh data folder per test, a fresh
// record holder and event bus, and a capture of the log lines written meanwhile.

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DataPath.h"
#include "data/EventManager.h"
#include "data/RecordFile.h"

namespace tw::testing {

/// Keeps the log lines written while it lives (warn and above by default).
class LogCapture {
public:
    explicit LogCapture(spdlog::level::level_enum level = spdlog::level::warn)
        : previous_(spdlog::default_logger()),
          sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256)) {
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_level(level);
        logger->set_pattern("%l %v");
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const { return sink_->last_formatted(); }
    bool Contains(const std::string& piece) const {
        for (const auto& line : Lines()) {
            if (line.find(piece) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    std::shared_ptr<spdlog::logger> previous_;
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tw-record-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        DataPath::SetDataFolder(folder_.string());
        DataManager::ResetInstance();
        EventManager::ResetInstance();
        // As after a launch on an empty data folder: the fresh record is the player's.
        DataManager::Instance().AdoptRecord(PlayerData{});
    }
    void TearDown() override {
        RecordFile::SetRenameHook({});
        DataManager::ResetInstance();
        EventManager::ResetInstance();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    static void WriteBytes(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    /// Files in the data folder whose name starts with prefix.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(folder_)) {
            std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0) {
                out.push_back(e.path().string());
            }
        }
        return out;
    }

    std::filesystem::path folder_;
};

}  // namespace tw::testing
