#pragma once
// The file layer of the two private data files (player record, level order).
//
// A file is one framed record:
//   "TWRF" | u16 version | u8 type | u8 0 | u32 payload length | payload | u32 CRC-32
// all little-endian, the checksum taken over every byte before it. The type tag
// tells a record from a level order; the version lets a later build read an
// older file and refuse one it does not know.
//
// Writes are atomic: the frame goes to "<path>.tmp" in the same folder, is
// flushed and synced, and then renamed over the old file, so a crash at any
// moment leaves the old file or the new one, never a half-written one.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tw {

enum class RecordType : uint8_t { PlayerData = 1, LevelOrder = 2 };

/// Appends little-endian values to a payload.
class RecordWriter {
public:
    void U8(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U64(uint64_t v);
    void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
    void F32(float v);
    void F64(double v);
    /// u32 byte length, then the bytes.
    void Str(std::string_view v);
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
};

/// Reads what RecordWriter wrote. A read past the end fails and leaves the
/// reader failed; every later read fails too.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}
    bool U8(uint8_t& v);
    bool Bool(bool& v);
    bool U32(uint32_t& v);
    bool I32(int32_t& v);
    bool U64(uint64_t& v);
    bool I64(int64_t& v);
    bool F32(float& v);
    bool F64(double& v);
    bool Str(std::string& v);
    bool Failed() const { return failed_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }
    size_t Remaining() const { return bytes_.size() - pos_; }

private:
    bool Take(void* out, size_t n);
    std::string_view bytes_;
    size_t pos_ = 0;
    bool failed_ = false;
};

enum class RecordReadStatus { Ok, Missing, Unreadable };

struct RecordReadResult {
    RecordReadStatus status = RecordReadStatus::Missing;
    uint16_t version = 0;
    std::string payload;
    /// Why an unreadable file was refused, for the log.
    std::string error;
};

/// How a type is stored: its tag, its current version and its payload codec.
/// Specialised next to each stored type.
template <typename T>
struct RecordCodec;

/// The points a save passes, in order: the temporary file written, flushed to the
/// disk and closed; the rename over the old file; the folder synced (the save is done).
enum class SaveStep { TempWritten, TempFlushed, TempClosed, Renamed, FolderSynced };

class RecordFile {
public:
    using RenameFn = std::function<int(const char* from, const char* to)>;
    using StepHook = std::function<void(SaveStep step)>;

    static uint32_t Crc32(std::string_view bytes);
    static std::string Frame(RecordType type, uint16_t version, std::string_view payload);
    /// Checks magic, type, length and checksum; the version is the caller's to judge.
    static RecordReadResult Unframe(std::string_view bytes, RecordType expected);

    /// Atomically replaces path with the framed payload. False (and a log line) on failure;
    /// the old file is then untouched.
    static bool Write(const std::string& path, RecordType type, uint16_t version,
                      std::string_view payload);
    static RecordReadResult Read(const std::string& path, RecordType expected);

    /// Moves an unreadable file to "<path>.bad-<unix time>" (with "-2", "-3" … if taken),
    /// so nothing is lost. Returns the new path, or empty when it could not be moved.
    static std::string KeepAside(const std::string& path);

    /// Where a save writes before its rename: "<path>.tmp-" and six characters of its
    /// own (a fresh name each save, so nothing left in the folder can block a save).
    static std::string TempPatternFor(const std::string& path) { return path + ".tmp-XXXXXX"; }
    /// The fixed temporary name earlier builds used; cleaned up like the new ones.
    static std::string TempPathFor(const std::string& path) { return path + ".tmp"; }
    /// Removes the temporary files of saves that never reached their rename.
    static void RemoveUnfinishedSaves(const std::string& path);

    /// Replaces the rename step of Write (tests simulate a crash before it). Empty restores it.
    static void SetRenameHook(RenameFn hook);
    /// Called as a save passes each step (tests stop or kill the process there). Empty: none.
    static void SetStepHook(StepHook hook);
};

}  // namespace tw
