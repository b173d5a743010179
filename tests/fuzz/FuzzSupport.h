#pragma once
// Shared pieces of the fuzz targets: a reader over the input bytes, a check
// that stops the run when a promise of the code under test breaks, a private
// temporary folder, and logging that formats every line (hostile text goes
// through the formatter too) but writes none of them.

#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace tw::fuzz {

/// Takes bytes from the front of the input; past the end every read gives zeros.
class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : text_(reinterpret_cast<const char*>(data), size) {}
    uint8_t U8() {
        if (pos_ >= text_.size()) {
            return 0;
        }
        return static_cast<uint8_t>(text_[pos_++]);
    }
    uint16_t U16() {
        uint16_t lo = U8();
        return static_cast<uint16_t>(lo | U8() << 8);
    }
    /// Up to n bytes as text.
    std::string Take(size_t n) {
        std::string out(text_.substr(pos_, n));
        pos_ += out.size();
        return out;
    }
    std::string Rest() { return Take(text_.size()); }
    bool AtEnd() const { return pos_ >= text_.size(); }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

/// A promise of the code under test broke: say which and stop, as a crash would.
[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

inline void Check(bool holds, const char* what) {
    if (!holds) {
        Broken(what);
    }
}

/// Every log line is formatted and dropped (TW_FUZZ_LOGS=1 shows them, to study a finding).
inline void QuietLogs() {
    if (const char* show = std::getenv("TW_FUZZ_LOGS"); show && *show == '1') {
        return;
    }
    auto logger =
        std::make_shared<spdlog::logger>("fuzz", std::make_shared<spdlog::sinks::null_sink_mt>());
    logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}

/// A fresh folder of this process under the temporary folder; removed at exit.
inline const std::filesystem::path& TempFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tw-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            Broken("cannot create a temporary folder");
        }
        std::filesystem::path made(pattern);
        static std::filesystem::path removeAtExit;
        removeAtExit = made;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        return made;
    }();
    return folder;
}

/// Empties a folder (what a previous input left).
inline void ClearFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::filesystem::remove_all(entry.path(), ec);
    }
}

}  // namespace tw::fuzz
